#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "forms/backend.h"
#include "forms/bitmap.h"
#include "forms/form.h"
#include "forms/text.h"

namespace forms::sdl {

// The font the box's text and button are drawn in: a face name of the box's
// own, which its alias file maps to a plain sans face with Japanese glyphs.
Font messageBoxFont();

// Splits `utf8` into lines no wider than `maxWidth` pixels: at each line break
// of the text, else between words (after blanks, which are dropped at the
// break, or beside a Japanese character). A word wider than a line starts a
// line of its own and is broken after a path separator or a hyphen, or between
// any two characters where it has none. Every line but an empty one holds at
// least one character, so the lines always end.
std::vector<std::string> wrapText(TextRenderer& text, const Font& font, const std::string& utf8, int maxWidth);

// Where everything stands in the box, in client pixels.
struct MessageBoxLayout {
    Size clientSize;
    std::vector<std::string> lines;
    std::vector<Rect> lineBounds;  // one a line, as high as the font's line
    Rect okButton;

    // The widest a line may be.
    static constexpr int kMaxTextWidth = 440;
    static constexpr int kMargin = 16;
};

MessageBoxLayout layOutMessageBox(TextRenderer& text, const std::string& message);

// The box as a form: one label a line of the message and a button "OK" that
// calls `dismissed` when clicked.
std::unique_ptr<Form> makeMessageBoxForm(Backend& backend, const std::string& title, const std::string& message,
                                         std::function<void()> dismissed);

// The window the box belongs to, when there is one: the box stays over it, and
// it is drawn again whenever the box uncovers part of it.
struct MessageBoxOwner {
    SDL_Window* window = nullptr;
    std::function<void()> repaint;
};

// Shows `message` in a box of the engine's own, titled `title`, and waits until
// the user dismisses it (OK, Return, Escape or the window's close box) or the
// program is asked to quit (SIGINT, SIGTERM). SDL's video must be running.
// Throws Error, with the reason, when the box cannot be made: no font to draw
// it with, no window.
void runMessageBox(const std::string& title, const std::string& message, const MessageBoxOwner& owner);

}  // namespace forms::sdl
