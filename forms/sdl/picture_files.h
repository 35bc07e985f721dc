#pragma once

#include <string>

#include "forms/backend.h"
#include "forms/bitmap.h"

namespace forms::sdl {

// Decoding of picture and cursor files through SDL_image. Neither function
// needs SDL's video, so tests and fuzzers can call them without a window.
//
// Each one reads the size that the file's header claims before decoding it,
// and refuses a picture larger than its limit, so that a hostile file cannot
// make the program allocate gigabytes. Every failure (a missing file, a folder,
// an empty or cut-short file, a file of another kind, a picture too large or
// that cannot be decoded) throws forms::Error "PATH: reason".

constexpr int kMaxPictureSide = 4096;
constexpr int kMaxCursorSide = 256;

// A Windows bitmap (.bmp), opaque.
Bitmap loadPictureFile(const std::string& path);

// A Windows icon (.ico) or cursor (.cur) with its transparency; fully
// transparent pixels are kTransparent. The hot spot is the picture's centre.
CursorPicture loadCursorFile(const std::string& path);

}  // namespace forms::sdl
