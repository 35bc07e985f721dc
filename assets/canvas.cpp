/*
 * Flattens curves into points and fills outlines row by row in one solid colour. Lines, strokes,
 * rectangles and ellipses all end up in the same polygon fill: a thick line becomes a
 * quadrilateral plus a disc at each end, and a stroke is a chain of such lines. The fill clips to
 * the bitmap itself, so shapes may run past its edges. Colour replacement builds no outline and
 * works on the pixels directly.
 */
#include "assets/canvas.h"

#include <algorithm>
#include <cmath>

namespace assets {

namespace {

constexpr int kCurveSteps = 16;

PointF lerp(PointF a, PointF b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

}  // namespace

Path::Path(std::initializer_list<PointF> points) : points_(points) {}

// Adds a point exactly as lineTo does. It starts no separate outline, so calling it midway joins
// the new point to the previous one by a straight edge.
Path& Path::moveTo(PointF p)
{
    points_.push_back(p);
    return *this;
}

Path& Path::lineTo(PointF p)
{
    points_.push_back(p);
    return *this;
}

Path& Path::quadTo(PointF control, PointF end)
{
    // With no current point, the control point serves as the start of the curve.
    const PointF start = points_.empty() ? control : points_.back();
    // Counting from 1 avoids repeating the start point, and the last step has t = 1, which lands
    // on the end point.
    for (int i = 1; i <= kCurveSteps; ++i) {
        const double t = double(i) / kCurveSteps;
        points_.push_back(lerp(lerp(start, control, t), lerp(control, end, t), t));
    }
    return *this;
}

Path& Path::cubicTo(PointF control1, PointF control2, PointF end)
{
    const PointF start = points_.empty() ? control1 : points_.back();
    for (int i = 1; i <= kCurveSteps; ++i) {
        const double t = double(i) / kCurveSteps;
        const PointF a = lerp(start, control1, t), b = lerp(control1, control2, t), c = lerp(control2, end, t);
        points_.push_back(lerp(lerp(a, b, t), lerp(b, c, t), t));
    }
    return *this;
}

void Canvas::fillRect(double x1, double y1, double x2, double y2, forms::Pixel colour)
{
    fillPolygon(Path{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, colour);
}

// Fills by the non-zero winding rule, so parts where an outline overlaps itself in the same
// direction stay filled. The last point is joined back to the first.
void Canvas::fillPolygon(const Path& outline, forms::Pixel colour)
{
    const std::vector<PointF>& pts = outline.points();
    if (pts.size() < 3)
        return;
    double minY = pts[0].y, maxY = pts[0].y;
    for (const PointF& p : pts) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int firstRow = std::max(0, int(std::floor(minY)));
    const int lastRow = std::min(target_.height() - 1, int(std::ceil(maxY)));
    struct Crossing {
        double x;
        int winding;
    };
    std::vector<Crossing> crossings;
    for (int row = firstRow; row <= lastRow; ++row) {
        const double cy = row + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const PointF a = pts[i];
            const PointF b = pts[(i + 1) % pts.size()];
            // Counting a point on the centre line as above it makes a shared vertex count once.
            // For cy = 2.5, an edge from y 0 to 2.5 is skipped and the next, from 2.5 to 5, is
            // taken. Horizontal edges are skipped too, so the division below never has a zero
            // divisor.
            if ((a.y <= cy) == (b.y <= cy))
                continue;
            const double x = a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y);
            crossings.push_back({x, b.y > a.y ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].winding;
            if (winding == 0)
                continue;
            // Pixels whose centre lies between the two crossings.
            const int from = std::max(0, int(std::ceil(crossings[i].x - 0.5)));
            // A centre on the left crossing is inside, one on the right is outside: crossings at
            // 1.5 and 4.5 fill pixels 1 to 3. Shapes that share an edge therefore do not both
            // claim a pixel.
            const int to = std::min(target_.width() - 1, int(std::ceil(crossings[i + 1].x - 0.5)) - 1);
            forms::Pixel* line = target_.row(row);
            for (int x = from; x <= to; ++x)
                line[x] = colour;
        }
    }
}

void Canvas::fillEllipse(double centreX, double centreY, double radiusX, double radiusY, forms::Pixel colour)
{
    constexpr int kSteps = 64;
    Path outline;
    for (int i = 0; i < kSteps; ++i) {
        const double a = 2 * M_PI * i / kSteps;
        outline.lineTo({centreX + radiusX * std::cos(a), centreY + radiusY * std::sin(a)});
    }
    fillPolygon(outline, colour);
}

void Canvas::line(PointF from, PointF to, double width, forms::Pixel colour)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    const double half = width / 2;
    // A zero-length line has no direction to divide by, so only the discs are drawn, leaving a
    // dot.
    if (length > 0) {
        // Half the width, at right angles to the line: from (0, 0) to (10, 0) with width 4, the
        // corners lie at y 2 and -2.
        const double nx = -dy / length * half, ny = dx / length * half;
        fillPolygon(Path{{from.x + nx, from.y + ny}, {to.x + nx, to.y + ny}, {to.x - nx, to.y - ny}, {from.x - nx, from.y - ny}},
                    colour);
    }
    fillEllipse(from.x, from.y, half, half, colour);
    fillEllipse(to.x, to.y, half, half, colour);
}

void Canvas::strokePath(const Path& path, double width, forms::Pixel colour)
{
    const std::vector<PointF>& pts = path.points();
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        line(pts[i], pts[i + 1], width, colour);
}

void Canvas::replaceColour(forms::Pixel from, forms::Pixel to, const forms::Rect& area)
{
    // Clipping comes first because the row is indexed below without a bounds check.
    const forms::Rect clipped = area.intersected(target_.rect());
    for (int y = clipped.y; y < clipped.bottom(); ++y) {
        forms::Pixel* line = target_.row(y);
        for (int x = clipped.x; x < clipped.right(); ++x)
            if (line[x] == from)
                line[x] = to;
    }
}

}  // namespace assets
