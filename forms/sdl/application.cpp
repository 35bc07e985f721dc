#include "forms/sdl/application.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include <SDL.h>
#include <X11/Xlib.h>

#include "forms/error.h"
#include "forms/sdl/game_window.h"
#include "forms/sdl/message_box.h"
#include "forms/sdl/monotonic_clock.h"
#include "forms/sdl/sdl_backend.h"
#include "forms/sdl/tick_log.h"

namespace forms::sdl {

namespace {

bool isSet(const char* variable)
{
    const char* value = SDL_getenv(variable);
    return value && *value;
}

// What keeps SDL from a display, told as the user can act on it: no display
// named, a display named where no X server answers, or SDL's own reason.
std::string whyNoDisplay(const std::string& sdlReason)
{
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY"))
        return "DISPLAY is not set, so there is no screen to show the window on";
    if (isSet("DISPLAY")) {
        const std::string name = SDL_getenv("DISPLAY");
        Display* display = XOpenDisplay(name.c_str());
        if (!display)
            return "no X server answers on the display \"" + name + "\" that DISPLAY names (is it running?)";
        XCloseDisplay(display);
    }
    return sdlReason;
}

// SDL's video, held for the life of the program: everything made of SDL goes
// before it.
class SdlVideo {
public:
    SdlVideo()
    {
        // The window surface then lives in X11 shared memory instead of a
        // software OpenGL texture, which costs many times the memory and CPU.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            problem_ = whyNoDisplay(SDL_GetError());
            return;
        }
        // Finding no display, SDL settles for a driver that draws nowhere;
        // only a user who asks for one by name gets it.
        const std::string driver = SDL_GetCurrentVideoDriver();
        const char* requested = SDL_getenv("SDL_VIDEODRIVER");
        if ((driver == "offscreen" || driver == "dummy") && (!requested || driver != requested)) {
            problem_ = whyNoDisplay("SDL found no display to use and fell back to its \"" + driver + "\" driver");
            return;
        }
        ready_ = true;
    }
    ~SdlVideo() { SDL_Quit(); }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    bool isReady() const { return ready_; }
    // Why SDL's video could not be used, when it could not.
    const std::string& problem() const { return problem_; }

private:
    bool ready_ = false;
    std::string problem_;
};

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

// The handlers' shift state: 1 for Shift, 2 for Ctrl, 4 for Alt.
int shiftState()
{
    const SDL_Keymod keys = SDL_GetModState();
    return (keys & KMOD_SHIFT ? 1 : 0) | (keys & KMOD_CTRL ? 2 : 0) | (keys & KMOD_ALT ? 4 : 0);
}

// One event at a time, each to its end: input, then the timers that are due,
// then what changed goes to the window, then sleep until the next deadline or
// the next input.
class EventLoop {
public:
    EventLoop(Form& form, GameWindow& window) : form_(form), window_(window) {}

    // Returns when the user closes the window; handlers' errors pass through.
    void run()
    {
        window_.show(form_.window().screenPosition);
        present();
        for (;;) {
            SDL_Event event;
            while (SDL_PollEvent(&event))
                if (!dispatch(event))
                    return;
            serveTimers();
            present();
            if (!waitForWork())
                return;
        }
    }

private:
    // Returns false when the program is to end.
    bool dispatch(const SDL_Event& event)
    {
        switch (event.type) {
        case SDL_QUIT: return false;
        case SDL_MOUSEBUTTONDOWN:
            // The form tells double clicks itself, by its own rule; SDL's
            // click count pairs clicks on different controls and far apart.
            if (const int button = formButton(event.button.button); button && isOurs(event.button.windowID))
                form_.mouseDown(event.button.x, event.button.y, button, shiftState());
            break;
        case SDL_MOUSEBUTTONUP:
            if (const int button = formButton(event.button.button); button && isOurs(event.button.windowID))
                form_.mouseUp(event.button.x, event.button.y, button);
            break;
        case SDL_MOUSEMOTION:
            if (isOurs(event.motion.windowID))
                form_.mouseMove(event.motion.x, event.motion.y, formButtons(event.motion.state), shiftState());
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                form_.resizeClient(event.window.data1, event.window.data2);
                wholeScreenDue_ = true;
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                wholeScreenDue_ = true;
            }
            break;
        default: break;
        }
        // Whatever the event asked for is drawn before the next present, as
        // after a handler: a resize, for one, uncovers parts to repaint.
        form_.runDeferredWork();
        return true;
    }

