#include "forms/compositor.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace forms {

namespace {

constexpr std::uint16_t kNoOwner = 0xFFFF;  // a pixel that had no owner before the window grew

constexpr int to_infinity() { return std::numeric_limits<int>::max(); }

bool isInside(const Control& control, const Control& ancestor)
{
    for (const Control* c = &control; c; c = c->container())
        if (c == &ancestor)
            return true;
    return false;
}

// Reads the owners of a row from left to right, the row shifted right by
// `shift`; where it has no run, or is missing, the owner is kNoOwner.
template <class Row>
class OwnerCursor {
public:
    OwnerCursor(const Row* row, int shift) : row_(row), shift_(shift) {}

    // The owner at column x, which never goes back, and where its stretch ends.
    std::uint16_t ownerAt(int x, int& end)
    {
        if (!row_ || row_->empty()) {
            end = to_infinity();
            return kNoOwner;
        }
        const int first = (*row_)[0].start + shift_, last = row_->back().end + shift_;
        if (x < first) {
            end = first;
            return kNoOwner;
        }
        if (x >= last) {
            end = to_infinity();
            return kNoOwner;
        }
        while ((*row_)[i_].end + shift_ <= x)
            ++i_;
        end = (*row_)[i_].end + shift_;
        return (*row_)[i_].owner;
    }

private:
    const Row* row_;
    int shift_;
    std::size_t i_ = 0;
};

// Calls `stretch(start, end, ownerA, ownerB)` for each stretch of [from, to)
// over which both rows keep one owner; row b is read shifted right by `shift`.
template <class Row, class F>
void sweep(const Row& a, const Row* b, int shift, int from, int to, F&& stretch)
{
    OwnerCursor<Row> cursorA(&a, 0), cursorB(b, shift);
    for (int x = from; x < to;) {
        int endA = 0, endB = 0;
        const std::uint16_t ownerA = cursorA.ownerAt(x, endA);
        const std::uint16_t ownerB = cursorB.ownerAt(x, endB);
        const int end = std::min({endA, endB, to});
        stretch(x, end, ownerA, ownerB);
        x = end;
    }
}

}  // namespace

Rect screenRectOf(const Control& control)
{
    Rect r = control.bounds();
    for (const Control* c = control.container(); c; c = c->container())
        r = r.translated(c->left() + c->border(), c->top() + c->border());
    return r;
}

Rect screenDrawingAreaOf(const Control& control)
{
    const Rect r = screenRectOf(control);
    const int b = control.border();
    return {r.x + b, r.y + b, r.width - 2 * b, r.height - 2 * b};
}

Compositor::Compositor(const std::vector<std::unique_ptr<Control>>& controls, const std::vector<Control*>& topLevel,
                       PaintRequests& paints, Size clientSize)
    : controls_(controls), topLevel_(topLevel), paints_(paints), clientSize_(clientSize),
      screen_(clientSize.width, clientSize.height, defaults::kFace)
{
    rebuildOwners();
    changed_ = screen_.rect();
}

// --- reading the screen ---

const Bitmap& Compositor::screen()
{
    settle();
    return screen_;
}

Rect Compositor::takeChangedArea()
{
    settle();
    const Rect area = changed_.intersected(screen_.rect());
    changed_ = {};
    return area;
}

void Compositor::settle()
{
    layOutOnFirstNeed();
    settlePendingMove();
}

void Compositor::layOutOnFirstNeed()
{
    if (laidOut_)
        return;
    laidOut_ = true;
    redrawWhereOwnersChanged(screen_.rect());
}

// --- the window's size ---

bool Compositor::resizeClient(Size size)
{
    settlePendingMove();
    size = {std::max(0, size.width), std::max(0, size.height)};
    if (size.width == clientSize_.width && size.height == clientSize_.height)
        return false;
    clientSize_ = size;
    const int keptWidth = std::max(size.width, screen_.width()), keptHeight = std::max(size.height, screen_.height());
    if (keptWidth != screen_.width() || keptHeight != screen_.height())
        growScreen(keptWidth, keptHeight);
    markChanged(clientRect());
    return true;
}

