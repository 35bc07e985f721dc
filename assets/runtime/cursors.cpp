/*
 * Draws the mouse cursors as square bitmaps on a transparent ground. The three arrows share one
 * list of points, moved into place for each direction, while the centre mark is a ring crossed by
 * two lines. In both, black goes down first and white over it, so the black left showing forms the
 * border.
 */
#include "assets/runtime/cursors.h"

#include <cmath>
#include <numbers>

#include "assets/canvas.h"

namespace assets {

namespace {

const forms::Pixel kFace = forms::rgb(255, 255, 255);
const forms::Pixel kOutline = forms::rgb(0, 0, 0);
constexpr double kOutlineWidth = 4;  // half of it shows outside the face

// The arrow pointing left, tip at the left middle; the other arrows are this
// one turned or mirrored.
const PointF kLeftArrow[] = {{3, 16}, {15, 4}, {15, 11}, {28, 11}, {28, 21}, {15, 21}, {15, 28}};

enum class Turn { None, Mirror, ToUp };

// Swapping x and y takes the tip from (3, 16) to (16, 3). That equals a quarter turn because the
// arrow is symmetric about y = 16.
PointF turned(PointF p, Turn turn)
{
    switch (turn) {
    case Turn::Mirror:
        return {kCursorSize - p.x, p.y};
    case Turn::ToUp:
        return {p.y, p.x};
    case Turn::None:
        break;
    }
    return p;
}

void drawArrow(Canvas& canvas, Turn turn)
{
    Path outline;
    for (const PointF& p : kLeftArrow)
        outline.lineTo(turned(p, turn));
    // The stroke needs the first point again, or the edge from (15, 28) back to the tip would have
    // no outline.
    Path closed = outline;
    closed.lineTo(turned(kLeftArrow[0], turn));
    canvas.strokePath(closed, kOutlineWidth, kOutline);
    canvas.fillPolygon(outline, kFace);
}

Path circle(double cx, double cy, double radius)
{
    constexpr int kSteps = 64;
    Path path;
    // The last step repeats the starting angle, which closes the ring when it is stroked.
    for (int i = 0; i <= kSteps; ++i) {
        const double angle = 2 * std::numbers::pi * i / kSteps;
        path.lineTo({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
    }
    return path;
}

void drawCentreMark(Canvas& canvas)
{
    constexpr double c = kCursorSize / 2.0;
    constexpr double outline = 3;  // thinner than the arrows', to keep the ring open
    const Path ring = circle(c, c, 11);
    // All black strokes come before any white one, or the black lines would cut through the white
    // ring. Widths 5 and 2 leave 1.5 pixels of black on either side.
    canvas.strokePath(ring, 2 + outline, kOutline);
    canvas.line({c, 3}, {c, kCursorSize - 3}, 2 + outline, kOutline);
    canvas.line({3, c}, {kCursorSize - 3, c}, 2 + outline, kOutline);
    canvas.strokePath(ring, 2, kFace);
    canvas.line({c, 4.5}, {c, kCursorSize - 4.5}, 2, kFace);
    canvas.line({4.5, c}, {kCursorSize - 4.5, c}, 2, kFace);
}

}  // namespace

forms::Bitmap drawCursor(CursorShape shape)
{
    forms::Bitmap picture(kCursorSize, kCursorSize, forms::kTransparent);
    Canvas canvas(picture);
    switch (shape) {
    case CursorShape::ArrowLeft:
        drawArrow(canvas, Turn::None);
        break;
    case CursorShape::ArrowRight:
        drawArrow(canvas, Turn::Mirror);
        break;
    case CursorShape::ArrowUp:
        drawArrow(canvas, Turn::ToUp);
        break;
    case CursorShape::CentreMark:
        drawCentreMark(canvas);
        break;
    }
    return picture;
}

}  // namespace assets
