#include "forms/sdl/message_box.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include <SDL_syswm.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include "forms/error.h"
#include "forms/sdl/fonts.h"
#include "forms/sdl/game_window.h"
#include "forms/sdl/monotonic_clock.h"
#include "forms/sdl/window_frame.h"

namespace forms::sdl {

namespace {

// The face name the box asks fontconfig for; its alias file below says which
// faces stand behind it, first choice first.
constexpr const char* kFace = "forms message box";

constexpr const char* kFontStack = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <alias binding="same">
    <family>forms message box</family>
    <prefer>
      <family>IPAPGothic</family>
      <family>IPAexGothic</family>
      <family>Noto Sans CJK JP</family>
      <family>VL PGothic</family>
      <family>TakaoPGothic</family>
      <family>DejaVu Sans</family>
      <family>sans-serif</family>
    </prefer>
  </alias>
</fontconfig>
)";

constexpr Pixel kMessageBackground = rgb(255, 255, 255);
constexpr Pixel kSeparator = rgb(223, 223, 223);
constexpr int kTextTop = 20;
constexpr int kMinClientWidth = 300;
constexpr int kButtonMinWidth = 88;
constexpr int kButtonHeight = 26;
constexpr int kButtonPadding = 12;  // around the button, in the strip below the text

// One character of UTF-8 text: its code point and its length in bytes. A byte
// that starts no valid sequence counts as one character of its own, so that a
// broken message still wraps.
struct Character {
    char32_t code;
    std::size_t length;
};

Character characterAt(const std::string& text, std::size_t i)
{
    const auto lead = std::uint8_t(text[i]);
    std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || i + length > text.size())
        return {lead, 1};
    char32_t code = length == 1 ? lead : char32_t(lead & (0x7F >> length));
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = std::uint8_t(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return {lead, 1};
        code = (code << 6) | (next & 0x3Fu);
    }
    return {code, length};
}

bool isBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// Japanese text has no blanks between words: a line may break beside any of
// its characters.
bool isWide(char32_t c) { return c >= 0x2E80 && c != U'\u3000'; }

bool breaksAfter(char32_t c) { return c == U'/' || c == U'\\' || c == U'-' || c == U'_' || c == U','; }

std::string withoutTrailingBlanks(const std::string& text)
{
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    if (end >= 3 && text.compare(end - 3, 3, "\u3000") == 0)
        return withoutTrailingBlanks(text.substr(0, end - 3));
    return text.substr(0, end);
}

// A place after `start` where a line may end: between words (after blanks,
// beside a Japanese character, at the paragraph's end), or inside a word,
// after a path separator or a hyphen.
struct Break {
    std::size_t offset;
    bool betweenWords;
};

std::vector<Break> breakOpportunities(const std::string& paragraph, std::size_t start)
{
    std::vector<Break> breaks;
    std::optional<char32_t> previous;
    for (std::size_t i = start; i < paragraph.size();) {
        const Character c = characterAt(paragraph, i);
        if (previous && i > start) {
            if ((isBlank(*previous) && !isBlank(c.code)) || isWide(*previous) || isWide(c.code))
                breaks.push_back({i, true});
            else if (breaksAfter(*previous))
                breaks.push_back({i, false});
        }
        previous = c.code;
        i += c.length;
    }
    breaks.push_back({paragraph.size(), true});
    return breaks;
}

std::size_t skipBlanks(const std::string& text, std::size_t i)
{
    while (i < text.size()) {
        const Character c = characterAt(text, i);
        if (!isBlank(c.code))
            break;
        i += c.length;
    }
    return i;
}

