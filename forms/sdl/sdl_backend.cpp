#include "forms/sdl/sdl_backend.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "forms/error.h"
#include "forms/form.h"
#include "forms/sdl/monotonic_clock.h"
#include "forms/sdl/picture_files.h"

namespace forms::sdl {

namespace {

int formButton(std::uint8_t sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return kLeftButton;
    case SDL_BUTTON_RIGHT: return kRightButton;
    case SDL_BUTTON_MIDDLE: return kMiddleButton;
    default: return 0;
    }
}

int formButtons(std::uint32_t sdlState)
{
    return (sdlState & SDL_BUTTON_LMASK ? kLeftButton : 0) | (sdlState & SDL_BUTTON_RMASK ? kRightButton : 0) |
           (sdlState & SDL_BUTTON_MMASK ? kMiddleButton : 0);
}

int shiftState()
{
    const SDL_Keymod keys = SDL_GetModState();
    return (keys & KMOD_SHIFT ? 1 : 0) | (keys & KMOD_CTRL ? 2 : 0) | (keys & KMOD_ALT ? 4 : 0);
}

}  // namespace

SdlBackend::SdlBackend(const ProgramInfo& program)
    : fonts_(fontAliasFile(program.dataFolder, program.fontAliasFile), program.fontSubstitutes),
      log_(program.tickLogVariable)
{
}

SdlBackend::~SdlBackend()
{
    // This runs before the members are destroyed, so the default pointer is back before cursor_
    // frees ours.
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
    const Owned<SDL_Surface> surface(
        SDL_CreateRGBSurfaceWithFormat(0, image.width(), image.height(), 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface)
        throw Error(std::string("cannot make the pointer picture: ") + SDL_GetError());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + std::size_t(y) * std::size_t(surface->pitch),
                    image.row(y), std::size_t(image.width()) * sizeof(Pixel));
    Owned<SDL_Cursor> created(
        SDL_CreateColorCursor(surface.get(), cursor->hotSpot.x, cursor->hotSpot.y));
    if (!created)
        throw Error(std::string("cannot make the pointer picture: ") + SDL_GetError());
    // The new cursor is set before the old one is freed: freeing the cursor
    // in use would flash SDL's default pointer in between.
    SDL_SetCursor(created.get());
    cursor_ = std::move(created);
}

void SdlBackend::playSound(const std::string& fileName) { sound_.play(fileName); }

void SdlBackend::showWindow(const WindowSettings& settings)
{
    window_ = std::make_unique<GameWindow>(settings);
    window_->show(settings.screenPosition);
}

void SdlBackend::present(const Bitmap& screen, const Rect& area)
{
    window_->present(screen, area);
    log_.firstPresent();
}

std::optional<Event> SdlBackend::translate(const SDL_Event& event) const
{
    const std::uint32_t ours = window_ ? window_->id() : 0;
    switch (event.type) {
    case SDL_QUIT: return QuitEvent{};
    case SDL_MOUSEBUTTONDOWN:
        // The form tells double clicks itself, by its own rule; SDL's click
        // count pairs clicks on different controls and far apart.
        if (const int button = formButton(event.button.button); button && event.button.windowID == ours)
            return MouseDownEvent{event.button.x, event.button.y, button, shiftState()};
        break;
    case SDL_MOUSEBUTTONUP:
        if (const int button = formButton(event.button.button); button && event.button.windowID == ours)
            return MouseUpEvent{event.button.x, event.button.y, button};
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.windowID == ours)
            return MouseMoveEvent{event.motion.x, event.motion.y, formButtons(event.motion.state), shiftState()};
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            return WindowResizedEvent{event.window.data1, event.window.data2};
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
            return WindowExposedEvent{};
        break;
    default: break;
    }
    return std::nullopt;
}

std::optional<Event> SdlBackend::pollEvent()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (std::optional<Event> ours = translate(event))
            return ours;
    return std::nullopt;
}

// SDL's wait only knows whole milliseconds, so the rest is slept to the exact
// deadline.
std::optional<Event> SdlBackend::waitForEvent(std::optional<std::int64_t> deadline)
{
    SDL_Event event;
    if (!deadline) {
        if (!SDL_WaitEvent(&event))
            throw Error(std::string("cannot wait for input: ") + SDL_GetError());
        return translate(event);
    }
    const std::int64_t remaining = *deadline - monotonicMicroseconds();
    if (remaining <= 0)
        return std::nullopt;
    const int wholeMilliseconds = int(std::min<std::int64_t>(remaining / 1000, INT_MAX));
    // SDL_WaitEventTimeout returns 0 for an error as for a timeout; either
    // way the sleep below keeps the loop from spinning.
    if (wholeMilliseconds > 0 && SDL_WaitEventTimeout(&event, wholeMilliseconds))
        return translate(event);
    sleepUntil(*deadline);
    return std::nullopt;
}

}  // namespace forms::sdl
