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

// --- Driver ---

void Driver::advance(int milliseconds)
{
    const std::int64_t target = backend_.now() + std::int64_t(milliseconds) * 1000;
    while (const auto deadline = form_.nextDeadline()) {
        if (*deadline > target)
            break;
        backend_.setNow(std::max(backend_.now(), *deadline));
        form_.runDueTimers();
    }
    backend_.setNow(target);
}

void Driver::stall(int milliseconds)
{
    backend_.setNow(backend_.now() + std::int64_t(milliseconds) * 1000);
    form_.runDueTimers();
}

void Driver::press(int x, int y, int button, int shift)
{
    form_.startNewClickPair();
    form_.mouseDown(x, y, button, shift);
    form_.mouseUp(x, y, button);
}

void Driver::doubleClick(int x, int y)
{
    form_.startNewClickPair();
    for (int click = 0; click < 2; ++click) {
        form_.mouseDown(x, y, kLeftButton);
        form_.mouseUp(x, y, kLeftButton);
    }
}

void Driver::move(int x, int y) { form_.mouseMove(x, y); }

void Driver::click(const Control& control)
{
    const Rect r = form_.screenRect(control);
    press(r.x + r.width / 2, r.y + r.height / 2);
}

}  // namespace forms::headless