void wrapParagraph(TextRenderer& text, const Font& font, const std::string& paragraph, int maxWidth,
                   std::vector<std::string>& lines)
{
    const auto fits = [&](const std::string& line) { return text.render(font, line).width <= maxWidth; };
    std::size_t start = 0;
    do {
        // The farthest break between words that fits; only a line that
        // holds no such break breaks inside a word, so a word that must be
        // split (a long path) starts on a line of its own.
        std::size_t end = 0;
        std::size_t wordEnd = 0;
        for (const Break& candidate : breakOpportunities(paragraph, start)) {
            if (!fits(withoutTrailingBlanks(paragraph.substr(start, candidate.offset - start))))
                break;
            end = candidate.offset;
            if (candidate.betweenWords)
                wordEnd = candidate.offset;
        }
        if (wordEnd != 0)
            end = wordEnd;
        if (end == 0) {
            // A word wider than the line: as many of its characters as fit,
            // and never none.
            end = start + characterAt(paragraph, start).length;
            while (end < paragraph.size()) {
                const std::size_t next = end + characterAt(paragraph, end).length;
                if (!fits(paragraph.substr(start, next - start)))
                    break;
                end = next;
            }
        }
        lines.push_back(withoutTrailingBlanks(paragraph.substr(start, end - start)));
        start = skipBlanks(paragraph, end);
    } while (start < paragraph.size());
}

struct FileRemover {
    std::filesystem::path path;
    ~FileRemover()
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

// The box's font stack lives in the program: fontconfig reads it from a file,
// which is gone again once the fonts are set up.
std::unique_ptr<FontRenderer> makeFonts()
{
    std::error_code failure;
    std::filesystem::path folder = std::filesystem::temp_directory_path(failure);
    if (failure)
        folder = "/tmp";
    std::string pattern = (folder / "forms-message-box-XXXXXX").string();
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0)
        throw Error("cannot write the message box's font list in " + folder.string());
    close(descriptor);
    const FileRemover remover{pattern};
    {
        std::ofstream out(pattern, std::ios::trunc);
        out << kFontStack;
        if (!out.flush())
            throw Error("cannot write the message box's font list " + pattern);
    }
    auto fonts = std::make_unique<FontRenderer>(pattern);
    if (fonts->render(messageBoxFont(), "OK").width == 0)
        throw Error("the font \"" + fonts->matchedFamily(messageBoxFont()) + "\" draws nothing");
    return fonts;
}

// What the box's form needs of the machine: its fonts and a clock. It loads
// no files and plays nothing.
class BoxBackend : public Backend {
public:
    explicit BoxBackend(TextRenderer& text) : text_(text) {}

    std::int64_t now() override { return monotonicMicroseconds(); }
    Bitmap loadPicture(const std::string& fileName) override
    {
        throw Error("the message box has no picture \"" + fileName + "\"");
    }
    CursorPicture loadCursor(const std::string& fileName) override
    {
        throw Error("the message box has no pointer \"" + fileName + "\"");
    }
    void showCursor(const CursorPicture*) override { SDL_SetCursor(SDL_GetDefaultCursor()); }
    void playSound(const std::string&) override {}
    TextRenderer& textRenderer() override { return text_; }

private:
    TextRenderer& text_;
};

// The box stands over the middle of its owner, or of the screen.
Point boxPosition(Size box, SDL_Window* owner)
{
    SDL_Rect area{0, 0, 0, 0};
    if (owner) {
        SDL_GetWindowPosition(owner, &area.x, &area.y);
        SDL_GetWindowSize(owner, &area.w, &area.h);
    } else if (SDL_GetDisplayBounds(0, &area) != 0) {
        return {0, 0};
    }
    return {std::max(area.x, area.x + (area.w - box.width) / 2), std::max(area.y, area.y + (area.h - box.height) / 2)};
}

