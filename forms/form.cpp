#include "forms/form.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace forms {

namespace {

constexpr std::uint16_t kNoOwner = 0xFFFF;  // a pixel that had no owner before the window grew

constexpr int to_infinity() { return std::numeric_limits<int>::max(); }

// Clears a flag when the scope ends, also through an exception.
class PaintScope {
public:
    PaintScope(const PictureBox*& slot, const PictureBox* value) : slot_(slot) { slot_ = value; }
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
    if (milliseconds == interval_)
        return;
    interval_ = milliseconds;
    if (milliseconds != 0)
        deadline_ = form_.backend().now() + std::int64_t(milliseconds) * 1000;
}

// --- Form ---

Form::Form(Backend& backend, WindowSettings settings)
    : backend_(backend), settings_(std::move(settings)),
      screen_(settings_.clientSize.width, settings_.clientSize.height, defaults::kFace)
{
    rebuildOwners();
    changed_ = screen_.rect();
}

Form::~Form() = default;

template <class T, class... Args>
T& Form::adopt(Control* container, Args&&... args)
{
    if (controls_.size() >= kNoOwner - 1)
        throw std::length_error("too many controls");
    auto control = std::make_unique<T>(*this, container, std::forward<Args>(args)...);
    T& added = *control;
    added.id_ = std::uint16_t(controls_.size() + 1);
    controls_.push_back(std::move(control));
    (container ? container->children_ : topLevel_).push_back(&added);
    if (added.isVisible())
        layoutChanged(screenRect(added), nullptr, 0, 0, nullptr);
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
    loaded_ = true;
    if (onLoad)
        onLoad();
    runDeferredWork();
}

Rect Form::takeChangedArea()
{
    ensureLaidOut();
    finishPendingMove();
    const Rect area = changed_.intersected(screen_.rect());
    changed_ = {};
    return area;
}

Rect Form::screenRect(const Control& control) const
{
    Rect r = control.bounds();
    for (const Control* c = control.container(); c; c = c->container())
        r = r.translated(c->left() + c->border(), c->top() + c->border());
    return r;
}

Rect Form::screenDrawingArea(const Control& control) const
{
    const Rect r = screenRect(control);
    const int b = control.border();
    return {r.x + b, r.y + b, r.width - 2 * b, r.height - 2 * b};
}

bool Form::isInside(const Control& control, const Control& ancestor) const
{
    for (const Control* c = &control; c; c = c->container())
        if (c == &ancestor)
            return true;
    return false;
}

// --- layout ---

namespace {

// Calls `segment(start, end, ownerA, ownerB)` for each stretch of [from, to)
// over which both rows keep one owner. Row b is read shifted right by `shift`;
// where it has no run, or is missing, its owner is kNoOwner.
template <class Row, class F>
void sweep(const Row& a, const Row* b, int shift, int from, int to, F&& segment)
{
    auto ownerAt = [](const Row* row, int offset, int x, std::size_t& i, int& boundary) -> std::uint16_t {
        if (!row || row->empty()) {
            boundary = to_infinity();
            return kNoOwner;
        }
        const int first = (*row)[0].start + offset, last = row->back().end + offset;
        if (x < first) {
            boundary = first;
            return kNoOwner;
        }
        if (x >= last) {
            boundary = to_infinity();
            return kNoOwner;
        }
        while ((*row)[i].end + offset <= x)
            ++i;
        boundary = (*row)[i].end + offset;
        return (*row)[i].owner;
    };
    std::size_t ia = 0, ib = 0;
    for (int x = from; x < to;) {
        int endA = 0, endB = 0;
        const std::uint16_t ownerA = ownerAt(&a, 0, x, ia, endA);
        const std::uint16_t ownerB = ownerAt(b, shift, x, ib, endB);
        const int end = std::min({endA, endB, to});
        segment(x, end, ownerA, ownerB);
        x = end;
    }
}

}  // namespace

void Form::claimRun(OwnerRow& row, int start, int end, std::uint16_t owner)
{
    scratchRow_.clear();
    auto append = [this](OwnerRun run) {
        if (!scratchRow_.empty() && scratchRow_.back().owner == run.owner && scratchRow_.back().end == run.start)
            scratchRow_.back().end = run.end;
        else
            scratchRow_.push_back(run);
    };
    bool placed = false;
    for (const OwnerRun& run : row) {
        if (run.end <= start) {
            append(run);
            continue;
        }
        if (run.start < start)
            append({run.start, start, run.owner});
        if (!placed) {
            append({start, end, owner});
            placed = true;
        }
        if (run.end > end)
            append({std::max(run.start, end), run.end, run.owner});
    }
    row.swap(scratchRow_);
}

void Form::claimPixels(const Control& control, Rect clip, Point origin)
{
    if (!control.isVisible())
        return;
    const Rect outer = control.bounds().translated(origin.x, origin.y);
    const Rect visible = outer.intersected(clip);
    if (visible.isEmpty())
        return;
    for (int y = visible.y; y < visible.bottom(); ++y)
        claimRun(rows_[std::size_t(y)], visible.x, visible.right(), control.id_);
    const int b = control.border();
    const Rect inner{outer.x + b, outer.y + b, outer.width - 2 * b, outer.height - 2 * b};
    const Rect childClip = visible.intersected(inner);
    for (const Control* child : control.children())
        claimPixels(*child, childClip, {inner.x, inner.y});
}

void Form::rebuildOwners()
{
    const int w = screen_.width();
    rows_.resize(std::size_t(screen_.height()));
    for (OwnerRow& row : rows_) {
        row.clear();
        if (w > 0)
            row.push_back({0, w, 0});
    }
    for (const Control* control : topLevel_)
        claimPixels(*control, screen_.rect(), {0, 0});
}

void Form::moveControl(Control& control, int left, int top)
{
    const int dx = left - control.left(), dy = top - control.top();
    if (pendingMove_ && !canJoinPendingMove(control, dx, dy))
        finishPendingMove();
    const Rect before = screenRect(control);
    control.bounds_.x = left;
    control.bounds_.y = top;
    if (!control.isVisible() || !laidOut_)
        return;
    if (pendingMove_) {
        pendingMove_->dx += dx;
        pendingMove_->dy += dy;
    } else {
        pendingMove_ = PendingMove{&control, before, dx, dy};
    }
}

bool Form::canJoinPendingMove(const Control& control, int dx, int dy) const
{
    // Two moves give the screen one move would give when they go along
    // different axes and nothing but the window's edges can hide the control
    // on the way: whatever is hidden halfway is then hidden at the end too.
    const PendingMove& pending = *pendingMove_;
    if (pending.control != &control || control.container() || (dx != 0 && pending.dx != 0) ||
        (dy != 0 && pending.dy != 0))
        return false;
    const Rect swept = pending.before.united(screenRect(control).translated(dx, dy));
    const auto self = std::find(topLevel_.begin(), topLevel_.end(), &control);
    for (auto above = self + 1; above < topLevel_.end(); ++above)
        if ((*above)->isVisible() && !screenRect(**above).intersected(swept).isEmpty())
            return false;
    return true;
}

void Form::finishPendingMove()
{
    if (!pendingMove_)
        return;
    const PendingMove move = *pendingMove_;
    pendingMove_.reset();
    layoutChanged(move.before.united(screenRect(*move.control)), move.control, move.dx, move.dy, nullptr);
}

const Bitmap& Form::screen() const
{
    // Laying out and finishing a pending move change nothing that the form
    // shows as its state, only bring the screen up to date.
    const_cast<Form*>(this)->ensureLaidOut();
    const_cast<Form*>(this)->finishPendingMove();
    return screen_;
}

void Form::ensureLaidOut()
{
    if (laidOut_)
        return;
    laidOut_ = true;
    layoutChanged(screen_.rect(), nullptr, 0, 0, nullptr);
}

void Form::layoutChanged(const Rect& affected, const Control* moved, int dx, int dy, const Control* resized)
{
    if (!laidOut_)
        return;
    if (!moved)
        finishPendingMove();
    std::swap(rows_, oldRows_);
    rebuildOwners();

    std::vector<char> carried(controls_.size() + 1, 0);
    if (moved)
        for (const auto& control : controls_)
            carried[control->id_] = isInside(*control, *moved);
    const std::uint16_t resizedId = resized ? resized->id_ : kNoOwner;

    // Pixels carried along are copied within the screen itself, in an order
    // that reads every source before anything is written over it: rows away
    // from the direction of the move, and within a row, runs the same way.
    const int h = screen_.height();
    const Rect area = affected.intersected(screen_.rect());
    for (int k = 0; k < area.height; ++k) {
        const int y = dy > 0 ? area.bottom() - 1 - k : area.y + k;
        const int sourceY = y - dy;
        const OwnerRow* source = moved && sourceY >= 0 && sourceY < h ? &oldRows_[std::size_t(sourceY)] : nullptr;
        const OwnerRow& now = rows_[std::size_t(y)];
        actions_.clear();
        sweep(now, &oldRows_[std::size_t(y)], 0, area.x, area.right(),
              [&](int start, int end, std::uint16_t owner, std::uint16_t before) {
                  if (moved && carried[owner]) {
                      sweep(now, source, dx, start, end,
                            [&](int s, int e, std::uint16_t, std::uint16_t from) {
                                actions_.push_back({s, e, owner, from == owner});
                            });
                  } else if (owner != before || owner == resizedId) {
                      actions_.push_back({start, end, owner, false});
                  }
              });
        if (dy == 0 && dx > 0)
            std::reverse(actions_.begin(), actions_.end());
        for (const RowAction& action : actions_) {
            if (action.carried)
                std::memmove(screen_.row(y) + action.start, screen_.row(sourceY) + action.start - dx,
                             std::size_t(action.end - action.start) * sizeof(Pixel));
            else
                drawChromeRun(action.owner, action.start, y, action.end - action.start);
        }
    }
    markChanged(area);
}

void Form::drawChromeRun(std::uint16_t owner, int x, int y, int count)
{
    Pixel* pixels = screen_.row(y) + x;
    if (owner == 0) {
        std::fill_n(pixels, count, defaults::kFace);
        return;
    }
    const Control& control = *controls_[owner - 1];
    const Rect outer = screenRect(control);
    control.chromeRow(y - outer.y, x - outer.x, count, pixels);
    if (const auto* surface = dynamic_cast<const PictureBox*>(&control)) {
        const Rect drawing = screenDrawingArea(control);
        const Rect exposed = Rect{x, y, count, 1}.intersected(drawing);
        if (!exposed.isEmpty())
            queuePaint(*surface, exposed.translated(-drawing.x, -drawing.y));
    }
}

void Form::drawChrome(const Control& control)
{
    if (!laidOut_)
        return;
    finishPendingMove();
    const Rect outer = screenRect(control);
    const Rect area = outer.intersected(screen_.rect());
    for (int y = area.y; y < area.bottom(); ++y)
        for (const OwnerRun& run : rows_[std::size_t(y)])
            if (run.owner == control.id_)
                control.chromeRow(y - outer.y, run.start - outer.x, run.end - run.start, screen_.row(y) + run.start);
    markChanged(area);
}

void Form::resizeClient(int width, int height)
{
    finishPendingMove();
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == settings_.clientSize.width && height == settings_.clientSize.height)
        return;
    settings_.clientSize = {width, height};
    const int keptWidth = std::max(width, screen_.width()), keptHeight = std::max(height, screen_.height());
    if (keptWidth != screen_.width() || keptHeight != screen_.height()) {
        Bitmap grown(keptWidth, keptHeight, defaults::kFace);
        grown.copyFrom(screen_, screen_.rect(), 0, 0);
        // The pixels the screen never had belong to nobody before the new
        // layout, so every one of them is drawn anew.
        rows_.resize(std::size_t(keptHeight));
        for (OwnerRow& row : rows_) {
            const int covered = row.empty() ? 0 : row.back().end;
            if (covered < keptWidth)
                row.push_back({covered, keptWidth, kNoOwner});
        }
        screen_ = std::move(grown);
        layoutChanged(screen_.rect(), nullptr, 0, 0, nullptr);
    }
    markChanged(clientRect());
    // A window not yet laid out paints everything when it first is.
    if (laidOut_)
        runDeferredWork();
}

