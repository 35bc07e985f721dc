/*
 * Simulates a platform in memory: files come from maps or loader callbacks, requests are recorded
 * for tests to read, and time is a counter that moves only when it is set or when a wait finds no
 * posted event. The driver queues input, fixes the end of the run and serves the event loop, which
 * keeps waiting here until it is handed a QuitEvent.
 */
#include "forms/headless/headless_backend.h"

#include <algorithm>

#include "forms/error.h"

namespace forms::headless {

namespace {

// Counts the characters of a UTF-8 text, and the blanks among them.
std::vector<bool> blanksOf(const std::string& utf8)
{
    std::vector<bool> blanks;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length: U+3000 starts with 0xE3, so three bytes form one
        // character. A text cut off mid-character still ends the loop, as substr stops at the end.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::string character = utf8.substr(i, length);
        blanks.push_back(character == " " || character == "\u3000");
        i += length;
    }
    return blanks;
}

}  // namespace

TextMask BlockTextRenderer::render(const Font& font, const std::string& utf8)
{
    // With em 12, a cell is 7 wide and the mask 15 high; each block fills 6 columns of rows 3 to
    // 11, leaving a one-pixel gap between characters.
    const int em = std::max(4, pointsToPixels(font.points));
    const int cell = em / 2 + 1;
    const std::vector<bool> blanks = blanksOf(utf8);
    TextMask mask;
    mask.width = cell * int(blanks.size());
    mask.height = em + em / 4;
    mask.coverage.assign(std::size_t(mask.width) * std::size_t(mask.height), 0);
    for (std::size_t i = 0; i < blanks.size(); ++i) {
        if (blanks[i])
            continue;
        for (int y = em / 4; y < em; ++y)
            for (int x = 0; x < cell - 1; ++x)
                mask.coverage[std::size_t(y) * std::size_t(mask.width) + i * std::size_t(cell) + std::size_t(x)] = 255;
    }
    return mask;
}

HeadlessBackend::HeadlessBackend() = default;

Bitmap HeadlessBackend::loadPicture(const std::string& fileName)
{
    // Recorded before the lookup, so a load that throws is listed too.
    pictureFiles_.push_back(fileName);
    if (pictureLoader_)
        return pictureLoader_(fileName);
    const auto found = pictures_.find(fileName);
    if (found == pictures_.end())
        throw Error(fileName + ": no such file");
    return found->second;
}

CursorPicture HeadlessBackend::loadCursor(const std::string& fileName)
{
    cursorFiles_.push_back(fileName);
    if (cursorLoader_)
        return cursorLoader_(fileName);
    const auto found = cursors_.find(fileName);
    if (found == cursors_.end())
        throw Error(fileName + ": no such file");
    return found->second;
}

void HeadlessBackend::showCursor(const CursorPicture* cursor)
{
    ++cursorChanges_;
    // Keeps a copy, so the record does not depend on the caller's picture staying alive.
    if (cursor)
        shown_ = *cursor;
    else
        shown_.reset();
}

void HeadlessBackend::playSound(const std::string& fileName) { sounds_.push_back(fileName); }

void HeadlessBackend::addPicture(const std::string& fileName, Bitmap picture)
{
    pictures_[fileName] = std::move(picture);
}

void HeadlessBackend::addCursor(const std::string& fileName, CursorPicture cursor)
{
    cursors_[fileName] = std::move(cursor);
}

void HeadlessBackend::showWindow(const WindowSettings& settings) { windowPosition_ = settings.screenPosition; }

void HeadlessBackend::present(const Bitmap&, const Rect& area)
{
    presented_.push_back(area);
    if (presentObserver_)
        presentObserver_(area);
}

std::optional<Event> HeadlessBackend::pollEvent()
{
    if (events_.empty())
        return std::nullopt;
    const Event event = events_.front();
    events_.pop_front();
    return event;
}

std::optional<Event> HeadlessBackend::waitForEvent(std::optional<std::int64_t> deadline)
{
    // Every wait is recorded, even one that a posted event answers at once.
    waits_.push_back(deadline);
    if (std::optional<Event> event = pollEvent())
        return event;
    // A deadline exactly at the end of the run still counts. With the clock at 0 and the end at
    // 50000, a deadline of 20000 moves the clock there; one of 60000 stops it at 50000 and quits.
    // The max keeps an overdue deadline from turning the clock back.
    if (deadline && *deadline <= runEnd_) {
        clock_ = std::max(clock_, *deadline);
        return std::nullopt;
    }
    clock_ = std::max(clock_, runEnd_);
    return QuitEvent{};
}

// --- Driver ---

void Driver::runUntil(std::int64_t end)
{
    backend_.endRunAt(end);
    loop_.serve();
}

// Widened before multiplying, so long spans do not overflow an int of microseconds.
void Driver::advance(int milliseconds) { runUntil(backend_.now() + std::int64_t(milliseconds) * 1000); }

void Driver::stall(int milliseconds)
{
    // The clock jumps before the loop runs, so deadlines passed on the way are already overdue
    // when it starts.
    backend_.setNow(backend_.now() + std::int64_t(milliseconds) * 1000);
    runUntil(backend_.now());
}

void Driver::press(int x, int y, int button, int shift)
{
    // The clock stands still between presses, so without this two presses on one control would
    // pair up.
    form_.startNewClickPair();
    backend_.post(MouseDownEvent{x, y, button, shift});
    backend_.post(MouseUpEvent{x, y, button});
    // Ending the run at the present moment serves the queued events without letting time pass.
    runUntil(backend_.now());
}

void Driver::doubleClick(int x, int y)
{
    form_.startNewClickPair();
    for (int click = 0; click < 2; ++click) {
        backend_.post(MouseDownEvent{x, y, kLeftButton, 0});
        backend_.post(MouseUpEvent{x, y, kLeftButton});
    }
    runUntil(backend_.now());
}

void Driver::move(int x, int y)
{
    backend_.post(MouseMoveEvent{x, y, 0, 0});
    runUntil(backend_.now());
}

void Driver::click(const Control& control)
{
    // The press goes to whatever lies topmost at this point, which may be a control covering this
    // one.
    const Rect r = form_.screenRect(control);
    press(r.x + r.width / 2, r.y + r.height / 2);
}

}  // namespace forms::headless