// SIGINT and SIGTERM, while the box is up. SDL's own handlers only raise a
// flag that becomes SDL_QUIT when events are next pumped, and its X11 wait
// breaks off for a signal only if the signal lands on the thread that waits;
// the audio thread usually takes it, so the box would sit on until the next X
// event. Here the signals are held back from the waiting thread except inside
// its wait (ppoll), and a handler on any other thread passes them on to it.
// A signal the program ignores (SIGINT of a background job) stays ignored.
class QuitSignals {
public:
    QuitSignals()
    {
        waiter_ = pthread_self();
        received_ = 0;
        sigset_t quitting;
        sigemptyset(&quitting);
        for (std::size_t i = 0; i < std::size(kSignals); ++i) {
            struct sigaction ours {};
            ours.sa_handler = &QuitSignals::handle;
            sigemptyset(&ours.sa_mask);
            sigaction(kSignals[i], nullptr, &previous_[i]);
            if (previous_[i].sa_handler == SIG_IGN)
                continue;
            sigaction(kSignals[i], &ours, nullptr);
            sigaddset(&quitting, kSignals[i]);
        }
        pthread_sigmask(SIG_BLOCK, &quitting, &unblocked_);
        waitMask_ = unblocked_;
        for (const int signal : kSignals)
            sigdelset(&waitMask_, signal);
    }
    ~QuitSignals()
    {
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            sigaction(kSignals[i], &previous_[i], nullptr);
        pthread_sigmask(SIG_SETMASK, &unblocked_, nullptr);
    }
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    bool received() const { return received_ != 0; }

    // Sleeps until `connection` has input or a quit signal arrives.
    void waitForInput(int connection) const
    {
        pollfd input{connection, POLLIN, 0};
        ppoll(&input, 1, nullptr, &waitMask_);
    }

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM};

    static void handle(int signal)
    {
        received_ = 1;
        if (!pthread_equal(pthread_self(), waiter_))
            pthread_kill(waiter_, signal);
    }

    static inline volatile sig_atomic_t received_ = 0;
    static inline pthread_t waiter_;
    struct sigaction previous_[std::size(kSignals)] {};
    sigset_t unblocked_;
    sigset_t waitMask_;
};

// The X connection the box's events come through, when it is on X11.
std::optional<Display*> x11Display(SDL_Window& window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(&window, &info) || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    return info.info.x11.display;
}

bool dismissesTheBox(SDL_Keycode key) { return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE; }

}  // namespace

Font messageBoxFont() { return {kFace, 10.5, false}; }

std::vector<std::string> wrapText(TextRenderer& text, const Font& font, const std::string& utf8, int maxWidth)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
        std::string paragraph = utf8.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.pop_back();
        if (paragraph.empty())
            lines.emplace_back();
        else
            wrapParagraph(text, font, paragraph, maxWidth, lines);
        if (end == utf8.size())
            break;
        start = end + 1;
    }
    return lines;
}

MessageBoxLayout layOutMessageBox(TextRenderer& text, const std::string& message)
{
    const Font font = messageBoxFont();
    constexpr int margin = MessageBoxLayout::kMargin;
    MessageBoxLayout layout;
    layout.lines = wrapText(text, font, message, MessageBoxLayout::kMaxTextWidth);
    const int lineHeight = text.render(font, "").height;
    int textWidth = 0;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const int width = text.render(font, layout.lines[i]).width;
        textWidth = std::max(textWidth, width);
        layout.lineBounds.push_back({margin, kTextTop + int(i) * lineHeight, width, lineHeight});
    }
    const int textBottom = kTextTop + int(layout.lines.size()) * lineHeight;
    const int buttonWidth = std::max(kButtonMinWidth, text.render(font, "OK").width + 2 * kButtonPadding);
    const int width = std::max({kMinClientWidth, textWidth + 2 * margin, buttonWidth + 2 * kButtonPadding});
    const int stripTop = textBottom + kTextTop;
    layout.okButton = {width - kButtonPadding - buttonWidth, stripTop + kButtonPadding, buttonWidth, kButtonHeight};
    layout.clientSize = {width, layout.okButton.bottom() + kButtonPadding};
    return layout;
}

