#pragma once

// Reading pictures back the way the game's engine does, through SDL2_image.

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <optional>
#include <string>

#include "forms/bitmap.h"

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

// The picture in `path` as IMG_Load reads it, or nothing when it cannot.
inline std::optional<forms::Bitmap> imgLoad(const std::string& path)
{
    const Surface loaded(IMG_Load(path.c_str()));
    if (!loaded)
        return std::nullopt;
    return toBitmap(loaded.get());
}

inline std::string runtimeFile(const std::string& name) { return std::string(QUINBELL_RUNTIME_DIR) + "/" + name; }

}  // namespace runtime_tests
