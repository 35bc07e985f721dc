#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/backend.h"
#include "forms/bitmap.h"
#include "forms/compositor.h"
#include "forms/controls.h"
#include "forms/random.h"
#include "forms/timer.h"

namespace forms {

struct WindowSettings {
    std::string caption;
    Size clientSize;
    Point screenPosition;  // of the client area's top left
    Bitmap icon;
};

// Mouse buttons as handlers receive them.
enum MouseButton : int { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };

// The window and its engine: the controls, the timers, and the dispatch of
// events one at a time. The client area is one framebuffer, kept by the
// compositor; what a handler draws lands there at once, and what is covered
// is gone.
class Form : private PaintRequests {
public:
    Form(Backend& backend, WindowSettings settings);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form();

    Backend& backend() const { return backend_; }
    Random& random() { return random_; }
    const WindowSettings& window() const { return settings_; }

    // Creating controls; a null container puts the control on the form itself.
    // Each new control lies over the ones created before it in its container.
    PictureBox& addPictureBox(Control* container, std::string name, Rect bounds, bool visible = true);
    Label& addLabel(Control* container, std::string name, Rect bounds, std::string caption, LabelStyle style,
                    bool visible = true);
    Button& addButton(Control* container, std::string name, Rect bounds, std::string caption, Font font,
                      bool visible = true);
    Timer& addTimer(std::string name);

    // Runs once, after the controls exist and before the window shows.
    std::function<void()> onLoad;
    void load();

    // --- the screen ---
    // Reading the screen first lays it out if it never was, and finishes any
    // move that is still pending.
    const Bitmap& screen() { return compositor_.screen(); }
    // What changed on the screen since the last call, for presenting.
    Rect takeChangedArea() { return compositor_.takeChangedArea(); }
    // The window's client area changed size (the user resized the window).
    // The screen keeps the largest area the window has had, and what is drawn
    // goes on landing there beyond the client area, as under another window:
    // a window made smaller and larger again shows what stood there. Only the
    // pixels that the screen never had are drawn anew, by their owners'
    // chrome and Paint handlers, before this returns.
    void resizeClient(int width, int height);
    // The visible part of the screen, in client pixels.
    Rect clientRect() const { return compositor_.clientRect(); }
    // The screen rectangle of a control's outer box, and of its drawing area.
    Rect screenRect(const Control& control) const { return screenRectOf(control); }
    Rect screenDrawingArea(const Control& control) const { return screenDrawingAreaOf(control); }

    // --- input, in client pixels ---
    // A left press on the control that took the previous left press, within
    // the double-click time and the double-click box of it, is the second
    // click of a double click: a picture surface gets DblClick for it and no
    // MouseDown. Any other press starts a new pair. Push buttons arm on a left
    // press and click on the left release over them; a quick second click is
    // one more click.
    void mouseDown(int x, int y, int button, int shift = 0);
    void mouseUp(int x, int y, int button);
    void mouseMove(int x, int y, int buttons = 0, int shift = 0);
    // The next press starts a new pair, whenever and wherever it comes: for a
    // driver whose clicks stand for a player who waits between them while its
    // clock stands still.
    void startNewClickPair() { lastClick_.reset(); }
    static constexpr std::int64_t kDoubleClickMicroseconds = 500'000;
    // The topmost shown control under a client pixel that takes mouse events,
    // border included: a surface's border stops events but hands them to no
    // handler.
    Control* controlAt(int x, int y) const;

    // --- timers ---
    std::optional<std::int64_t> nextDeadline() const;
    // Ticks every timer that is due, each once, earliest first; timers due at
    // the same moment tick in the order they were created.
    void runDueTimers();

    // --- for drawing operations ---
    // Calls `draw` for each run of screen pixels of `target`'s drawing area,
    // within `area` (drawing coordinates), that is visible: not under another
    // control, and inside the area being repainted during a Paint handler.
    // `draw` gets the drawing coordinates of the run's first pixel, its length
    // and the screen pixels.
    template <class Draw>
    void forEachVisibleRun(const PictureBox& target, const Rect& area, Draw&& draw)
    {
        compositor_.forEachVisibleRun(target, painting_ == &target ? area.intersected(paintArea_) : area, draw);
    }

    // Work left for after the current handler: labels with a new caption and
    // surfaces that asked to be repainted. The engine runs it after each event.
    void runDeferredWork();

private:
    friend class Control;
    friend class Label;
    friend class PictureBox;
    friend class Timer;

    template <class T, class... Args>
    T& adopt(Control* container, Args&&... args);

    Compositor& compositor() { return compositor_; }
    void requestPaint(const PictureBox& surface, const Rect& area) override;
    void captionChanged(Label& label);
    Control* controlAt(const std::vector<Control*>& siblings, int x, int y, Point origin, const Rect& clip) const;
    // The control whose handlers a mouse event at a client pixel reaches:
    // none on the border of a surface.
    Control* receiverAt(int x, int y) const;
    // Whether a press completes a double click, and the pair it leaves.
    bool completesDoubleClick(const Control* target, int x, int y, int button);
    void updatePointer();
    void cursorLoaded(const PictureBox& surface);

    Backend& backend_;
    WindowSettings settings_;
    Random random_;
    std::vector<std::unique_ptr<Control>> controls_;  // id - 1
    std::vector<Control*> topLevel_;
    std::vector<std::unique_ptr<Timer>> timers_;
    Compositor compositor_;

    std::map<const PictureBox*, Rect> pendingPaints_;
    std::vector<Label*> pendingCaptions_;
    const PictureBox* painting_ = nullptr;
    Rect paintArea_;

    Button* pressedButton_ = nullptr;
    struct Click {
        const Control* control;
        Point at;
        std::int64_t time;
    };
    std::optional<Click> lastClick_;  // the first click of a pair that may become a double click
    Control* pointerOver_ = nullptr;
    Point pointer_{-1, -1};
    const CursorPicture* shownCursor_ = nullptr;
    bool cursorReloaded_ = false;
    bool loaded_ = false;
};

}  // namespace forms