std::unique_ptr<Form> makeMessageBoxForm(Backend& backend, const std::string& title, const std::string& message,
                                         std::function<void()> dismissed)
{
    const MessageBoxLayout layout = layOutMessageBox(backend.textRenderer(), message);
    auto form = std::make_unique<Form>(backend, WindowSettings{title, layout.clientSize, {0, 0}, {}});
    // The message stands on white, above a strip of the window's face that
    // holds the button, with a thin line between them.
    const int stripTop = layout.okButton.y - kButtonPadding;
    const LabelStyle blank{messageBoxFont(), Alignment::Left, kMessageBackground, defaults::kText};
    form->addLabel(nullptr, "message area", {0, 0, layout.clientSize.width, stripTop - 1}, "", blank);
    form->addLabel(nullptr, "separator", {0, stripTop - 1, layout.clientSize.width, 1}, "",
                   {messageBoxFont(), Alignment::Left, kSeparator, defaults::kText});
    for (std::size_t i = 0; i < layout.lines.size(); ++i)
        form->addLabel(nullptr, "line " + std::to_string(i + 1), layout.lineBounds[i], layout.lines[i], blank);
    Button& ok = form->addButton(nullptr, "OK", layout.okButton, "OK", messageBoxFont());
    ok.onClick = std::move(dismissed);
    return form;
}

void runMessageBox(const std::string& title, const std::string& message, const MessageBoxOwner& owner)
{
    const std::unique_ptr<FontRenderer> fonts = makeFonts();
    BoxBackend backend(*fonts);
    bool open = true;
    const std::unique_ptr<Form> form = makeMessageBoxForm(backend, title, message, [&open] { open = false; });
    const Size size = form->window().clientSize;
    const Point position = boxPosition(size, owner.window);
    GameWindow window(WindowSettings{title, size, position, {}});
    SDL_SetWindowResizable(window.get(), SDL_FALSE);
    markAsDialog(*window.get(), owner.window);
    // The game's own pointer picture would otherwise stay over the box.
    backend.showCursor(nullptr);
    window.show(position);
    SDL_RaiseWindow(window.get());

    bool wholeScreenDue = true;
    const auto isBox = [&](std::uint32_t id) { return id == window.id(); };
    const auto dispatch = [&](const SDL_Event& event) {
        switch (event.type) {
        case SDL_QUIT: open = false; break;
        case SDL_KEYDOWN:
            if (isBox(event.key.windowID) && dismissesTheBox(event.key.keysym.sym))
                open = false;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (isBox(event.button.windowID) && event.button.button == SDL_BUTTON_LEFT)
                form->mouseDown(event.button.x, event.button.y, kLeftButton, event.button.clicks);
            break;
        case SDL_MOUSEBUTTONUP:
            if (isBox(event.button.windowID) && event.button.button == SDL_BUTTON_LEFT)
                form->mouseUp(event.button.x, event.button.y, kLeftButton);
            break;
        case SDL_MOUSEMOTION:
            if (isBox(event.motion.windowID))
                form->mouseMove(event.motion.x, event.motion.y);
            break;
        case SDL_WINDOWEVENT:
            if (isBox(event.window.windowID)) {
                if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                    open = false;
                else if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
                    wholeScreenDue = true;
            } else if (owner.window && event.window.windowID == SDL_GetWindowID(owner.window) &&
                       event.window.event == SDL_WINDOWEVENT_EXPOSED && owner.repaint) {
                owner.repaint();
            }
            break;
        default: break;
        }
    };

    // Off X11 the box waits in SDL, and SDL's own handlers serve the signals.
    const std::optional<Display*> display = x11Display(*window.get());
    std::optional<QuitSignals> signals;
    if (display)
        signals.emplace();
    for (;;) {
        SDL_Event event;
        while (open && SDL_PollEvent(&event))
            dispatch(event);
        if (!open || (signals && signals->received()))
            return;
        const Rect changed = form->takeChangedArea();
        if (wholeScreenDue || !changed.isEmpty())
            window.present(form->screen(), wholeScreenDue ? form->screen().rect() : changed);
        wholeScreenDue = false;
        if (!display) {
            if (!SDL_WaitEvent(&event))
                throw Error(std::string("the message box cannot wait for input: ") + SDL_GetError());
            dispatch(event);
        } else if (XPending(*display) == 0) {
            // SDL has read everything the server sent, and XPending has sent
            // what SDL asked for: the next input comes through the socket.
            signals->waitForInput(ConnectionNumber(*display));
        }
    }
}

}  // namespace forms::sdl
