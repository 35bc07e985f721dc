#include "forms/sdl/game_window.h"

#include <cstring>
#include <string>
#include <vector>

#include "forms/error.h"
#include "forms/sdl/window_frame.h"

namespace forms::sdl {

namespace {

struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

[[noreturn]] void failSdl(const char* what) { throw Error(std::string(what) + ": " + SDL_GetError()); }

void setIcon(SDL_Window& window, const Bitmap& icon)
{
    if (icon.isEmpty())
        return;
    std::vector<Pixel> pixels = icon.pixels();
    const std::unique_ptr<SDL_Surface, SurfaceFreer> surface(SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), icon.width(), icon.height(), 32, icon.width() * int(sizeof(Pixel)), SDL_PIXELFORMAT_ARGB8888));
    if (!surface)
        failSdl("cannot make the window's icon");
    SDL_SetWindowIcon(&window, surface.get());
}

}  // namespace

GameWindow::GameWindow(const WindowSettings& settings)
    : window_(SDL_CreateWindow(settings.caption.c_str(), settings.screenPosition.x, settings.screenPosition.y,
                               settings.clientSize.width, settings.clientSize.height,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE))
{
    if (!window_)
        failSdl("cannot open the window");
    setIcon(*window_, settings.icon);
    dropMaximiseAndMinimise(*window_);
}

void GameWindow::show(Point clientPosition)
{
    SDL_ShowWindow(window_.get());
    // Placed before it was shown, the window's frame stands at the position;
    // placed now, with the frame's size known, its client area does.
    placeClientArea(*window_, clientPosition);
}

void GameWindow::present(const Bitmap& screen, const Rect& area)
{
    // The surface is made anew when the window's size changes, so it is asked
    // for at every present; SDL hands back the same one while it is valid.
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (!surface)
        failSdl("cannot draw into the window");
    const Rect copied = area.intersected(screen.rect()).intersected({0, 0, surface->w, surface->h});
    if (copied.isEmpty())
        return;

    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        failSdl("cannot draw into the window");
    auto* target = static_cast<std::uint8_t*>(surface->pixels) + std::size_t(copied.y) * std::size_t(surface->pitch) +
                   std::size_t(copied.x) * std::size_t(surface->format->BytesPerPixel);
    const Pixel* source = screen.row(copied.y) + copied.x;
    const std::uint32_t format = surface->format->format;
    int converted = 0;
    if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
        // Our own layout, with or without alpha: the rows copy as they are.
        for (int y = 0; y < copied.height; ++y)
            std::memcpy(target + std::size_t(y) * std::size_t(surface->pitch),
                        source + std::size_t(y) * std::size_t(screen.width()),
                        std::size_t(copied.width) * sizeof(Pixel));
    } else {
        converted = SDL_ConvertPixels(copied.width, copied.height, SDL_PIXELFORMAT_ARGB8888, source,
                                      screen.width() * int(sizeof(Pixel)), format, target, surface->pitch);
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    if (converted != 0)
        failSdl("cannot draw into the window");

    const SDL_Rect shown{copied.x, copied.y, copied.width, copied.height};
    if (SDL_UpdateWindowSurfaceRects(window_.get(), &shown, 1) != 0)
        failSdl("cannot show the window's picture");
}

}  // namespace forms::sdl
