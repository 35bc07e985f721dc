#pragma once

#include <SDL.h>

#include "forms/bitmap.h"

namespace forms::sdl {

// Asks the window manager for a frame with a resizable border, a title bar
// and a close box, but no maximise and no minimise button. Call it on the
// hidden window, before it is first shown. On a display that is not X11 the
// frame stays as SDL made it.
void dropMaximiseAndMinimise(SDL_Window& window);

// Moves the shown window so that the top left of its client area stands at
// `clientPosition` on the screen, also when a window manager has put a frame
// around it: the frame goes up and to the left by the frame's own size, which
// the window manager tells once it has framed the window. Waits for that at
// most a second.
void placeClientArea(SDL_Window& window, Point clientPosition);

// Tells the window manager that `window` is a dialog: a frame with a title bar
// and a close box that cannot be resized, kept over `owner` when there is one.
// Call it on the hidden window, before it is first shown. On a display that is
// not X11 nothing changes.
void markAsDialog(SDL_Window& window, SDL_Window* owner);

}  // namespace forms::sdl