// --- drawing ---

void Form::forEachVisibleRun(const PictureBox& target, const Rect& area,
                             const std::function<void(int x, int y, int count, Pixel* pixels)>& draw)
{
    ensureLaidOut();
    finishPendingMove();
    const Rect drawing = screenDrawingArea(target);
    Rect wanted = area.translated(drawing.x, drawing.y).intersected(drawing).intersected(screen_.rect());
    if (painting_ == &target)
        wanted = wanted.intersected(paintArea_.translated(drawing.x, drawing.y));
    if (wanted.isEmpty())
        return;
    for (int y = wanted.y; y < wanted.bottom(); ++y) {
        for (const OwnerRun& run : rows_[std::size_t(y)]) {
            if (run.owner != target.id_)
                continue;
            const int start = std::max(run.start, wanted.x), end = std::min(run.end, wanted.right());
            if (start < end)
                draw(start - drawing.x, y - drawing.y, end - start, screen_.row(y) + start);
        }
    }
    markChanged(wanted);
}

// --- deferred work ---

void Form::queuePaint(const PictureBox& surface, const Rect& area)
{
    Rect& pending = pendingPaints_[&surface];
    pending = pending.united(area);
}

void Form::captionChanged(Label& label)
{
    if (std::find(pendingCaptions_.begin(), pendingCaptions_.end(), &label) == pendingCaptions_.end())
        pendingCaptions_.push_back(&label);
}

