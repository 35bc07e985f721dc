/*
 * Packs a bitmap into a palette and a list of byte pairs, and unpacks it again. Each pair holds a
 * run's length less one and its palette index; runs follow the pixel order and may cross from one
 * row into the next. Both directions depend on palette entry 0 being the background that the
 * decoder fills in beforehand.
 */
#include "assets/pictures/palette_picture.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace assets {

namespace {

constexpr std::size_t kMaxColours = 256;
constexpr std::size_t kMaxRun = 256;

}  // namespace

PalettePicture encodePalettePicture(const forms::Bitmap& picture)
{
    PalettePicture encoded;
    encoded.width = picture.width();
    encoded.height = picture.height();
    const std::vector<forms::Pixel>& pixels = picture.pixels();

    std::unordered_map<forms::Pixel, std::size_t> uses;
    for (const forms::Pixel p : pixels)
        ++uses[p];
    // An index has to fit in one byte.
    if (uses.size() > kMaxColours)
        throw std::invalid_argument("a palette picture holds at most 256 colours");
    for (const auto& [colour, count] : uses)
        encoded.palette.push_back(colour);
    // Breaking ties by colour value keeps the palette order independent of the hash map's
    // iteration order, so equal pictures encode alike.
    std::sort(encoded.palette.begin(), encoded.palette.end(), [&](forms::Pixel a, forms::Pixel b) {
        return uses[a] != uses[b] ? uses[a] > uses[b] : a < b;
    });
    std::unordered_map<forms::Pixel, std::uint8_t> indexOf;
    for (std::size_t i = 0; i < encoded.palette.size(); ++i)
        indexOf.emplace(encoded.palette[i], std::uint8_t(i));

    for (std::size_t start = 0; start < pixels.size();) {
        std::size_t end = start + 1;
        while (end < pixels.size() && end - start < kMaxRun && pixels[end] == pixels[start])
            ++end;
        // Storing the length less one lets a byte cover 1 to 256. A stretch of 300 equal pixels
        // becomes two runs, stored as 255 and 43.
        encoded.runs.push_back(std::uint8_t(end - start - 1));
        encoded.runs.push_back(indexOf.at(pixels[start]));
        start = end;
    }
    return encoded;
}

forms::Bitmap decodePalettePicture(int width, int height, std::span<const forms::Pixel> palette,
                                   std::span<const std::uint8_t> runs)
{
    if (runs.size() % 2 != 0)
        throw std::invalid_argument("palette picture runs come in pairs");
    // The picture starts out in its commonest colour, so runs of it need no writing.
    forms::Bitmap picture(width, height, palette.empty() ? forms::rgb(0, 0, 0) : palette[0]);
    // One pointer serves the whole picture, since runs ignore row ends; an empty picture has no
    // first row to point to.
    forms::Pixel* out = picture.isEmpty() ? nullptr : picture.row(0);
    const std::size_t total = std::size_t(width) * std::size_t(height);
    std::size_t done = 0;
    for (std::size_t i = 0; i < runs.size(); i += 2) {
        const std::size_t length = std::size_t(runs[i]) + 1;
        const std::size_t index = runs[i + 1];
        if (index >= palette.size())
            throw std::invalid_argument("palette picture run names a colour past its palette");
        // Checked before writing. Since done never exceeds total, the subtraction cannot wrap
        // round.
        if (length > total - done)
            throw std::invalid_argument("palette picture runs go past the end of the picture");
        if (index != 0)
            std::fill_n(out + done, length, palette[index]);
        done += length;
    }
    // Without this test, missing runs would pass unnoticed as background colour.
    if (done != total)
        throw std::invalid_argument("palette picture runs end before the picture does");
    return picture;
}

}  // namespace assets
