#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "forms/program.h"
#include "forms/sdl/sdl_owners.h"
#include "forms/text.h"

namespace forms::sdl {

// Renders text with the fonts on the machine. Each face name the game uses is
// looked up through fontconfig, after our alias file has mapped it to a free
// face that Debian packages; the face is then opened with SDL_ttf at the
// font's size in pixels (96 dots per inch).
//
// Fontconfig is given a configuration of our own: the system's font folders,
// read from their caches, and our alias file, and none of the system's rules.
// Each font file is mapped into memory once and every size opens from there.
//
// Where the face a font names is not installed, or has no glyph for some
// character of a text, the text is drawn in an installed face that has all
// its characters, and standard error says once, for that face, what stood in
// and which package brings the missing face.
//
// Every other failure (an alias file that cannot be read, no installed font
// with every character of a text, a font SDL_ttf cannot open or a line it
// cannot draw) throws forms::Error.
class FontRenderer : public TextRenderer {
public:
    // `aliasFile` is the fontconfig alias file; a relative path is taken from
    // the current directory. `substitutes` says which free face stands in for
    // each face the game names, and which package brings it.
    explicit FontRenderer(const std::string& aliasFile, std::vector<FontSubstitute> substitutes = {});
    ~FontRenderer() override;

    FontRenderer(const FontRenderer&) = delete;
    FontRenderer& operator=(const FontRenderer&) = delete;

    // One line of text as coverage. The mask is as high as the font's line; an
    // empty text gives a mask of width 0 and that height.
    TextMask render(const Font& font, const std::string& utf8) override;

    // Whether the face that draws the text in `font` has a glyph of its own
    // for every character of it. Text that is not valid UTF-8, or that no
    // installed face covers, has none. A glyph may still draw nothing: the
    // brush face's wave dash "～" is blank.
    bool providesAllGlyphs(const Font& font, const std::string& utf8);

    // The family name of the face that fontconfig finds for `font`'s name,
    // before any stand-in for a text it cannot draw.
    std::string matchedFamily(const Font& font);

private:
    // One face of one font file, as fontconfig describes it.
    struct Face {
        std::string file;
        int index = 0;
        std::string family;                 // the name fontconfig gives first
        std::vector<std::string> families;  // every name it gives
        bool needsSyntheticBold = false;
        Owned<FcCharSet> characters;
    };
    // The faces that serve one face name in one weight: first the face that
    // fontconfig finds for the name, then any stand-ins found for texts the
    // first cannot draw. A deque, so that handing out a face keeps it where
    // it is while more are found.
    struct FaceList {
        std::deque<Face> faces;
        bool nameIsInstalled = false;  // whether the first is the face the name asks for
    };
    using OpenFont = Owned<TTF_Font>;
    class MappedFile;

    // Holds SDL_ttf open for as long as the renderer lives; SDL_ttf counts
    // its users, so several renderers may live at once.
    class TtfLibrary {
    public:
        TtfLibrary();
        ~TtfLibrary();
        TtfLibrary(const TtfLibrary&) = delete;
        TtfLibrary& operator=(const TtfLibrary&) = delete;
    };

    const FontSubstitute* substituteFor(const std::string& face) const;
    FaceList& facesFor(const std::string& face, bool bold);
    // The face fontconfig finds for a face name; with `text`, the one that
    // lacks the fewest of its characters. `requestedFamilies` receives the
    // families the name stands for after our alias file's rules.
    Face match(const std::string& face, bool bold, const std::vector<char32_t>* text,
               std::vector<std::string>* requestedFamilies);
    // The face that draws `text` in `font`, or nothing when no installed face
    // has all its characters; then `uncovered` lists those the best one lacks.
    const Face* faceForText(const Font& font, const std::vector<char32_t>& text, std::string* uncovered);
    void noteStandIn(const std::string& face, const FaceList& list, const Face& standIn);
    TTF_Font* open(const Face& face, const Font& font);

    std::vector<FontSubstitute> substitutes_;
    TtfLibrary library_;  // first in, last out: the fonts close before it
    Owned<FcConfig> config_;
    std::map<std::tuple<std::string, bool>, FaceList> faces_;
    std::set<std::string> noted_;
    std::map<std::string, std::unique_ptr<MappedFile>> files_;  // outlives the fonts opened from it
    // One open font for each face of a file, set to the size and weight of
    // the text it draws next: every open font costs a few hundred kilobytes,
    // and texts are drawn seldom enough that a change of size is cheap.
    struct SizedFont {
        OpenFont font;
        int pixels = 0;
        bool bold = false;
    };
    std::map<std::tuple<std::string, int>, SizedFont> fonts_;
};

// The path of the alias file `fileName`: beside the program, where the build
// puts it, or in share/<dataFolder>/ beside the program's bin/ folder, where
// it is installed.
std::string fontAliasFile(const std::string& dataFolder, const std::string& fileName);

}  // namespace forms::sdl
