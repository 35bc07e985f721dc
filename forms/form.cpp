/*
 * Owns the controls and timers, finds the control that a mouse event belongs to and runs the
 * handlers. Handlers do not repaint surfaces or captions directly: requestPaint and captionChanged
 * collect the work, and runDeferredWork does it after the handler has returned. The input methods
 * and the timer loop therefore each end a handler's turn with runDeferredWork. Times are in
 * microseconds of the backend's clock, while timer intervals are given in milliseconds.
 */
#include "forms/form.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace forms {

namespace {

// Clears a flag when the scope ends, also through an exception.
class PaintScope {
public:
    PaintScope(const PictureBox*& slot, const PictureBox* value) : slot_(slot) { slot_ = value; }
    // The slot goes back to null, not to an earlier value, so scopes on one slot may follow each
    // other but not nest.
    ~PaintScope() { slot_ = nullptr; }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

private:
    const PictureBox*& slot_;
};

}  // namespace

// --- Timer ---

void Timer::setInterval(int milliseconds)
{
    if (milliseconds < 0)
        throw std::invalid_argument("timer " + name_ + ": an interval cannot be negative");
    // Setting the same interval again does not restart the wait; the present deadline stands.
    if (milliseconds == interval_)
        return;
    interval_ = milliseconds;
    // An interval of 250 puts the deadline 250000 microseconds from now. With 0 the old deadline
    // stays behind, so readers must check isRunning before they use it.
    if (milliseconds != 0)
        deadline_ = form_.backend().now() + std::int64_t(milliseconds) * 1000;
}

// --- Form ---

Form::Form(Backend& backend, WindowSettings settings)
    : backend_(backend), settings_(std::move(settings)),
      compositor_(controls_, topLevel_, *this, settings_.clientSize)
{
}

Form::~Form() = default;

template <class T, class... Args>
T& Form::adopt(Control* container, Args&&... args)
{
    if (controls_.size() >= Compositor::kMostControls)
        throw std::length_error("too many controls");
    auto control = std::make_unique<T>(*this, container, std::forward<Args>(args)...);
    T& added = *control;
    // Ids start at 1 and follow the order of creation. A container exists before its children, so
    // its id is the lower one.
    added.id_ = std::uint16_t(controls_.size() + 1);
    // The control lives on the heap, so the reference returned here and the pointers in the child
    // lists stay valid while controls_ grows.
    controls_.push_back(std::move(control));
    compositor_.addControl(added, container ? container->children_ : topLevel_);
    return added;
}

PictureBox& Form::addPictureBox(Control* container, std::string name, Rect bounds, bool visible)
{
    return adopt<PictureBox>(container, std::move(name), bounds, visible);
}

Label& Form::addLabel(Control* container, std::string name, Rect bounds, std::string caption, LabelStyle style,
                      bool visible)
{
    return adopt<Label>(container, std::move(name), bounds, visible, std::move(caption), std::move(style));
}

Button& Form::addButton(Control* container, std::string name, Rect bounds, std::string caption, Font font,
                        bool visible)
{
    return adopt<Button>(container, std::move(name), bounds, visible, std::move(caption), std::move(font));
}

Timer& Form::addTimer(std::string name)
{
    timers_.push_back(std::unique_ptr<Timer>(new Timer(*this, std::move(name))));
    return *timers_.back();
}

void Form::load()
{
    if (loaded_)
        return;
    // Set before the handler runs, so a call to load from within onLoad returns at once instead of
    // running it again.
    loaded_ = true;
    if (onLoad)
        onLoad();
    runDeferredWork();
}

void Form::resizeClient(int width, int height)
{
    if (!compositor_.resizeClient({width, height}))
        return;
    settings_.clientSize = compositor_.clientSize();
    // A window not yet laid out paints everything when it first is.
    if (compositor_.isLaidOut())
        runDeferredWork();
}

// --- drawing ---

// --- deferred work ---

void Form::requestPaint(const PictureBox& surface, const Rect& area)
{
    // One rectangle is kept for each surface, so several requests before the next pass lead to a
    // single onPaint call over their united area.
    Rect& pending = pendingPaints_[&surface];
    pending = pending.united(area);
}

