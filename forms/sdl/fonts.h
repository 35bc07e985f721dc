#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <SDL_ttf.h>

#include "forms/program.h"
#include "forms/text.h"

namespace forms::sdl {

// Renders text with the fonts on the machine. Each face name the game uses is
// looked up through fontconfig, after our alias file has mapped it to a free
// face that Debian packages; the face is then opened with SDL_ttf at the
// font's size in pixels (96 dots per inch).
//
// Every failure (an alias file that cannot be read, no font file for a face, a
// font SDL_ttf cannot open or a line it cannot draw) throws forms::Error.
class FontRenderer : public TextRenderer {
public:
    // `aliasFile` is the fontconfig alias file; a relative path is taken from
    // the current directory. `substitutes` says which free face stands in for
    // each face the game names, and which package brings it.
    explicit FontRenderer(const std::string& aliasFile, std::vector<FontSubstitute> substitutes = {});
    ~FontRenderer() override = default;

    FontRenderer(const FontRenderer&) = delete;
    FontRenderer& operator=(const FontRenderer&) = delete;

    // One line of text as coverage. The mask is as high as the font's line; an
    // empty text gives a mask of width 0 and that height.
    TextMask render(const Font& font, const std::string& utf8) override;

    // Whether the face that serves `font` has a glyph of its own for every
    // character of the text. Text that is not valid UTF-8 has none. A glyph
    // may still draw nothing: the brush face's wave dash "～" is blank.
    bool providesAllGlyphs(const Font& font, const std::string& utf8);

    // The family name of the face that serves `font`, as fontconfig names it.
    std::string matchedFamily(const Font& font);

private:
    struct Match {
        std::string file;
        int index = 0;
        std::string family;
        bool needsSyntheticBold = false;
    };
    struct FontCloser {
        void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
    };
    using OpenFont = std::unique_ptr<TTF_Font, FontCloser>;

    // Holds SDL_ttf open for as long as the renderer lives; SDL_ttf counts
    // its users, so several renderers may live at once.
    class TtfLibrary {
    public:
        TtfLibrary();
        ~TtfLibrary();
        TtfLibrary(const TtfLibrary&) = delete;
        TtfLibrary& operator=(const TtfLibrary&) = delete;
    };

    const Match& match(const std::string& face, bool bold);
    TTF_Font* open(const Font& font);

    std::vector<FontSubstitute> substitutes_;
    TtfLibrary library_;  // first in, last out: the fonts close before it
    std::map<std::tuple<std::string, bool>, Match> matches_;
    std::map<std::tuple<std::string, int, bool>, OpenFont> fonts_;
};

// The path of the alias file `fileName`: beside the program, where the build
// puts it, or in share/<dataFolder>/ beside the program's bin/ folder, where
// it is installed.
std::string fontAliasFile(const std::string& dataFolder, const std::string& fileName);

}  // namespace forms::sdl
