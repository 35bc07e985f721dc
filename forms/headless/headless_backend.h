#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/backend.h"
#include "forms/event_loop.h"
#include "forms/form.h"

namespace forms::headless {

// Draws each character as a small solid block, so that tests can see a caption
// change on the screen without fonts.
class BlockTextRenderer : public TextRenderer {
public:
    TextMask render(const Font& font, const std::string& utf8) override;
};

// A backend with a virtual clock, files held in memory (or a loader of the
// test's choice), events that the test posts, and a record of what was
// played, shown, presented and waited for.
class HeadlessBackend : public Platform {
public:
    HeadlessBackend();

    std::int64_t now() override { return clock_; }
    void setNow(std::int64_t microseconds) { clock_ = microseconds; }

    Bitmap loadPicture(const std::string& fileName) override;
    CursorPicture loadCursor(const std::string& fileName) override;
    void showCursor(const CursorPicture* cursor) override;
    void playSound(const std::string& fileName) override;
    TextRenderer& textRenderer() override { return *text_; }

    void showWindow(const WindowSettings& settings) override;
    void present(const Bitmap& screen, const Rect& area) override;
    // Posted events come first, in order. With none left, the wait lets the
    // virtual clock run to the deadline if it comes by the end of the run;
    // otherwise the clock stops at the end of the run and the wait returns a
    // QuitEvent, which ends the loop.
    std::optional<Event> pollEvent() override;
    std::optional<Event> waitForEvent(std::optional<std::int64_t> deadline) override;

    void post(const Event& event) { events_.push_back(event); }
    // The virtual time at which the loop's next run ends.
    void endRunAt(std::int64_t microseconds) { runEnd_ = microseconds; }

    // Files the game can load by name. Without a loader of its own, a name
    // that was not added raises the engine's error, as a missing file would.
    void addPicture(const std::string& fileName, Bitmap picture);
    void addCursor(const std::string& fileName, CursorPicture cursor);
    void setPictureLoader(std::function<Bitmap(const std::string&)> loader) { pictureLoader_ = std::move(loader); }
    void setCursorLoader(std::function<CursorPicture(const std::string&)> loader) { cursorLoader_ = std::move(loader); }
    void setTextRenderer(TextRenderer& renderer) { text_ = &renderer; }

    // What happened, in order.
    const std::vector<std::string>& soundsPlayed() const { return sounds_; }
    const std::vector<std::string>& cursorsLoaded() const { return cursorFiles_; }
    const std::vector<std::string>& picturesLoaded() const { return pictureFiles_; }
    // The pointer picture shown now; nullptr for the default one.
    const CursorPicture* shownCursor() const { return shown_ ? &*shown_ : nullptr; }
    int cursorChanges() const { return cursorChanges_; }
    // Where the window was shown; nothing before it was.
    const std::optional<Point>& windowPosition() const { return windowPosition_; }
    // The areas presented, in order.
    const std::vector<Rect>& presented() const { return presented_; }
    // The deadline of every wait, in order; nothing for a wait without one.
    const std::vector<std::optional<std::int64_t>>& waits() const { return waits_; }
    // Called at each present, after it is recorded: for a test that keeps
    // its own record of what happened in which order.
    void onPresent(std::function<void(const Rect&)> observer) { presentObserver_ = std::move(observer); }

private:
    std::int64_t clock_ = 0;
    std::map<std::string, Bitmap> pictures_;
    std::map<std::string, CursorPicture> cursors_;
    std::function<Bitmap(const std::string&)> pictureLoader_;
    std::function<CursorPicture(const std::string&)> cursorLoader_;
    BlockTextRenderer blocks_;
    TextRenderer* text_ = &blocks_;
    std::vector<std::string> sounds_;
    std::vector<std::string> cursorFiles_;
    std::vector<std::string> pictureFiles_;
    std::optional<CursorPicture> shown_;
    int cursorChanges_ = 0;
    std::deque<Event> events_;
    std::int64_t runEnd_ = 0;
    std::optional<Point> windowPosition_;
    std::vector<Rect> presented_;
    std::vector<std::optional<std::int64_t>> waits_;
    std::function<void(const Rect&)> presentObserver_;
};

// Drives a form on the headless backend through the program's event loop:
// time passes, the mouse moves and clicks, as a player would do it. Each call
// posts its events and runs the loop until the virtual time it names.
class Driver {
public:
    Driver(HeadlessBackend& backend, Form& form) : backend_(backend), form_(form), loop_(form, backend) {}

    std::int64_t nowMilliseconds() const { return backend_.now() / 1000; }
    // Lets virtual time pass; every timer due on the way ticks at its deadline.
    void advance(int milliseconds);
    // Time passes with the program busy; the timers that fell due tick once.
    void stall(int milliseconds);

    // Client pixels of the window. A press is a single click, down and up with
    // no move, never the second click of a double click: the player waits
    // between clicks, though the clock stands still. A double click is two
    // quick left clicks on one spot.
    void press(int x, int y, int button = kLeftButton, int shift = 0);
    void doubleClick(int x, int y);
    void move(int x, int y);
    // A click at the centre of a control.
    void click(const Control& control);

private:
    // Runs the loop until the clock reads `end`.
    void runUntil(std::int64_t end);

    HeadlessBackend& backend_;
    Form& form_;
    EventLoop loop_;
};

}  // namespace forms::headless