    bool isOurs(std::uint32_t windowId) const { return windowId == window_.id(); }

    void serveTimers()
    {
        const std::optional<std::int64_t> deadline = form_.nextDeadline();
        if (!deadline)
            return;
        const std::int64_t now = monotonicMicroseconds();
        if (now < *deadline)
            return;
        log_.tick(*deadline, now - *deadline);
        form_.runDueTimers();
    }

    void present()
    {
        Rect area = form_.takeChangedArea();
        if (wholeScreenDue_)
            area = form_.screen().rect();
        wholeScreenDue_ = false;
        if (area.isEmpty())
            return;
        window_.present(form_.screen(), area);
        log_.firstPresent();
    }

    // Sleeps until the next deadline or the next input event, whichever comes
    // first, and dispatches that event. SDL's wait only knows whole
    // milliseconds, so the rest is slept to the exact deadline. Returns false
    // when the program is to end.
    bool waitForWork()
    {
        SDL_Event event;
        const std::optional<std::int64_t> deadline = form_.nextDeadline();
        if (!deadline) {
            if (!SDL_WaitEvent(&event))
                throw Error(std::string("cannot wait for input: ") + SDL_GetError());
            return dispatch(event);
        }
        const std::int64_t remaining = *deadline - monotonicMicroseconds();
        if (remaining <= 0)
            return true;
        const int wholeMilliseconds = int(std::min<std::int64_t>(remaining / 1000, INT_MAX));
        // SDL_WaitEventTimeout returns 0 for an error as for a timeout; either
        // way the sleep below keeps the loop from spinning.
        if (wholeMilliseconds > 0 && SDL_WaitEventTimeout(&event, wholeMilliseconds))
            return dispatch(event);
        sleepUntil(*deadline);
        return true;
    }

    Form& form_;
    GameWindow& window_;
    TickLog log_;
    bool wholeScreenDue_ = true;
};

// Standard error gets the message first, as the box waits for the user; then
// the engine's own box, else SDL's. Where neither can show, standard error
// says so and why.
void reportError(const std::string& title, const std::string& message, bool canShowOwnBox,
                 const MessageBoxOwner& owner)
{
    std::cerr << message << std::endl;
    std::string ownBoxProblem = "there is no display";
    if (canShowOwnBox) {
        try {
            runMessageBox(title, message, owner);
            return;
        } catch (const std::exception& error) {
            ownBoxProblem = error.what();
        }
    }
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), owner.window) == 0)
        return;
    std::cerr << "(no message box could be shown: " << ownBoxProblem << "; SDL's own box: " << SDL_GetError() << ")"
              << std::endl;
}

// The game's window, when it exists, owns the box and is drawn again from the
// form's screen where the box uncovers it.
MessageBoxOwner ownerOfTheBox(Form* form, GameWindow* window)
{
    if (!form || !window)
        return {};
    return {window->get(), [form, window] {
                try {
                    window->present(form->screen(), form->screen().rect());
                } catch (const std::exception&) {
                    // A window that cannot be drawn stays as it was; the box
                    // still shows the error that matters.
                }
            }};
}

}  // namespace

int runApplication(const ProgramInfo& program,
                   const std::function<std::unique_ptr<forms::Form>(forms::Backend&)>& makeForm)
{
    const std::string& title = program.caption;
    const SdlVideo video;
    if (!video.isReady()) {
        reportError(title, "cannot open the display: " + video.problem(), false, {});
        return 1;
    }

    // Declared in the order they must be made; they go in the reverse order.
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Form> form;
    std::unique_ptr<GameWindow> window;
    try {
        backend = std::make_unique<SdlBackend>(program);
        form = makeForm(*backend);
        if (!form)
            throw Error("the program made no window to show");
        // Load runs before the window exists: an error there ends the program
        // before anything shows.
        form->load();
        window = std::make_unique<GameWindow>(form->window());
        EventLoop(*form, *window).run();
        return 0;
    } catch (const std::exception& error) {
        reportError(title, error.what(), true, ownerOfTheBox(form.get(), window.get()));
    } catch (...) {
        reportError(title, "unknown error", true, ownerOfTheBox(form.get(), window.get()));
    }
    return 1;
}

}  // namespace forms::sdl
