#include "forms/drawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "forms/form.h"
#include "forms/numbers.h"

namespace forms {

namespace {

// A corner of a filled box becomes a pixel edge; far-off or undefined values
// are held where they cannot overflow.
int edgeOf(float value)
{
    // This must come before the clamp, which lets NaN through; converting NaN to int is undefined.
    if (std::isnan(value))
        return 0;
    // With edges held to 1e8 either way, right minus left is at most 2e8 and still fits an int.
    return int(roundHalfEven(std::clamp(double(value), -1e8, 1e8)));
}

// The source's picture, by its size alone: a picture that is not made yet is
// made only once a copy from it reaches a visible pixel of the target.
Rect pictureRect(const PictureBox& source)
{
    return {0, 0, source.pictureSize().width, source.pictureSize().height};
}

}  // namespace

int BitBlt(PictureBox& target, int x, int y, int width, int height, const PictureBox& source, int sourceX, int sourceY,
           RasterOperation operation)
{
    if (operation != SRCCOPY || width <= 0 || height <= 0)
        return 0;
    const Rect from = Rect{sourceX, sourceY, width, height}.intersected(pictureRect(source));
    if (from.isEmpty())
        return 1;
    const int shiftX = x - sourceX, shiftY = y - sourceY;  // from source pixels to target pixels
    const Bitmap* picture = nullptr;
    target.form().forEachVisibleRun(target, from.translated(shiftX, shiftY), [&](int tx, int ty, int count, Pixel* pixels) {
        if (!picture)
            picture = &source.picture();
        std::memcpy(pixels, picture->row(ty - shiftY) + (tx - shiftX), std::size_t(count) * sizeof(Pixel));
    });
    return 1;
}

int StretchBlt(PictureBox& target, int x, int y, int width, int height, const PictureBox& source, int sourceX,
               int sourceY, int sourceWidth, int sourceHeight, RasterOperation operation)
{
    if (operation != SRCCOPY || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return 0;
    const Rect from = pictureRect(source);
    // Each target pixel takes the source pixel under its centre.
    auto sourceOf = [](int offset, int targetLength, int sourceLength) {
        return int((2 * std::int64_t(offset) + 1) * sourceLength / (2 * std::int64_t(targetLength)));
    };
    const Bitmap* picture = nullptr;
    target.form().forEachVisibleRun(target, {x, y, width, height}, [&](int tx, int ty, int count, Pixel* pixels) {
        const int sy = sourceY + sourceOf(ty - y, height, sourceHeight);
        if (sy < 0 || sy >= from.height)
            return;
        if (!picture)
            picture = &source.picture();
        const Pixel* row = picture->row(sy);
        for (int i = 0; i < count; ++i) {
            const int sx = sourceX + sourceOf(tx + i - x, width, sourceWidth);
            if (sx >= 0 && sx < from.width)
                pixels[i] = row[sx];
        }
    });
    return 1;
}

void fillBox(PictureBox& target, float x1, float y1, float x2, float y2, Pixel colour)
{
    // Corners 5 and 2 give left 2 and right 5, so columns 2, 3 and 4 are filled.
    const int left = std::min(edgeOf(x1), edgeOf(x2)), right = std::max(edgeOf(x1), edgeOf(x2));
    const int top = std::min(edgeOf(y1), edgeOf(y2)), bottom = std::max(edgeOf(y1), edgeOf(y2));
    target.form().forEachVisibleRun(target, {left, top, right - left, bottom - top},
                                    [colour](int, int, int count, Pixel* pixels) { std::fill_n(pixels, count, colour); });
}

int sndPlaySoundA(Form& form, const std::string& fileName, unsigned /*flags*/)
{
    form.backend().playSound(fileName);
    return 1;
}

}  // namespace forms
