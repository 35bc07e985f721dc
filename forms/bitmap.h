#pragma once

#include <cstdint>
#include <vector>

namespace forms {

// A pixel is 0xAARRGGBB. Pictures on screen are opaque; alpha only matters for
// cursor pictures, where 0 marks a transparent pixel.
using Pixel = std::uint32_t;

constexpr Pixel rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return 0xFF000000u | (Pixel(r) << 16) | (Pixel(g) << 8) | Pixel(b);
}

constexpr Pixel kTransparent = 0x00000000u;

constexpr std::uint8_t redOf(Pixel p) { return std::uint8_t(p >> 16); }
constexpr std::uint8_t greenOf(Pixel p) { return std::uint8_t(p >> 8); }
constexpr std::uint8_t blueOf(Pixel p) { return std::uint8_t(p); }
constexpr std::uint8_t alphaOf(Pixel p) { return std::uint8_t(p >> 24); }

// The classic 16-colour palette; index 12 is pure red, 9 pure blue.
Pixel paletteColor(int index);

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// A half-open rectangle: it covers x to x + width - 1 and y to y + height - 1.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool contains(int px, int py) const { return px >= x && px < right() && py >= y && py < bottom(); }
    Rect intersected(const Rect& other) const;
    Rect united(const Rect& other) const;  // the smallest rectangle holding both; empty ones are ignored
    Rect translated(int dx, int dy) const { return {x + dx, y + dy, width, height}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// An owning block of pixels, row by row from the top left.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Pixel fill = rgb(0, 0, 0));

    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return {width_, height_}; }
    Rect rect() const { return {0, 0, width_, height_}; }
    bool isEmpty() const { return width_ == 0 || height_ == 0; }

    Pixel at(int x, int y) const { return pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]; }
    void set(int x, int y, Pixel p) { pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = p; }
    Pixel* row(int y) { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
    const Pixel* row(int y) const { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
    const std::vector<Pixel>& pixels() const { return pixels_; }

    void fill(const Rect& area, Pixel p);  // clipped to the bitmap
    // Copies `area` of `source` to (x, y) here, clipped on both sides.
    void copyFrom(const Bitmap& source, const Rect& area, int x, int y);
    Bitmap cropped(const Rect& area) const;

    friend bool operator==(const Bitmap&, const Bitmap&) = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

}  // namespace forms
