#pragma once

#include <string>

#include "forms/backend.h"
#include "forms/bitmap.h"

namespace forms::sdl {

// Decoding of picture and cursor files, straight into the engine's bitmaps.
// Neither function needs SDL's video, so tests and fuzzers can call them
// without a window.
//
// Each one reads the size that the file's header claims before decoding it,
// and refuses a picture larger than its limit, so that a hostile file cannot
// make the program allocate gigabytes. Every failure (a missing file, a folder,
// an empty or cut-short file, a file of another kind, a picture too large or
// that cannot be decoded) throws forms::Error on one line, naming the file, the
// folder it was looked for in and the reason: "NAME (in FOLDER): reason", the
// folder absolute.

constexpr int kMaxPictureSide = 4096;
constexpr int kMaxCursorSide = 256;

// A Windows bitmap (.bmp), opaque.
Bitmap loadPictureFile(const std::string& path);

// A Windows icon (.ico) or cursor (.cur) with its transparency. Of several
// images in the file it takes the 32x32 one, else the one nearest that size,
// passing over those it cannot decode. A 32-bit image keeps its alpha channel,
// soft edges included, unless that channel is zero everywhere; every other
// image takes its transparency from its mask. Fully transparent pixels are
// kTransparent. The hot spot is the picture's centre.
CursorPicture loadCursorFile(const std::string& path);

// `image` with each colour channel multiplied by its pixel's alpha, rounded,
// as X11's cursors take their pixels; SDL hands them over as they are there.
Bitmap withPremultipliedAlpha(const Bitmap& image);

}  // namespace forms::sdl
