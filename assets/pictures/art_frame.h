#pragma once

#include <functional>

#include "assets/canvas.h"
#include "forms/bitmap.h"

namespace assets {

// Places a piece of artwork drawn in its own coordinates (0..designWidth across,
// 0..designHeight down) onto a box of a picture, scaling each axis on its own.
// Curves stay curves under this map, so paths can be built in design units.
class ArtFrame {
public:
    ArtFrame(double designWidth, double designHeight, double left, double top, double right, double bottom);

    PointF operator()(double x, double y) const { return {left_ + x * scaleX_, top_ + y * scaleY_}; }
    PointF operator()(PointF p) const { return (*this)(p.x, p.y); }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    // One design unit as a length on the picture, for stroke widths.
    double scale() const { return (scaleX_ + scaleY_) / 2; }

    // A path given in design units, mapped onto the picture.
    Path map(const Path& design) const;

private:
    double left_;
    double top_;
    double scaleX_;
    double scaleY_;
};

// Shape drawing in design units through an ArtFrame.
class FramedCanvas {
public:
    FramedCanvas(Canvas& canvas, const ArtFrame& frame) : canvas_(canvas), frame_(frame) {}

    void fillPolygon(const Path& design, forms::Pixel colour) { canvas_.fillPolygon(frame_.map(design), colour); }
    void fillEllipse(double cx, double cy, double rx, double ry, forms::Pixel colour);
    void strokePath(const Path& design, double width, forms::Pixel colour);
    void line(PointF from, PointF to, double width, forms::Pixel colour);

    const ArtFrame& frame() const { return frame_; }

private:
    Canvas& canvas_;
    const ArtFrame& frame_;
};

using Artwork = std::function<void(FramedCanvas&)>;

// Draws `art` (designWidth x designHeight units) on a transparent bitmap of
// `pictureSize` so that the pixels it paints span exactly `bounds`, first and
// last row and column included; strokes in the `ground` colour, which only cut
// details into the figure, do not count. The box the artwork is scaled into is
// nudged until the drawn pixels touch each side of `bounds` and go no further;
// where `bounds` reaches the picture's edge, the artwork may run past it and is
// cut there. Throws std::runtime_error if no such placement is found, so that a
// shape changed out of proportion is caught when the pictures are made.
forms::Bitmap drawFitted(forms::Size pictureSize, const forms::Rect& bounds, double designWidth, double designHeight,
                         forms::Pixel ground, const Artwork& art);

// Copies every pixel of `layer` that is not transparent onto `target`.
void stamp(forms::Bitmap& target, const forms::Bitmap& layer);

}  // namespace assets
