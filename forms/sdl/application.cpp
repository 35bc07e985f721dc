#include "forms/sdl/application.h"

#include <malloc.h>

#include <exception>
#include <iostream>
#include <string>

#include <SDL.h>
#include <X11/Xlib.h>

#include "forms/error.h"
#include "forms/event_loop.h"
#include "forms/sdl/game_window.h"
#include "forms/sdl/message_box.h"
#include "forms/sdl/sdl_backend.h"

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
    // Pictures and the screen take a megabyte or more each. Once one such
    // block is freed, glibc would raise its threshold for blocks of their own
    // mapping above that size and serve the next pictures from the heap, where
    // what a slide change frees stays with the program; a fixed threshold
    // gives each picture its own mapping, handed back when it goes.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    const std::string& title = program.caption;
    const SdlVideo video;
    if (!video.isReady()) {
        reportError(title, "cannot open the display: " + video.problem(), false, {});
        return 1;
    }

    // Declared in the order they must be made; they go in the reverse order.
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Form> form;
    const auto window = [&backend] { return backend ? backend->window() : nullptr; };
    try {
        backend = std::make_unique<SdlBackend>(program);
        form = makeForm(*backend);
        if (!form)
            throw Error("the program made no window to show");
        // Load runs before the window exists: an error there ends the program
        // before anything shows.
        form->load();
        EventLoop(*form, *backend).run();
        return 0;
    } catch (const std::exception& error) {
        reportError(title, error.what(), true, ownerOfTheBox(form.get(), window()));
    } catch (...) {
        reportError(title, "unknown error", true, ownerOfTheBox(form.get(), window()));
    }
    return 1;
}

}  // namespace forms::sdl