void Form::runDeferredWork()
{
    ensureLaidOut();
    finishPendingMove();
    // A Paint handler may show or move a control and so ask for more; the
    // loop ends once nothing is left.
    while (!pendingCaptions_.empty() || !pendingPaints_.empty()) {
        std::vector<Label*> captions;
        captions.swap(pendingCaptions_);
        for (Label* label : captions)
            label->refresh();

        std::vector<std::pair<const PictureBox*, Rect>> paints(pendingPaints_.begin(), pendingPaints_.end());
        pendingPaints_.clear();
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
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
        Control* control = *it;
        if (!control->isVisible())
            continue;
        const Rect outer = control->bounds().translated(origin.x, origin.y);
        if (!outer.contains(x, y) || !clip.contains(x, y))
            continue;
        const int b = control->border();
        const Rect inner{outer.x + b, outer.y + b, outer.width - 2 * b, outer.height - 2 * b};
        if (Control* child = controlAt(control->children(), x, y, {inner.x, inner.y}, clip.intersected(inner)))
            return child;
        if (!control->letsMouseThrough())
            return control;
    }
    return nullptr;
}

Control* Form::controlAt(int x, int y) const { return controlAt(topLevel_, x, y, {0, 0}, clientRect()); }

Control* Form::receiverAt(int x, int y) const
{
    Control* control = controlAt(x, y);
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
    const bool second = button == kLeftButton && lastClick_ && lastClick_->control == target &&
                        x >= lastClick_->at.x - kHalfBox && x < lastClick_->at.x + kHalfBox &&
                        y >= lastClick_->at.y - kHalfBox && y < lastClick_->at.y + kHalfBox &&
                        now - lastClick_->time <= kDoubleClickMicroseconds;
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
    const bool doubleClick = completesDoubleClick(target, x, y, button);
    if (auto* pressed = dynamic_cast<Button*>(target)) {
        if (button == kLeftButton)
            pressedButton_ = pressed;
    } else if (auto* surface = dynamic_cast<PictureBox*>(target)) {
        const Rect drawing = screenDrawingArea(*surface);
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
        Button* pressed = std::exchange(pressedButton_, nullptr);
        if (pressed && receiverAt(x, y) == pressed && pressed->onClick)
            pressed->onClick();
    }
    runDeferredWork();
}

void Form::mouseMove(int x, int y, int buttons, int shift)
{
    pointer_ = {x, y};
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
    const std::int64_t now = backend_.now();
    for (;;) {
        Timer* due = nullptr;
        for (const auto& timer : timers_)
            if (timer->isRunning() && timer->deadline_ <= now && (!due || timer->deadline_ < due->deadline_))
                due = timer.get();
        if (!due)
            return;
        const std::int64_t deadline = due->deadline_;
        // Schedule the next tick first, so that a handler that sets the same
        // interval again keeps it; a handler that sets a new one replaces it.
        const std::int64_t period = std::int64_t(due->interval_) * 1000;
        due->deadline_ = deadline + period <= now ? now + period : deadline + period;
        if (due->onTimer)
            due->onTimer();
        runDeferredWork();
    }
}

}  // namespace forms
