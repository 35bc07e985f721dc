/*
 * Holds the pixel blocks and the rectangle arithmetic that keeps writes inside them. Filling and
 * copying clip with `Rect::intersected` first and then work on raw rows, which check no bounds
 * themselves. An empty intersection has zero size, so the row loops simply do nothing.
 */
#include "forms/bitmap.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>

namespace forms {

Pixel paletteColor(int index)
{
    static constexpr std::array<Pixel, 16> kPalette = {
        rgb(0, 0, 0),       rgb(0, 0, 128),     rgb(0, 128, 0),   rgb(0, 128, 128),
        rgb(128, 0, 0),     rgb(128, 0, 128),   rgb(128, 128, 0), rgb(192, 192, 192),
        rgb(128, 128, 128), rgb(0, 0, 255),     rgb(0, 255, 0),   rgb(0, 255, 255),
        rgb(255, 0, 0),     rgb(255, 0, 255),   rgb(255, 255, 0), rgb(255, 255, 255),
    };
    if (index < 0 || index >= int(kPalette.size()))
        throw std::out_of_range("palette colour " + std::to_string(index) + " is not in 0 to 15");
    return kPalette[std::size_t(index)];
}

Rect Rect::intersected(const Rect& other) const
{
    const int left = std::max(x, other.x);
    const int top = std::max(y, other.y);
    const int r = std::min(right(), other.right());
    const int b = std::min(bottom(), other.bottom());
    // Edges are half-open, so touching is not overlapping: x 0 to 10 and x 10 to 15 give left 10
    // and r 10, hence the empty rectangle at the origin.
    if (r <= left || b <= top)
        return {};
    return {left, top, r - left, b - top};
}

Rect Rect::united(const Rect& other) const
{
    if (isEmpty())
        return other;
    if (other.isEmpty())
        return *this;
    const int left = std::min(x, other.x);
    const int top = std::min(y, other.y);
    return {left, top, std::max(right(), other.right()) - left, std::max(bottom(), other.bottom()) - top};
}

Bitmap::Bitmap(int width, int height, Pixel fill)
    : width_(width), height_(height)
{
    // Must come before the casts below, which would turn a negative size into a huge one.
    if (width < 0 || height < 0)
        throw std::invalid_argument("a bitmap cannot have a negative size");
    pixels_.assign(std::size_t(width) * std::size_t(height), fill);
}

void Bitmap::fill(const Rect& area, Pixel p)
{
    const Rect clipped = area.intersected(rect());
    for (int y = clipped.y; y < clipped.bottom(); ++y)
        std::fill_n(row(y) + clipped.x, clipped.width, p);
}

void Bitmap::copyFrom(const Bitmap& source, const Rect& area, int x, int y)
{
    Rect from = area.intersected(source.rect());
    int toX = x + (from.x - area.x);
    int toY = y + (from.y - area.y);
    // Clipping the source shifts the target equally: an area starting at x -5, copied to 0, lands
    // at 5.
    const Rect to = Rect{toX, toY, from.width, from.height}.intersected(rect());
    if (to.isEmpty())
        return;
    // What the target cut off on the left or top is skipped in the source too.
    from.x += to.x - toX;
    from.y += to.y - toY;
    for (int r = 0; r < to.height; ++r)
        std::memmove(row(to.y + r) + to.x, source.row(from.y + r) + from.x, std::size_t(to.width) * sizeof(Pixel));
}

Bitmap Bitmap::cropped(const Rect& area) const
{
    // Parts of `area` outside this bitmap stay opaque black.
    Bitmap out(area.width, area.height);
    out.copyFrom(*this, area, 0, 0);
    return out;
}

}  // namespace forms
