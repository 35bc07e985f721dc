#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "forms/bitmap.h"

namespace assets {

// A picture of at most 256 colours, as the program carries it: its palette,
// and its rows from the top left as runs, each run two bytes: (length - 1,
// palette index). A run may go on past the end of a row.
struct PalettePicture {
    int width = 0;
    int height = 0;
    std::vector<forms::Pixel> palette;
    std::vector<std::uint8_t> runs;
};

// Palette entries come from the commonest colour to the rarest; the decoder
// starts from the commonest and writes only the runs of the others.
// Throws std::invalid_argument for a picture of more than 256 colours.
PalettePicture encodePalettePicture(const forms::Bitmap& picture);

// Throws std::invalid_argument when the runs do not cover the picture exactly
// or name an index past the palette.
forms::Bitmap decodePalettePicture(int width, int height, std::span<const forms::Pixel> palette,
                                   std::span<const std::uint8_t> runs);

}  // namespace assets