void Compositor::growScreen(int width, int height)
{
    Bitmap grown(width, height, defaults::kFace);
    grown.copyFrom(screen_, screen_.rect(), 0, 0);
    // The pixels the screen never had belong to nobody before the new
    // layout, so every one of them is drawn anew.
    rows_.resize(std::size_t(height));
    for (OwnerRow& row : rows_) {
        const int covered = row.empty() ? 0 : row.back().end;
        if (covered < width)
            row.push_back({covered, width, kNoOwner});
    }
    screen_ = std::move(grown);
    redrawWhereOwnersChanged(screen_.rect());
}

// --- changes to the controls ---

void Compositor::addControl(Control& control, std::vector<Control*>& siblings)
{
    if (!control.isVisible()) {
        siblings.push_back(&control);
        return;
    }
    // A pending move is carried out over the screen as it stood, without the
    // newcomer, whose pixels then all change hands and are drawn.
    settlePendingMove();
    siblings.push_back(&control);
    redrawWhereOwnersChanged(screenRectOf(control));
}

void Compositor::moveControl(Control& control, int left, int top)
{
    const int dx = left - control.left(), dy = top - control.top();
    if (pendingMove_ && !canJoinPendingMove(control, dx, dy))
        settlePendingMove();
    const Rect before = screenRectOf(control);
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

bool Compositor::canJoinPendingMove(const Control& control, int dx, int dy) const
{
    // Two moves give the screen one move would give when they go along
    // different axes and nothing but the window's edges can hide the control
    // on the way: whatever is hidden halfway is then hidden at the end too.
    const PendingMove& pending = *pendingMove_;
    if (pending.control != &control || control.container() || (dx != 0 && pending.dx != 0) ||
        (dy != 0 && pending.dy != 0))
        return false;
    const Rect swept = pending.before.united(screenRectOf(control).translated(dx, dy));
    const auto self = std::find(topLevel_.begin(), topLevel_.end(), &control);
    for (auto above = self + 1; above < topLevel_.end(); ++above)
        if ((*above)->isVisible() && !screenRectOf(**above).intersected(swept).isEmpty())
            return false;
    return true;
}

void Compositor::settlePendingMove()
{
    if (!pendingMove_)
        return;
    const PendingMove move = *pendingMove_;
    pendingMove_.reset();
    carryMove(move);
}

void Compositor::resizeControl(Control& control, int width, int height)
{
    settlePendingMove();
    const Rect before = screenRectOf(control);
    control.bounds_.width = width;
    control.bounds_.height = height;
    control.sizeChanged();
    if (control.isVisible())
        redrawResized(control, before.united(screenRectOf(control)));
}

void Compositor::setControlVisible(Control& control, bool visible)
{
    settlePendingMove();
    control.visible_ = visible;
    redrawWhereOwnersChanged(screenRectOf(control));
}

void Compositor::redrawChrome(const Control& control)
{
    if (!laidOut_)
        return;
    settlePendingMove();
    const Rect outer = screenRectOf(control);
    const Rect area = outer.intersected(screen_.rect());
    for (int y = area.y; y < area.bottom(); ++y)
        for (const OwnerRun& run : rows_[std::size_t(y)])
            if (run.owner == control.id_)
                control.chromeRow(y - outer.y, run.start - outer.x, run.end - run.start, screen_.row(y) + run.start);
    markChanged(area);
}

// --- laying out anew ---

void Compositor::redrawWhereOwnersChanged(const Rect& affected)
{
    if (!laidOut_)
        return;
    markCarried(nullptr);
    relayOut(affected, {0, 0}, kNoOwner);
}

void Compositor::redrawResized(const Control& control, const Rect& affected)
{
    if (!laidOut_)
        return;
    markCarried(nullptr);
    relayOut(affected, {0, 0}, control.id_);
}

void Compositor::carryMove(const PendingMove& move)
{
    markCarried(move.control);
    relayOut(move.before.united(screenRectOf(*move.control)), {move.dx, move.dy}, kNoOwner);
}

void Compositor::markCarried(const Control* moved)
{
    carried_.assign(controls_.size() + 1, 0);
    if (moved)
        for (const auto& control : controls_)
            carried_[control->id_] = isInside(*control, *moved);
}

void Compositor::relayOut(const Rect& affected, Point shift, std::uint16_t redrawnWhole)
{
    std::swap(rows_, oldRows_);
    rebuildOwners();
    // Pixels carried along are copied within the screen itself, in an order
    // that reads every source before anything is written over it: rows away
    // from the direction of the move, and within a row, runs the same way.
    const Rect area = affected.intersected(screen_.rect());
    for (int k = 0; k < area.height; ++k) {
        const int y = shift.y > 0 ? area.bottom() - 1 - k : area.y + k;
        planRow(y, area, shift, redrawnWhole);
        if (shift.y == 0 && shift.x > 0)
            std::reverse(actions_.begin(), actions_.end());
        applyRow(y, shift);
    }
    markChanged(area);
}

void Compositor::planRow(int y, const Rect& area, Point shift, std::uint16_t redrawnWhole)
{
    actions_.clear();
    const OwnerRow& now = rows_[std::size_t(y)];
    sweep(now, &oldRows_[std::size_t(y)], 0, area.x, area.right(),
          [&](int start, int end, std::uint16_t owner, std::uint16_t before) {
              if (carried_[owner])
                  planCarriedStretch(now, y, start, end, owner, shift);
              else if (owner != before || owner == redrawnWhole)
                  actions_.push_back({start, end, owner, false});
          });
}

void Compositor::planCarriedStretch(const OwnerRow& now, int y, int start, int end, std::uint16_t owner, Point shift)
{
    // A carried pixel is copied from its old place where its owner had that
    // place; the rest of the stretch came into view and is drawn anew.
    const int sourceY = y - shift.y;
    const OwnerRow* source =
        sourceY >= 0 && sourceY < screen_.height() ? &oldRows_[std::size_t(sourceY)] : nullptr;
    sweep(now, source, shift.x, start, end, [&](int s, int e, std::uint16_t, std::uint16_t from) {
        actions_.push_back({s, e, owner, from == owner});
    });
}

void Compositor::applyRow(int y, Point shift)
{
    for (const RowAction& action : actions_) {
        if (action.carried)
            std::memmove(screen_.row(y) + action.start, screen_.row(y - shift.y) + action.start - shift.x,
                         std::size_t(action.end - action.start) * sizeof(Pixel));
        else
            drawChromeRun(action.owner, action.start, y, action.end - action.start);
    }
}

// --- owners ---

void Compositor::rebuildOwners()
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

void Compositor::claimPixels(const Control& control, Rect clip, Point origin)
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

void Compositor::claimRun(OwnerRow& row, int start, int end, std::uint16_t owner)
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

void Compositor::drawChromeRun(std::uint16_t owner, int x, int y, int count)
{
    Pixel* pixels = screen_.row(y) + x;
    if (owner == 0) {
        std::fill_n(pixels, count, defaults::kFace);
        return;
    }
    const Control& control = *controls_[owner - 1];
    const Rect outer = screenRectOf(control);
    control.chromeRow(y - outer.y, x - outer.x, count, pixels);
    if (const auto* surface = dynamic_cast<const PictureBox*>(&control)) {
        const Rect drawing = screenDrawingAreaOf(control);
        const Rect exposed = Rect{x, y, count, 1}.intersected(drawing);
        if (!exposed.isEmpty())
            paints_.requestPaint(*surface, exposed.translated(-drawing.x, -drawing.y));
    }
}

}  // namespace forms
