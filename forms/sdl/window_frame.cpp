#include "forms/sdl/window_frame.h"

#include <optional>

#include <SDL_syswm.h>
#include <X11/Xatom.h>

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

struct X11Window {
    Display* display;
    Window window;
};

std::optional<X11Window> x11Window(SDL_Window& window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(&window, &info) || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    return X11Window{info.info.x11.display, info.info.x11.window};
}

// SDL writes this property itself with decorations alone; ours replaces it.
// A property of format 32 is an array of longs on the client side.
void setMotifHints(const X11Window& target, unsigned long functions, unsigned long decorations)
{
    long hints[5] = {long(kHintFunctions | kHintDecorations), long(functions), long(decorations), 0, 0};
    const Atom property = XInternAtom(target.display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(target.display, target.window, property, property, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
}

}  // namespace

void dropMaximiseAndMinimise(SDL_Window& window)
{
    const std::optional<X11Window> target = x11Window(window);
    if (!target)
        return;
    setMotifHints(*target, kFunctionResize | kFunctionMove | kFunctionClose,
                  kDecorationBorder | kDecorationResizeHandles | kDecorationTitle | kDecorationMenu);
    XFlush(target->display);
}

void markAsDialog(SDL_Window& window, SDL_Window* owner)
{
    const std::optional<X11Window> target = x11Window(window);
    if (!target)
        return;
    setMotifHints(*target, kFunctionMove | kFunctionClose, kDecorationBorder | kDecorationTitle | kDecorationMenu);
    // SDL marks every window it makes as a normal one; this replaces that.
    const Atom type = XInternAtom(target->display, "_NET_WM_WINDOW_TYPE", False);
    Atom dialog = XInternAtom(target->display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(target->display, target->window, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&dialog), 1);
    if (owner) {
        if (const std::optional<X11Window> ownerWindow = x11Window(*owner))
            XSetTransientForHint(target->display, target->window, ownerWindow->window);
    }
    XFlush(target->display);
}

}  // namespace forms::sdl
