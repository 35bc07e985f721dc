#pragma once

#include <cstdint>
#include <memory>

#include <SDL.h>

#include "forms/bitmap.h"
#include "forms/form.h"
#include "forms/sdl/sdl_owners.h"

namespace forms::sdl {

class XlibPresenter;

// The form's window on the screen. What it shows is copied from the form's
// screen into SDL's window surface, which SDL backs with X11 shared memory
// when framebuffer acceleration is switched off; nothing waits for the
// display's refresh. On an X display whose depth SDL's surface cannot serve
// (30-bit deep colour) the pixels go to the window through Xlib instead,
// converted to the display's own channels.
class GameWindow {
public:
    // Makes the window hidden, at the client size, with the caption, the icon
    // and a resizable frame without maximise and minimise buttons. Throws Error
    // when SDL cannot make it.
    explicit GameWindow(const WindowSettings& settings);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Shows the window with the top left of its client area at `clientPosition`
    // on the screen.
    void show(Point clientPosition);

    // Copies `area` of `screen` (client pixels) onto the window and has it
    // shown. Throws Error when SDL cannot draw into the window.
    void present(const Bitmap& screen, const Rect& area);

    SDL_Window* get() const { return window_.get(); }
    std::uint32_t id() const { return SDL_GetWindowID(window_.get()); }

private:
    Owned<SDL_Window> window_;
    // Made at the first present that SDL's surface cannot serve; it goes
    // before the window does.
    std::unique_ptr<XlibPresenter> xlib_;
};

}  // namespace forms::sdl
