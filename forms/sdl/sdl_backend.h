#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <SDL.h>

#include "forms/backend.h"
#include "forms/program.h"
#include "forms/sdl/fonts.h"
#include "forms/sdl/game_window.h"
#include "forms/sdl/sdl_owners.h"
#include "forms/sdl/sound_player.h"
#include "forms/sdl/tick_log.h"

namespace forms::sdl {

// The backend of the real program. SDL's video must be initialised before it
// is made (it shows pointer pictures), and it must go before SDL_Quit.
// Pictures and cursors are decoded by picture_files.h, sounds are played by a
// SoundPlayer, text is drawn with the fonts that the alias file beside the
// program names, and the window is a GameWindow. The variable that the program
// names for timing records (tick_log.h) gets the first present and the
// timers' lateness.
class SdlBackend : public Platform {
public:
    explicit SdlBackend(const ProgramInfo& program);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    std::int64_t now() override;
    Bitmap loadPicture(const std::string& fileName) override;
    CursorPicture loadCursor(const std::string& fileName) override;
    // Throws Error when SDL cannot make the pointer picture.
    void showCursor(const CursorPicture* cursor) override;
    void playSound(const std::string& fileName) override;
    TextRenderer& textRenderer() override { return fonts_; }

    // Throws Error when SDL cannot make the window or draw into it.
    void showWindow(const WindowSettings& settings) override;
    void present(const Bitmap& screen, const Rect& area) override;
    // Mouse events of other windows and buttons other than the three are
    // none of the program's. Throws Error when SDL cannot wait.
    std::optional<Event> pollEvent() override;
    std::optional<Event> waitForEvent(std::optional<std::int64_t> deadline) override;
    void timersServed(std::int64_t deadline, std::int64_t lateness) override { log_.tick(deadline, lateness); }

    // The window once shown; nullptr before.
    GameWindow* window() const { return window_.get(); }

private:
    std::optional<Event> translate(const SDL_Event& event) const;

    SoundPlayer sound_;
    FontRenderer fonts_;
    Owned<SDL_Cursor> cursor_;  // the pointer picture shown, if it is ours
    TickLog log_;
    std::unique_ptr<GameWindow> window_;
};

}  // namespace forms::sdl
