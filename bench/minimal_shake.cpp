// The yardstick for the game's opening: the least SDL program that does the
// same visible work. It opens a 645x486 window, presents through the window
// surface without acceleration, shows one 640x480 picture inside a 2-pixel
// margin and shakes it by one pixel on each axis at every tick, with the
// game's deadline scheduling and the game's way of waiting. It logs its ticks
// like the game does when QUINBELL_TICK_LOG names a file.
//
// usage: minimal_shake [--interval-ms N | --idle] [PICTURE]
//   N defaults to 10; PICTURE to op1.bmp in the current folder. With --idle
//   the picture stands still and no timer runs: the program only waits for
//   input and repaints when the window asks, the yardstick of an idle game.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <string>

#include <SDL.h>

#include "forms/sdl/monotonic_clock.h"
#include "forms/sdl/tick_log.h"

namespace {

using forms::sdl::monotonicMicroseconds;

constexpr int kWidth = 645;
constexpr int kHeight = 486;
constexpr int kMargin = 2;

struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct WindowDestroyer {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

int fail(const std::string& what)
{
    std::cerr << "minimal_shake: " << what << ": " << SDL_GetError() << std::endl;
    return 1;
}

// One step of the shake on one axis: a pixel either way, kept within -3..2.
int shaken(int place, std::mt19937& random)
{
    return std::clamp(place + (std::uniform_int_distribution<int>(0, 1)(random) ? 1 : -1), -3, 2);
}

}  // namespace

int main(int argc, char** argv)
{
    int intervalMs = 10;
    bool idle = false;
    std::string pictureFile = "op1.bmp";
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--interval-ms" && i + 1 < argc)
            intervalMs = std::max(1, std::atoi(argv[++i]));
        else if (argument == "--idle")
            idle = true;
        else
            pictureFile = argument;
    }

    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return fail("no display");
    std::atexit(SDL_Quit);
    // Finding no display, SDL falls back on a driver that draws nowhere, and
    // the yardstick would measure nothing; only a driver asked for by name
    // is taken as meant.
    const char* const driver = SDL_GetCurrentVideoDriver();
    const char* const requested = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy") &&
        !(requested && std::string(requested) == driver)) {
        std::cerr << "minimal_shake: no display was found (is DISPLAY set?)" << std::endl;
        return 1;
    }

    const std::unique_ptr<SDL_Surface, SurfaceFreer> loaded(SDL_LoadBMP(pictureFile.c_str()));
    if (!loaded)
        return fail("cannot load " + pictureFile);
    const std::unique_ptr<SDL_Window, WindowDestroyer> window(
        SDL_CreateWindow("minimal_shake", 196, 139, kWidth, kHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE));
    if (!window)
        return fail("cannot open the window");
    SDL_ShowWindow(window.get());
    SDL_SetWindowPosition(window.get(), 196, 139);

    SDL_Surface* surface = SDL_GetWindowSurface(window.get());
    if (!surface)
        return fail("no window surface");
    const std::unique_ptr<SDL_Surface, SurfaceFreer> picture(SDL_ConvertSurface(loaded.get(), surface->format, 0));
    if (!picture)
        return fail("cannot convert the picture");
    const Uint32 ground = SDL_MapRGB(surface->format, 212, 208, 200);

    forms::sdl::TickLog log("QUINBELL_TICK_LOG");
    std::mt19937 random(std::random_device{}());
    SDL_Point place{0, 0};
    auto draw = [&](const SDL_Rect& area) {
        SDL_FillRect(surface, &area, ground);
        SDL_Rect target{place.x + kMargin, place.y + kMargin, picture->w, picture->h};
        SDL_SetClipRect(surface, &area);
        SDL_BlitSurface(picture.get(), nullptr, surface, &target);
        SDL_SetClipRect(surface, nullptr);
        SDL_UpdateWindowSurfaceRects(window.get(), &area, 1);
    };
    draw({0, 0, kWidth, kHeight});
    log.firstPresent();

    const std::int64_t period = std::int64_t(intervalMs) * 1000;
    std::int64_t deadline = monotonicMicroseconds() + period;
    bool redrawAll = false;
    // Returns false when the program is to end. An event that a wait returned
    // is handled here at once, like the ones polled: pushed back into SDL's
    // queue it would land behind SDL's poll sentinel, and the next wait would
    // return it again at once, spinning until the next deadline.
    auto handle = [&](const SDL_Event& event) {
        if (event.type == SDL_QUIT)
            return false;
        if (event.type == SDL_WINDOWEVENT &&
            (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            redrawAll = true;
        return true;
    };
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (!handle(event))
                return 0;
        if (redrawAll) {
            redrawAll = false;
            surface = SDL_GetWindowSurface(window.get());
            if (!surface)
                return fail("no window surface");
            draw({0, 0, surface->w, surface->h});
        }

        if (idle) {
            if (!SDL_WaitEvent(&event))
                return fail("cannot wait for input");
            if (!handle(event))
                return 0;
            continue;
        }

        const std::int64_t now = monotonicMicroseconds();
        if (now >= deadline) {
            log.tick(deadline, now - deadline);
            // As the game's timers: by deadline, and a tick more than a
            // period late is folded into one.
            deadline = deadline + period <= now ? now + period : deadline + period;
            const SDL_Rect before{place.x + kMargin, place.y + kMargin, picture->w, picture->h};
            place.y = shaken(place.y, random);
            place.x = shaken(place.x, random);
            const SDL_Rect after{place.x + kMargin, place.y + kMargin, picture->w, picture->h};
            SDL_Rect changed;
            SDL_UnionRect(&before, &after, &changed);
            const SDL_Rect whole{0, 0, surface->w, surface->h};
            SDL_IntersectRect(&changed, &whole, &changed);
            draw(changed);
        }

        const std::int64_t remaining = deadline - monotonicMicroseconds();
        if (remaining <= 0)
            continue;
        const int wholeMilliseconds = int(std::min<std::int64_t>(remaining / 1000, INT_MAX));
        if (wholeMilliseconds > 0 && SDL_WaitEventTimeout(&event, wholeMilliseconds)) {
            if (!handle(event))
                return 0;
            continue;
        }
        forms::sdl::sleepUntil(deadline);
    }
}
