#include "forms/sdl/window_frame.h"

#include <SDL_syswm.h>

namespace forms::sdl {

namespace {

// The Motif window manager hints, which xfwm4, mutter and others honour.
constexpr unsigned long kHintFunctions = 1;
constexpr unsigned long kHintDecorations = 2;
constexpr unsigned long kFunctionResize = 0x02;
constexpr unsigned long kFunctionMove = 0x04;
constexpr unsigned long kFunctionClose = 0x20;
constexpr unsigned long kDecorationBorder = 0x02;
constexpr unsigned long kDecorationResizeHandles = 0x04;
constexpr unsigned long kDecorationTitle = 0x08;
constexpr unsigned long kDecorationMenu = 0x10;

}  // namespace

void dropMaximiseAndMinimise(SDL_Window& window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(&window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    // SDL writes this property itself with decorations alone; ours replaces it.
    // A property of format 32 is an array of longs on the client side.
    long hints[5] = {long(kHintFunctions | kHintDecorations), long(kFunctionResize | kFunctionMove | kFunctionClose),
                     long(kDecorationBorder | kDecorationResizeHandles | kDecorationTitle | kDecorationMenu), 0, 0};
    Display* display = info.info.x11.display;
    const Atom property = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, info.info.x11.window, property, property, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
    XFlush(display);
}

}  // namespace forms::sdl