void Form::captionChanged(Label& label)
{
    // A label is listed once however often its caption changes; the refresh then draws just the
    // latest one.
    if (std::find(pendingCaptions_.begin(), pendingCaptions_.end(), &label) == pendingCaptions_.end())
        pendingCaptions_.push_back(&label);
}

void Form::runDeferredWork()
{
    compositor_.settle();
    // A Paint handler may show or move a control and so ask for more; the
    // loop ends once nothing is left.
    while (!pendingCaptions_.empty() || !pendingPaints_.empty()) {
        std::vector<Label*> captions;
        // The lists are emptied before anything runs, so requests made by a handler go into the
        // next pass and do not disturb the list being walked.
        captions.swap(pendingCaptions_);
        for (Label* label : captions)
            label->refresh();

        std::vector<std::pair<const PictureBox*, Rect>> paints(pendingPaints_.begin(), pendingPaints_.end());
        pendingPaints_.clear();
        // Sorting by id makes the order of the handlers follow creation, containers before their
        // children, rather than depend on addresses.
        std::sort(paints.begin(), paints.end(), [](const auto& a, const auto& b) { return a.first->id_ < b.first->id_; });
        for (const auto& [surface, area] : paints) {
            if (!surface->onPaint)
                continue;
            PaintScope scope(painting_, surface);
            paintArea_ = area;
            surface->onPaint();
        }
    }
}

// --- input ---

Control* Form::controlAt(const std::vector<Control*>& siblings, int x, int y, Point origin, const Rect& clip) const
{
    // Later siblings lie on top, so the search runs from the back of the list and the first hit
    // wins.
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
        Control* control = *it;
        if (!control->isVisible())
            continue;
        const Rect outer = control->bounds().translated(origin.x, origin.y);
        if (!outer.contains(x, y) || !clip.contains(x, y))
            continue;
        const int b = control->border();
        // Children are placed in the drawing area: a control at (10, 20) with a border of 2 gives
        // them the origin (12, 22). The narrowed clip keeps a child that reaches beyond its
        // container from being hit there.
        const Rect inner{outer.x + b, outer.y + b, outer.width - 2 * b, outer.height - 2 * b};
        if (Control* child = controlAt(control->children(), x, y, {inner.x, inner.y}, clip.intersected(inner)))
            return child;
        // A label lets the search go on to the siblings below it, and if none of them is hit, the
        // container itself is the answer.
        if (!control->letsMouseThrough())
            return control;
    }
    return nullptr;
}

Control* Form::controlAt(int x, int y) const { return controlAt(topLevel_, x, y, {0, 0}, clientRect()); }

Control* Form::receiverAt(int x, int y) const
{
    Control* control = controlAt(x, y);
    // A press on a border reaches nobody; it does not fall through to the controls underneath.
    if (control && !screenDrawingArea(*control).contains(x, y))
        return nullptr;
    return control;
}

bool Form::completesDoubleClick(const Control* target, int x, int y, int button)
{
    // The double-click box is 4x4 pixels centred on the first click, as the
    // platform the game was made for has it: two pixels to the left and up,
    // one to the right and down.
    constexpr int kHalfBox = 2;
    const std::int64_t now = backend_.now();
    // After a first click at x = 100, a second one counts from 98 to 101.
    const bool second = button == kLeftButton && lastClick_ && lastClick_->control == target &&
                        x >= lastClick_->at.x - kHalfBox && x < lastClick_->at.x + kHalfBox &&
                        y >= lastClick_->at.y - kHalfBox && y < lastClick_->at.y + kHalfBox &&
                        now - lastClick_->time <= kDoubleClickMicroseconds;
    // A completed pair is forgotten, so a third quick click starts a new pair. A press of another
    // button also breaks the pair.
    if (second || button != kLeftButton)
        lastClick_.reset();
    else
        lastClick_ = Click{target, {x, y}, now};
    return second;
}

