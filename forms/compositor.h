#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "forms/bitmap.h"
#include "forms/controls.h"

namespace forms {

// The screen rectangle of a control's outer box, and of its drawing area.
Rect screenRectOf(const Control& control);
Rect screenDrawingAreaOf(const Control& control);

// Where the compositor sends the parts of a surface's drawing area that it
// uncovered: the surface's Paint handler owes those pixels.
class PaintRequests {
public:
    virtual void requestPaint(const PictureBox& surface, const Rect& area) = 0;

protected:
    ~PaintRequests() = default;
};

// The screen of a form and who owns each of its pixels. Showing, hiding,
// moving and resizing a control go through here, so that the screen follows:
// the pixels that change hands are drawn anew by their owner's chrome (and
// its Paint handler, through `PaintRequests`), the pixels a move carries along
// are copied.
//
// A move is carried out lazily, when anything else happens, so that a panel
// shaken by one pixel up and one to the side costs one pass over the screen.
// Every public call settles a pending move first where it needs to, so no
// caller has to; the calls that read pixels are therefore not const.
//
// Until the screen is first needed (a read of it, a drawing operation, or
// `settle`), nothing is laid out or drawn: the window is built up first and
// then laid out once, over a screen that still shows only the form's own
// background.
class Compositor {
public:
    // Owners are 16 bits wide, and one value stands for no owner at all.
    static constexpr std::size_t kMostControls = 0xFFFE;

    // `controls` holds every control by id - 1, `topLevel` the form's own
    // controls in stacking order; both belong to the form and outlive this.
    Compositor(const std::vector<std::unique_ptr<Control>>& controls, const std::vector<Control*>& topLevel,
               PaintRequests& paints, Size clientSize);

    // The screen, laid out and with any pending move carried out.
    const Bitmap& screen();
    // What changed on the screen since the last call, for presenting.
    Rect takeChangedArea();
    // Lays out on first need and carries out a pending move, so that every
    // Paint they call for has been requested.
    void settle();
    bool isLaidOut() const { return laidOut_; }

    // The visible part of the screen. The screen itself keeps the largest
    // area the window has had, and what is drawn goes on landing beyond the
    // client area, as under another window. Returns whether the size changed;
    // only the pixels the screen never had are drawn anew.
    bool resizeClient(Size size);
    Size clientSize() const { return clientSize_; }
    Rect clientRect() const { return {0, 0, clientSize_.width, clientSize_.height}; }

    // Puts a new control on top of `siblings`, its container's children or
    // the form's own controls.
    void addControl(Control& control, std::vector<Control*>& siblings);
    void moveControl(Control& control, int left, int top);
    // `width` and `height` are not negative and differ from the present size.
    void resizeControl(Control& control, int width, int height);
    void setControlVisible(Control& control, bool visible);
    // Draws the control's visible chrome again (not its children's).
    void redrawChrome(const Control& control);

    // Calls `draw` for each run of screen pixels of `target`'s drawing area,
    // within `area` (drawing coordinates), that the target owns. `draw` gets
    // the drawing coordinates of the run's first pixel, its length and the
    // screen pixels.
    // A template, so that the copy of each run is inlined into the walk: the
    // scene's narrow copies are a few hundred bytes a row.
    template <class Draw>
    void forEachVisibleRun(const PictureBox& target, const Rect& area, Draw&& draw);

private:
    // Who owns each screen pixel, as runs along each row: 0 is the form's own
    // background, another value the id of a control.
    struct OwnerRun {
        int start;
        int end;
        std::uint16_t owner;
    };
    using OwnerRow = std::vector<OwnerRun>;
    // What one stretch of a row gets when the screen is laid out anew.
    struct RowAction {
        int start;
        int end;
        std::uint16_t owner;
        bool carried;  // copied along from the old place; otherwise drawn anew
    };
    struct PendingMove {
        const Control* control;
        Rect before;  // where it stood on the screen when the first move came
        int dx;
        int dy;
    };

    void layOutOnFirstNeed();
    void settlePendingMove();
    // Moves are joined only where the screen ends the same.
    bool canJoinPendingMove(const Control& control, int dx, int dy) const;
    void growScreen(int width, int height);

    // Laying out anew, each rebuilding the owners and bringing the pixels
    // within `affected` up to date; no pixel outside it can change hands.
    // Pixels whose owner changed are drawn anew.
    void redrawWhereOwnersChanged(const Rect& affected);
    // ... and all of `control`'s pixels too, as it changed size.
    void redrawResized(const Control& control, const Rect& affected);
    // ... and the moved control's pixels, its children's included, are
    // carried along where they were on the screen before.
    void carryMove(const PendingMove& move);
    // The pass all three share; `carried_` says whose pixels move by `shift`.
    void relayOut(const Rect& affected, Point shift, std::uint16_t redrawnWhole);
    void markCarried(const Control* moved);
    void planRow(int y, const Rect& area, Point shift, std::uint16_t redrawnWhole);
    void planCarriedStretch(const OwnerRow& now, int y, int start, int end, std::uint16_t owner, Point shift);
    void applyRow(int y, Point shift);

    void rebuildOwners();
    void claimPixels(const Control& control, Rect clip, Point origin);
    void claimRun(OwnerRow& row, int start, int end, std::uint16_t owner);
    void drawChromeRun(std::uint16_t owner, int x, int y, int count);
    void markChanged(const Rect& area) { changed_ = changed_.united(area); }

    const std::vector<std::unique_ptr<Control>>& controls_;
    const std::vector<Control*>& topLevel_;
    PaintRequests& paints_;

    Size clientSize_;
    Bitmap screen_;
    std::vector<OwnerRow> rows_;
    std::vector<OwnerRow> oldRows_;
    OwnerRow scratchRow_;
    std::vector<RowAction> actions_;
    std::vector<char> carried_;  // by owner
    Rect changed_;
    std::optional<PendingMove> pendingMove_;
    bool laidOut_ = false;
};

template <class Draw>
void Compositor::forEachVisibleRun(const PictureBox& target, const Rect& area, Draw&& draw)
{
    settle();
    const Rect drawing = screenDrawingAreaOf(target);
    const Rect wanted = area.translated(drawing.x, drawing.y).intersected(drawing).intersected(screen_.rect());
    if (wanted.isEmpty())
        return;
    const std::uint16_t owner = target.id_;
    for (int y = wanted.y; y < wanted.bottom(); ++y) {
        for (const OwnerRun& run : rows_[std::size_t(y)]) {
            if (run.owner != owner)
                continue;
            const int start = std::max(run.start, wanted.x), end = std::min(run.end, wanted.right());
            if (start < end)
                draw(start - drawing.x, y - drawing.y, end - start, screen_.row(y) + start);
        }
    }
    markChanged(wanted);
}

}  // namespace forms
