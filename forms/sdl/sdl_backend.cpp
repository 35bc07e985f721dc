#include "forms/sdl/sdl_backend.h"

#include <cstring>

#include "forms/error.h"
#include "forms/sdl/monotonic_clock.h"
#include "forms/sdl/picture_files.h"

namespace forms::sdl {

namespace {

struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

}  // namespace

SdlBackend::SdlBackend(const ProgramInfo& program)
    : fonts_(fontAliasFile(program.dataFolder, program.fontAliasFile), program.fontSubstitutes)
{
}

SdlBackend::~SdlBackend()
{
    if (cursor_)
        SDL_SetCursor(SDL_GetDefaultCursor());
}

std::int64_t SdlBackend::now() { return monotonicMicroseconds(); }

Bitmap SdlBackend::loadPicture(const std::string& fileName) { return loadPictureFile(fileName); }

CursorPicture SdlBackend::loadCursor(const std::string& fileName) { return loadCursorFile(fileName); }

void SdlBackend::showCursor(const CursorPicture* cursor)
{
    if (!cursor || cursor->image.isEmpty()) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        cursor_.reset();
        return;
    }
    // X11 composes a cursor's pixels as premultiplied by their alpha, and SDL
    // passes them on unchanged there (its other drivers premultiply them
    // themselves): a soft edge would otherwise show too bright.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool premultiply = driver && std::strcmp(driver, "x11") == 0;
    const Bitmap premultiplied = premultiply ? withPremultipliedAlpha(cursor->image) : Bitmap();
    const Bitmap& image = premultiply ? premultiplied : cursor->image;
    const std::unique_ptr<SDL_Surface, SurfaceFreer> surface(
        SDL_CreateRGBSurfaceWithFormat(0, image.width(), image.height(), 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface)
        throw Error(std::string("cannot make the pointer picture: ") + SDL_GetError());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + std::size_t(y) * std::size_t(surface->pitch),
                    image.row(y), std::size_t(image.width()) * sizeof(Pixel));
    std::unique_ptr<SDL_Cursor, CursorFreer> created(
        SDL_CreateColorCursor(surface.get(), cursor->hotSpot.x, cursor->hotSpot.y));
    if (!created)
        throw Error(std::string("cannot make the pointer picture: ") + SDL_GetError());
    // The new cursor is set before the old one is freed: freeing the cursor
    // in use would flash SDL's default pointer in between.
    SDL_SetCursor(created.get());
    cursor_ = std::move(created);
}

void SdlBackend::playSound(const std::string& fileName) { sound_.play(fileName); }

}  // namespace forms::sdl
