#pragma once

#include <initializer_list>
#include <vector>

#include "forms/bitmap.h"

namespace assets {

struct PointF {
    double x = 0;
    double y = 0;
};

// An outline built from straight and curved pieces; curves are flattened into
// short straight pieces as they are added, so a shape is a plain polygon.
class Path {
public:
    Path() = default;
    Path(std::initializer_list<PointF> points);

    Path& moveTo(PointF p);
    Path& lineTo(PointF p);
    Path& quadTo(PointF control, PointF end);
    Path& cubicTo(PointF control1, PointF control2, PointF end);

    const std::vector<PointF>& points() const { return points_; }

private:
    std::vector<PointF> points_;
};

// Draws crisp shapes (no blending, so every pixel takes exactly the colour
// asked for) onto a bitmap. A pixel belongs to a shape when its centre does.
class Canvas {
public:
    explicit Canvas(forms::Bitmap& target) : target_(target) {}

    void fillRect(double x1, double y1, double x2, double y2, forms::Pixel colour);
    void fillPolygon(const Path& outline, forms::Pixel colour);
    void fillEllipse(double centreX, double centreY, double radiusX, double radiusY, forms::Pixel colour);
    // A stroke of the given width along the path, with round joins and ends.
    void strokePath(const Path& path, double width, forms::Pixel colour);
    void line(PointF from, PointF to, double width, forms::Pixel colour);
    // Replaces every pixel of one colour by another, within `area`.
    void replaceColour(forms::Pixel from, forms::Pixel to, const forms::Rect& area);

    forms::Bitmap& target() { return target_; }

private:
    forms::Bitmap& target_;
};

}  // namespace assets
