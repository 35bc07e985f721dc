#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "forms/bitmap.h"

namespace assets {

// Writers of the three plain file kinds that lie beside the program. Each one
// replaces the file at `path` and throws forms::Error when the picture or the
// sound cannot be stored that way or the file cannot be written.

// An uncompressed 24-bit Windows bitmap, rows bottom-up; alpha is dropped.
void writeBmp(const std::string& path, const forms::Bitmap& picture);

// A Windows icon with one entry of up to 256x256 pixels: a 32-bit image with
// its alpha, and the 1-bit mask that marks every pixel of alpha 0 as
// transparent.
void writeIco(const std::string& path, const forms::Bitmap& picture);

// A RIFF/WAVE file of 16-bit PCM mono samples.
void writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace assets
