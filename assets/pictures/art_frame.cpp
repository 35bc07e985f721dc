/*
 * Fits artwork drawn in its own units to an exact pixel box. A frame converts design coordinates
 * to picture coordinates, and the framed canvas applies it to each shape before handing it to the
 * plain canvas. The fitting loop redraws the artwork through adjusted frames and measures the
 * painted pixels until they match the box. The artwork callback may therefore run hundreds of
 * times and should draw the same shapes each time.
 */
#include "assets/pictures/art_frame.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace assets {

ArtFrame::ArtFrame(double designWidth, double designHeight, double left, double top, double right, double bottom)
    : left_(left), top_(top), scaleX_((right - left) / designWidth), scaleY_((bottom - top) / designHeight)
{
}

// Curves were flattened when the design path was built, so moving its points one by one is enough.
Path ArtFrame::map(const Path& design) const
{
    Path mapped;
    for (const PointF& p : design.points())
        mapped.lineTo((*this)(p));
    return mapped;
}

void FramedCanvas::fillEllipse(double cx, double cy, double rx, double ry, forms::Pixel colour)
{
    const PointF centre = frame_(cx, cy);
    // The centre is a position and takes the frame's offset; the radii are lengths and are only
    // scaled.
    canvas_.fillEllipse(centre.x, centre.y, rx * frame_.scaleX(), ry * frame_.scaleY(), colour);
}

void FramedCanvas::strokePath(const Path& design, double width, forms::Pixel colour)
{
    // A stroke has one width, so it uses the mean of the two axis scales: scales of 2 and 4 turn
    // width 5 into 15.
    canvas_.strokePath(frame_.map(design), width * frame_.scale(), colour);
}

void FramedCanvas::line(PointF from, PointF to, double width, forms::Pixel colour)
{
    canvas_.line(frame_(from), frame_(to), width * frame_.scale(), colour);
}

void stamp(forms::Bitmap& target, const forms::Bitmap& layer)
{
    for (int y = 0; y < std::min(target.height(), layer.height()); ++y)
        for (int x = 0; x < std::min(target.width(), layer.width()); ++x)
            if (forms::alphaOf(layer.at(x, y)) != 0)
                target.set(x, y, layer.at(x, y));
}

namespace {

// The figure's pixels on a layer: whatever is drawn there, except strokes in
// ground red, which only ever cut details into the figure.
forms::Rect figureBounds(const forms::Bitmap& layer, forms::Pixel ground)
{
    // The limits start inside out, so the first figure pixel sets all four; right stays at -1 if
    // there is none.
    int left = layer.width(), top = layer.height(), right = -1, bottom = -1;
    for (int y = 0; y < layer.height(); ++y) {
        for (int x = 0; x < layer.width(); ++x) {
            const forms::Pixel p = layer.at(x, y);
            if (forms::alphaOf(p) == 0 || p == ground)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    // Both limits are inclusive, hence the added one: columns 3 to 7 make a width of 5.
    return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

forms::Bitmap drawFitted(forms::Size pictureSize, const forms::Rect& bounds, double designWidth, double designHeight,
                         forms::Pixel ground, const Artwork& art)
{
    constexpr int kAttempts = 400;
    double left = bounds.x, top = bounds.y, right = bounds.right(), bottom = bounds.bottom();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Each attempt needs a fresh layer, or pixels from an earlier one would count in the
        // measurement.
        forms::Bitmap layer(pictureSize.width, pictureSize.height, forms::kTransparent);
        Canvas canvas(layer);
        const ArtFrame frame(designWidth, designHeight, left, top, right, bottom);
        FramedCanvas framed(canvas, frame);
        art(framed);
        const forms::Rect drawn = figureBounds(layer, ground);
        if (drawn == bounds)
            return layer;
        // With no figure pixels there is no gap to steer by, so further attempts would be
        // pointless.
        if (drawn.isEmpty())
            break;
        // Move each side of the box toward closing its own gap, by smaller
        // steps as the attempts go on so that a side cannot swing for ever
        // between one pixel too far and one too short.
        const double step = 0.45 * std::pow(0.99, attempt);
        // On the first attempt, a figure starting at column 12 for a box at 10 moves the left side
        // by 0.45 * 2, or 0.9 pixels, to the left.
        left -= step * (drawn.x - bounds.x);
        top -= step * (drawn.y - bounds.y);
        right -= step * (drawn.right() - bounds.right());
        bottom -= step * (drawn.bottom() - bounds.bottom());
    }
    throw std::runtime_error("artwork cannot be fitted to the box at (" + std::to_string(bounds.x) + ", " +
                             std::to_string(bounds.y) + ") of " + std::to_string(bounds.width) + "x" +
                             std::to_string(bounds.height));
}

}  // namespace assets
