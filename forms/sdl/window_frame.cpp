#include "forms/sdl/window_frame.h"

#include <optional>
#include <vector>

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

// Reads `count` values of a 32-bit CARDINAL property, when the window has it.
std::optional<std::vector<long>> readCardinals(Display* display, Window window, Atom property, unsigned long count)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, long(count), False, XA_CARDINAL, &type, &format, &items,
                           &after, &data) != Success)
        return std::nullopt;
    std::optional<std::vector<long>> values;
    if (data && type == XA_CARDINAL && format == 32 && items == count) {
        const auto* longs = reinterpret_cast<const long*>(data);
        values = std::vector<long>(longs, longs + count);
    }
    if (data)
        XFree(data);
    return values;
}

// Whether a window manager that follows the desktop conventions runs: it
// names a window of its own on the root window.
bool hasWindowManager(Display* display)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &items, &after, &data) == Success &&
                       data && type == XA_WINDOW && items == 1;
    if (data)
        XFree(data);
    return found;
}

// Where the client window lies within the top-level window that holds it:
// (0, 0) when nothing has framed it.
Point offsetInTopLevel(Display* display, Window client)
{
    Window top = client;
    for (;;) {
        Window root = None, parent = None, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, top, &root, &parent, &children, &count))
            return {0, 0};
        if (children)
            XFree(children);
        if (parent == root || parent == None)
            break;
        top = parent;
    }
    int x = 0, y = 0;
    Window child = None;
    if (top == client || !XTranslateCoordinates(display, client, top, 0, 0, &x, &y, &child))
        return {0, 0};
    return {x, y};
}

// How far the client area lies right of and below the frame's top left.
Point frameOffset(Display* display, Window client)
{
    if (hasWindowManager(display)) {
        const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
        // Left, right, top, bottom; set once the window manager has framed
        // the window, which may come just after the window is mapped.
        for (int waited = 0; waited < 1000; waited += 10) {
            if (const auto sizes = readCardinals(display, client, extents, 4))
                return {int((*sizes)[0]), int((*sizes)[2])};
            SDL_Delay(10);
        }
    }
    return offsetInTopLevel(display, client);
}

}  // namespace

void placeClientArea(SDL_Window& window, Point clientPosition)
{
    const std::optional<X11Window> target = x11Window(window);
    if (!target) {
        SDL_SetWindowPosition(&window, clientPosition.x, clientPosition.y);
        return;
    }
    Display* display = target->display;
    const Window client = target->window;
    // A window manager places the frame where a framed window asks to be.
    const Point frame = frameOffset(display, client);
    XMoveWindow(display, client, clientPosition.x - frame.x, clientPosition.y - frame.y);
    XFlush(display);
}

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
