#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <SDL.h>

#include "forms/backend.h"
#include "forms/program.h"
#include "forms/sdl/fonts.h"
#include "forms/sdl/sound_player.h"

namespace forms::sdl {

// The backend of the real program. SDL's video must be initialised before it
// is made (it shows pointer pictures), and it must go before SDL_Quit.
// Pictures and cursors are decoded by picture_files.h, sounds are played by a
// SoundPlayer, and text is drawn with the fonts that the alias file beside the
// program names.
class SdlBackend : public Backend {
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

private:
    struct CursorFreer {
        void operator()(SDL_Cursor* cursor) const { SDL_FreeCursor(cursor); }
    };

    SoundPlayer sound_;
    FontRenderer fonts_;
    std::unique_ptr<SDL_Cursor, CursorFreer> cursor_;  // the pointer picture shown, if it is ours
};

}  // namespace forms::sdl
