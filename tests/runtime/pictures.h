#pragma once

// Reading pictures back the way the game's engine does, through its own
// loaders of picture and cursor files.

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "forms/bitmap.h"
#include "forms/error.h"
#include "forms/sdl/picture_files.h"

namespace runtime_tests {

struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFreer>;

// Converts a loaded surface to our pixels, alpha included.
inline forms::Bitmap toBitmap(SDL_Surface* loaded)
{
    Surface argb(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb)
        return {};
    forms::Bitmap picture(argb->w, argb->h);
    SDL_LockSurface(argb.get());
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            picture.set(x, y, row[x]);
    }
    SDL_UnlockSurface(argb.get());
    return picture;
}

// Why the last engineLoad failed.
inline std::string& loadError()
{
    static std::string error;
    return error;
}

// The picture in `path` as the engine reads it: a .ico as a pointer picture,
// anything else as a slide. Nothing when it cannot, with loadError() saying why.
inline std::optional<forms::Bitmap> engineLoad(const std::string& path)
{
    try {
        if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".ico") == 0)
            return forms::sdl::loadCursorFile(path).image;
        return forms::sdl::loadPictureFile(path);
    } catch (const forms::Error& error) {
        loadError() = error.what();
        return std::nullopt;
    }
}

inline std::string runtimeFile(const std::string& name) { return std::string(QUINBELL_RUNTIME_DIR) + "/" + name; }

}  // namespace runtime_tests