void Form::mouseDown(int x, int y, int button, int shift)
{
    pointer_ = {x, y};
    Control* target = receiverAt(x, y);
    // Called for every press, whatever the target, so that a click elsewhere in between replaces
    // the remembered one.
    const bool doubleClick = completesDoubleClick(target, x, y, button);
    if (auto* pressed = dynamic_cast<Button*>(target)) {
        // The double click is ignored for buttons, so two quick clicks run onClick twice.
        if (button == kLeftButton)
            pressedButton_ = pressed;
    } else if (auto* surface = dynamic_cast<PictureBox*>(target)) {
        const Rect drawing = screenDrawingArea(*surface);
        // The second press of a pair never reaches onMouseDown, even when the surface has no
        // onDblClick handler.
        if (doubleClick) {
            if (surface->onDblClick)
                surface->onDblClick();
        } else if (surface->onMouseDown) {
            surface->onMouseDown(button, shift, float(x - drawing.x), float(y - drawing.y));
        }
    }
    runDeferredWork();
}

void Form::mouseUp(int x, int y, int button)
{
    pointer_ = {x, y};
    if (button == kLeftButton) {
        // The pressed button is forgotten before its handler runs, and also when the mouse is
        // released elsewhere, which cancels the click.
        Button* pressed = std::exchange(pressedButton_, nullptr);
        if (pressed && receiverAt(x, y) == pressed && pressed->onClick)
            pressed->onClick();
    }
    runDeferredWork();
}

void Form::mouseMove(int x, int y, int buttons, int shift)
{
    pointer_ = {x, y};
    // Stored before the handler runs, because cursorLoaded compares against it if the handler
    // loads a cursor.
    pointerOver_ = receiverAt(x, y);
    if (auto* surface = dynamic_cast<PictureBox*>(pointerOver_); surface && surface->onMouseMove) {
        const Rect drawing = screenDrawingArea(*surface);
        surface->onMouseMove(buttons, shift, float(x - drawing.x), float(y - drawing.y));
    }
    updatePointer();
    runDeferredWork();
}

void Form::updatePointer()
{
    const auto* surface = dynamic_cast<const PictureBox*>(pointerOver_);
    const CursorPicture* wanted = surface ? surface->cursor() : nullptr;
    // A surface that loads a new cursor file keeps it in the same place, so a
    // reload must be handed over even when the pointer stays on the surface.
    if (wanted == shownCursor_ && !cursorReloaded_)
        return;
    backend_.showCursor(wanted);
    shownCursor_ = wanted;
    cursorReloaded_ = false;
}

void Form::cursorLoaded(const PictureBox& surface)
{
    // For a surface the pointer is not over, nothing is due yet; the move onto it brings a
    // different cursor and updatePointer shows that.
    if (pointerOver_ != &surface)
        return;
    cursorReloaded_ = true;
    updatePointer();
}

// --- timers ---

std::optional<std::int64_t> Form::nextDeadline() const
{
    std::optional<std::int64_t> next;
    for (const auto& timer : timers_)
        if (timer->isRunning() && (!next || timer->deadline_ < *next))
            next = timer->deadline_;
    return next;
}

void Form::runDueTimers()
{
    // The time is read once for the whole call. Each tick moves its timer's deadline beyond this
    // moment, so the loop ends even if the handlers are slow.
    const std::int64_t now = backend_.now();
    for (;;) {
        Timer* due = nullptr;
        // The earliest deadline goes first; with equal deadlines the timer added first wins.
        for (const auto& timer : timers_)
            if (timer->isRunning() && timer->deadline_ <= now && (!due || timer->deadline_ < due->deadline_))
                due = timer.get();
        if (!due)
            return;
        const std::int64_t deadline = due->deadline_;
        // Schedule the next tick first, so that a handler that sets the same
        // interval again keeps it; a handler that sets a new one replaces it.
        const std::int64_t period = std::int64_t(due->interval_) * 1000;
        // A tick that is a little late keeps the rhythm: with a period of 100000 and a deadline of
        // 500000, a tick at 530000 is followed by one at 600000. At 650000 that time has passed
        // too, so the next is 750000 and the missed tick is dropped.
        due->deadline_ = deadline + period <= now ? now + period : deadline + period;
        if (due->onTimer)
            due->onTimer();
        // Done after each tick, so the next timer's handler finds the captions and paints of this
        // one finished.
        runDeferredWork();
    }
}

}  // namespace forms
