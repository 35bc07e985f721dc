#pragma once

#include <cstddef>
#include <cstdint>

#include "assets/pictures/builtin_pictures.h"
#include "forms/bitmap.h"

namespace assets {

// One built-in picture as the program carries it (see palette_picture.h).
struct EncodedPicture {
    int width;
    int height;
    const forms::Pixel* palette;
    std::size_t paletteSize;
    const std::uint8_t* runs;
    std::size_t runsSize;
};

// Defined in the source that make_builtin_pictures generates at build time.
const EncodedPicture& encodedBuiltinPicture(BuiltinPicture which);

}  // namespace assets
