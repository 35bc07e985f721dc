/*
 * Draws a line of UTF-8 text into an 8-bit coverage mask, in a face that has its characters. The
 * text is decoded, a face is picked from the cached list for its name and weight or newly asked of
 * fontconfig, the font held for that face's file is set to the right size, and the alpha of the
 * drawn surface is copied out. The caches fill on demand. One SDL_ttf font serves every size of a
 * face, so a font pointer suits only the text it was last opened for.
 */
#include "forms/sdl/fonts.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <vector>

#include "forms/error.h"

namespace forms::sdl {

namespace {

using Pattern = Owned<FcPattern>;

// The folders where the system keeps its fonts, and the caches that describe
// them. Fontconfig reads only these caches and our alias file, not the
// system's own rules: choosing a face that draws a text needs no more than
// each font's character set, and parsing the system's configuration would
// cost more than the rest of the start-up together.
constexpr char kSystemFontFolders[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <cachedir>~/.fontconfig</cachedir>
</fontconfig>
)";

// The result points into `text`, so it is valid only while that string lives unchanged.
const FcChar8* fcString(const std::string& text) { return reinterpret_cast<const FcChar8*>(text.c_str()); }

// Fontconfig takes family names alike whatever their case and blanks.
bool sameFamily(std::string a, std::string b)
{
    // The parameters are copies, so stripping the blanks leaves the caller's names alone: "MS
    // Gothic" and "msgothic" compare equal.
    std::erase(a, ' ');
    std::erase(b, ' ');
    return FcStrCmpIgnoreCase(fcString(a), fcString(b)) == 0;
}

// Control characters draw nothing in any face, and faces do not list them.
bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

std::string codePoint(char32_t c)
{
    // Four digits at least, more where needed: U+0041, U+1F600. Even eight digits with the prefix
    // and the terminator take 11 bytes of the 16.
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", unsigned(c));
    return text;
}

using Surface = Owned<SDL_Surface>;

std::string describe(const Font& font)
{
    std::string text = "\"" + font.face + "\" " + std::to_string(font.points) + " pt";
    if (font.bold)
        text += " bold";
    return text;
}

// Decodes UTF-8 strictly: no overlong forms, no surrogates, nothing past
// U+10FFFF. Gives nothing for text that breaks these rules.
std::optional<std::vector<char32_t>> decodeUtf8(const std::string& utf8)
{
    std::vector<char32_t> out;
    std::size_t i = 0;
    // Each turn decodes one character. For E3 81 82 the lead gives extra = 2 and code = 3; the
    // next bytes add six bits each, 3 * 64 + 1 = 193 and 193 * 64 + 2 = 12354, which is U+3042.
    while (i < utf8.size()) {
        const auto lead = std::uint8_t(utf8[i]);
        int extra = 0;
        char32_t code = 0;
        // The lowest code that needs a sequence of this length; anything below it is an overlong
        // form. C0 80 decodes to 0, which is under 0x80, and is refused.
        char32_t smallest = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1Fu;
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0Fu;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07u;
            smallest = 0x10000;
        } else {
            // A continuation byte with no lead before it, or a byte from 0xF8 up, which starts no
            // character.
            return std::nullopt;
        }
        // The bytes left include the lead, so they must outnumber `extra`. The subtraction cannot
        // wrap, as i is below the size here.
        if (utf8.size() - i <= std::size_t(extra))
            return std::nullopt;  // cut off in the middle of a character
        for (int k = 1; k <= extra; ++k) {
            const auto next = std::uint8_t(utf8[i + std::size_t(k)]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            code = (code << 6) | (next & 0x3Fu);
        }
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        out.push_back(code);
        i += std::size_t(extra) + 1;
    }
    return out;
}

}  // namespace

// A font file mapped into memory, so that every size of it opens without
// reading the file again.
class FontRenderer::MappedFile {
public:
    explicit MappedFile(const std::string& path)
    {
        // If this constructor throws, the destructor does not run, so each way out after the open
        // closes the descriptor by hand.
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            throw Error("cannot open the font file \"" + path + "\": " + std::strerror(errno));
        struct stat status {};
        // An empty file is refused here because mmap does not accept a length of 0.
        if (::fstat(descriptor, &status) != 0 || status.st_size <= 0) {
            ::close(descriptor);
            throw Error("cannot read the font file \"" + path + "\"");
        }
        size_ = std::size_t(status.st_size);
        data_ = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, descriptor, 0);
        // Saved before the close, which may overwrite errno. The mapping itself stays valid once
        // the descriptor is closed.
        const int mapError = errno;
        ::close(descriptor);
        if (data_ == MAP_FAILED)
            throw Error("cannot map the font file \"" + path + "\": " + std::strerror(mapError));
    }
    // Runs only for an object whose constructor finished, so data_ is a real mapping here and not
    // MAP_FAILED.
    ~MappedFile() { ::munmap(data_, size_); }
    // A copy would unmap the same pages a second time.
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const void* data() const { return data_; }
    std::size_t size() const { return size_; }
    // Lets the pages read so far go back to the system's file cache; a later
    // read of them maps them again from there, without reading the disk.
    void releasePages() const { ::madvise(data_, size_, MADV_DONTNEED); }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
};

FontRenderer::TtfLibrary::TtfLibrary()
{
    // When this throws, the destructor does not run, so TTF_Quit is called only for a TTF_Init
    // that succeeded.
    if (TTF_Init() != 0)
        throw Error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
}

FontRenderer::TtfLibrary::~TtfLibrary() { TTF_Quit(); }

FontRenderer::FontRenderer(const std::string& aliasFile, std::vector<FontSubstitute> substitutes)
    : substitutes_(std::move(substitutes)), config_(FcConfigCreate())
{
    // Taking an error code keeps std::filesystem from throwing its own exception; a path that
    // cannot be examined is reported as missing, through Error.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(aliasFile, ignored))
        throw Error("font alias file \"" + aliasFile + "\" does not exist");
    if (!config_)
        throw Error("fontconfig cannot make a configuration");
    if (FcConfigParseAndLoadFromMemory(config_.get(), reinterpret_cast<const FcChar8*>(kSystemFontFolders), FcTrue) !=
        FcTrue)
        throw Error("fontconfig cannot take the list of the system's font folders");
    // Fontconfig would look for a relative path in its own folder.
    const std::string absolute = std::filesystem::absolute(aliasFile, ignored).string();
    if (FcConfigParseAndLoad(config_.get(), fcString(absolute), FcTrue) != FcTrue)
        throw Error("font alias file \"" + aliasFile + "\" cannot be read by fontconfig");
    // Comes last, because it lists the fonts of the folders that the configuration knows by then.
    if (FcConfigBuildFonts(config_.get()) != FcTrue)
        throw Error("fontconfig cannot list the fonts of this machine");
}

// Defined here, where MappedFile is a complete type; the unique_ptrs in files_ need that to delete
// it.
FontRenderer::~FontRenderer() = default;

// Builds a pattern, lets the alias rules rewrite it and copies what is needed out of the best
// match. The Face it returns owns its strings and holds its own reference to the character set, so
// it does not depend on the patterns, which are freed on return.
FontRenderer::Face FontRenderer::match(const std::string& face, bool bold, const std::vector<char32_t>* text,
                                       std::vector<std::string>* requestedFamilies)
{
    Pattern pattern(FcPatternCreate());
    if (!pattern)
        throw Error("fontconfig cannot make a pattern for \"" + face + "\"");
    FcPatternAddString(pattern.get(), FC_FAMILY, fcString(face));
    // The language is a preference in the ranking, not a condition: a face without Japanese can
    // still be matched.
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    if (text != nullptr) {
        // Fontconfig ranks the character set above the family: the best match
        // is the face that lacks the fewest of the text's characters.
        const Owned<FcCharSet> wanted(FcCharSetCreate());
        if (!wanted)
            throw Error("fontconfig cannot make a character set for \"" + face + "\"");
        for (const char32_t c : *text) {
            if (!isControl(c))
                FcCharSetAddChar(wanted.get(), FcChar32(c));
        }
        FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
    }
    // The alias file's rules edit the family list here, so the requested families can be read only
    // after this step.
    FcConfigSubstitute(config_.get(), pattern.get(), FcMatchPattern);
    if (requestedFamilies != nullptr) {
        // The families the name stands for are bound strongly; those every
        // name falls back on are bound weakly.
        FcValue family{};
        FcValueBinding binding = FcValueBindingWeak;
        for (int i = 0; FcPatternGetWithBinding(pattern.get(), FC_FAMILY, i, &family, &binding) == FcResultMatch; ++i) {
            if (family.type == FcTypeString && binding != FcValueBindingWeak)
                requestedFamilies->emplace_back(reinterpret_cast<const char*>(family.u.s));
        }
    }
    // Fills in the properties the pattern leaves open, which FcFontMatch expects to be done before
    // it is called.
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // Fontconfig returns the closest font it has even when the family is absent, so a match does
    // not prove that the name is installed; facesFor compares the families for that.
    const Pattern matched(FcFontMatch(config_.get(), pattern.get(), &result));
    if (!matched)
        throw Error("no font on this machine can serve the face \"" + face + "\"");

    Face m;
    // Points into `matched`, so the text is copied while that pattern is alive.
    FcChar8* file = nullptr;
    if (FcPatternGetString(matched.get(), FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
        throw Error("fontconfig gives no font file for the face \"" + face + "\"");
    m.file = reinterpret_cast<const char*>(file);
    // Tells apart the faces of a collection file; it stays 0 when fontconfig gives none.
    int index = 0;
    if (FcPatternGetInteger(matched.get(), FC_INDEX, 0, &index) == FcResultMatch)
        m.index = index;
    // A font may carry several family names, for instance in different languages. All are kept, so
    // that facesFor can recognise it by any of them.
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(matched.get(), FC_FAMILY, i, &family) == FcResultMatch; ++i)
        m.families.emplace_back(reinterpret_cast<const char*>(family));
    if (!m.families.empty())
        m.family = m.families.front();
    // FcCharSetCopy takes a further reference, so the set outlives `matched`. Without a set the
    // member stays null, and hasEveryCharacter then counts nothing but control characters as
    // covered.
    FcCharSet* characters = nullptr;
    if (FcPatternGetCharSet(matched.get(), FC_CHARSET, 0, &characters) == FcResultMatch && characters != nullptr)
        m.characters.reset(FcCharSetCopy(characters));
    if (bold) {
        // A face without a bold weight of its own is drawn bold by SDL_ttf.
        // Fontconfig says so with "embolden" where the system's rules are
        // read; ours has no such rule, so the weight decides.
        FcBool embolden = FcFalse;
        FcPatternGetBool(matched.get(), FC_EMBOLDEN, 0, &embolden);
        int weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(matched.get(), FC_WEIGHT, 0, &weight);
        // A regular face (80) asked for in bold is under demibold (180) and gets the synthetic
        // style; a true bold (200) does not. A match that states no weight counts as regular.
        m.needsSyntheticBold = embolden == FcTrue || weight < FC_WEIGHT_DEMIBOLD;
    }
    return m;
}

const FontSubstitute* FontRenderer::substituteFor(const std::string& face) const
{
    // The name must be equal to the letter, unlike in sameFamily. The pointer leads into
    // substitutes_, which stays unchanged after construction.
    const auto found = std::find_if(substitutes_.begin(), substitutes_.end(),
                                    [&](const FontSubstitute& s) { return s.face == face; });
    return found == substitutes_.end() ? nullptr : &*found;
}

// Looks the list up or makes it with its first face, so a list handed out is never empty. Entries
// are not erased and a map does not move them, so the reference stays good while others are added.
// If match throws, nothing is stored and the next call tries again.
FontRenderer::FaceList& FontRenderer::facesFor(const std::string& face, bool bold)
{
    // The weight is part of the key because regular and bold may be served by different files.
    const auto key = std::make_tuple(face, bold);
    if (const auto found = faces_.find(key); found != faces_.end())
        return found->second;

    std::vector<std::string> requested;
    FaceList list;
    list.faces.push_back(match(face, bold, nullptr, &requested));
    const Face& first = list.faces.front();
    // With a stand-in named for the face, only that family is the face; a
    // name without one is served by any family it or our alias file names.
    if (const FontSubstitute* substitute = substituteFor(face))
        requested = {substitute->family};
    // One shared name is enough. If "A" was requested and the match calls itself "B" and "a", the
    // name counts as installed; if it is only "B", fontconfig fell back on another face.
    list.nameIsInstalled = std::any_of(first.families.begin(), first.families.end(), [&](const std::string& family) {
        return std::any_of(requested.begin(), requested.end(),
                           [&](const std::string& wanted) { return sameFamily(family, wanted); });
    });
    return faces_.emplace(key, std::move(list)).first->second;
}

namespace {

// Control characters pass in any face. Without `uncovered` the search stops at the first gap; with
// it, the whole text is walked and the missing code points are gathered for the error message, as
// in "U+3042 U+3044".
bool hasEveryCharacter(const FcCharSet* characters, const std::vector<char32_t>& text, std::string* uncovered)
{
    bool all = true;
    for (const char32_t c : text) {
        if (isControl(c) || (characters != nullptr && FcCharSetHasChar(characters, FcChar32(c)) == FcTrue))
            continue;
        all = false;
        if (uncovered == nullptr)
            break;
        const std::string name = codePoint(c);
        if (uncovered->find(name) != std::string::npos)
            continue;
        if (!uncovered->empty())
            uncovered->push_back(' ');
        uncovered->append(name);
    }
    return all;
}

}  // namespace

const FontRenderer::Face* FontRenderer::faceForText(const Font& font, const std::vector<char32_t>& text,
                                                    std::string* uncovered)
{
    FaceList& list = facesFor(font.face, font.bold);
    for (const Face& face : list.faces) {
        if (hasEveryCharacter(face.characters.get(), text, nullptr)) {
            if (&face != &list.faces.front() || !list.nameIsInstalled)
                noteStandIn(font.face, list, face);
            return &face;
        }
    }
    // Even the best match may lack characters. It is then dropped rather than added to the list,
    // and a later text that no known face covers is matched anew.
    Face best = match(font.face, font.bold, &text, nullptr);
    if (!hasEveryCharacter(best.characters.get(), text, uncovered))
        return nullptr;
    list.faces.push_back(std::move(best));
    noteStandIn(font.face, list, list.faces.back());
    return &list.faces.back();
}

void FontRenderer::noteStandIn(const std::string& face, const FaceList& list, const Face& standIn)
{
    if (!noted_.insert(face).second)
        return;
    std::string note = "font \"" + face + "\" ";
    if (list.nameIsInstalled) {
        note += "(" + list.faces.front().family + ") lacks characters of a text; such texts are drawn in " +
                standIn.family;
    } else {
        note += "is not installed; its texts are drawn in " + standIn.family;
        if (const FontSubstitute* substitute = substituteFor(face))
            note += "; the package " + substitute->package + " brings " + substitute->family + " for it";
    }
    std::cerr << note << std::endl;
}

// Returns the single font kept for this file and index, set to the size and weight asked for. A
// later call for the same face may change that same object, so the caller must be done with the
// pointer before it opens another text's font.
TTF_Font* FontRenderer::open(const Face& face, const Font& font)
{
    const int pixels = pointsToPixels(font.points);
    if (pixels <= 0)
        throw Error("font " + describe(font) + " is too small to draw");
    const auto key = std::make_tuple(face.file, face.index);
    auto found = fonts_.find(key);
    if (found == fonts_.end()) {
        // Faces of one collection file share a mapping, since files_ is keyed by the path alone
        // while fonts_ also uses the index.
        auto mapped = files_.find(face.file);
        if (mapped == files_.end())
            mapped = files_.emplace(face.file, std::make_unique<MappedFile>(face.file)).first;
        // SDL reads straight from the mapping without copying it, so the MappedFile must live
        // longer than the font.
        SDL_RWops* memory = SDL_RWFromConstMem(mapped->second->data(), int(mapped->second->size()));
        if (memory == nullptr)
            throw Error("cannot read the font file \"" + face.file + "\" for " + describe(font) + ": " +
                        SDL_GetError());
        // The 1 hands `memory` over to SDL_ttf, which closes it with the font and also when
        // opening fails, so it is not freed here.
        OpenFont opened(TTF_OpenFontIndexRW(memory, 1, pixels, long(face.index)));
        if (!opened)
            throw Error("cannot open the font file \"" + face.file + "\" for " + describe(font) + ": " +
                        TTF_GetError());
        // A new font has the normal style, which the false records; the check below then sets a
        // style only where bold must be made.
        found = fonts_.emplace(key, SizedFont{std::move(opened), pixels, false}).first;
    }
    SizedFont& sized = found->second;
    if (sized.pixels != pixels) {
        if (TTF_SetFontSize(sized.font.get(), pixels) != 0)
            throw Error("cannot size the font file \"" + face.file + "\" for " + describe(font) + ": " +
                        TTF_GetError());
        // Recorded only after SDL_ttf took the size, so a failed change is tried again at the next
        // call.
        sized.pixels = pixels;
    }
    if (sized.bold != face.needsSyntheticBold) {
        TTF_SetFontStyle(sized.font.get(), face.needsSyntheticBold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        sized.bold = face.needsSyntheticBold;
    }
    return sized.font.get();
}

TextMask FontRenderer::render(const Font& font, const std::string& utf8)
{
    // Text that is not UTF-8 is drawn as before stand-ins existed: in the
    // face found for the name, where SDL_ttf marks the broken bytes.
    const Face* face = &facesFor(font.face, font.bold).faces.front();
    if (const auto characters = decodeUtf8(utf8)) {
        std::string uncovered;
        face = faceForText(font, *characters, &uncovered);
        if (face == nullptr)
            throw Error("no font on this machine can draw " + uncovered + " of \"" + utf8 + "\" in " +
                        describe(font));
    }
    TTF_Font* ttf = open(*face, font);
    TextMask mask;
    // Set before the return for an empty text, which thus still gets the height of the font's
    // line.
    mask.height = TTF_FontHeight(ttf);
    if (utf8.empty())
        return mask;

    // The colour does not matter, as only the alpha, which holds the coverage, is kept.
    const SDL_Color white{255, 255, 255, 255};
    Surface drawn(TTF_RenderUTF8_Blended(ttf, utf8.c_str(), white));
    if (!drawn)
        throw Error("cannot draw \"" + utf8 + "\" in " + describe(font) + ": " + TTF_GetError());
    // The copy below reads 32-bit pixels with alpha in the top byte, so any other layout is
    // converted first. The old surface is freed only once the new one has been made.
    if (drawn->format->format != SDL_PIXELFORMAT_ARGB8888) {
        drawn.reset(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!drawn)
            throw Error("cannot convert \"" + utf8 + "\" drawn in " + describe(font) + ": " + SDL_GetError());
    }

    mask.width = drawn->w;
    // Starts at zero, so rows that the surface does not reach stay blank.
    mask.coverage.assign(std::size_t(mask.width) * std::size_t(mask.height), 0);
    // The font's line and the surface may differ in height: with 20 and 18, 18 rows are copied and
    // the last two stay blank; with 18 and 20, the surface's last two are left out.
    const int rows = std::min(mask.height, drawn->h);
    if (SDL_LockSurface(drawn.get()) != 0)
        throw Error("cannot read \"" + utf8 + "\" drawn in " + describe(font) + ": " + SDL_GetError());
    for (int y = 0; y < rows; ++y) {
        // The pitch counts bytes and may be more than four times the width, so the row is found in
        // bytes before the cast to pixels.
        const auto* source = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(drawn->pixels) +
                                                                      std::ptrdiff_t(y) * drawn->pitch);
        std::uint8_t* target = mask.coverage.data() + std::size_t(y) * std::size_t(mask.width);
        // The top byte is the alpha: 0x80FFFFFF gives a coverage of 0x80.
        for (int x = 0; x < mask.width; ++x)
            target[x] = std::uint8_t(source[x] >> 24);
    }
    SDL_UnlockSurface(drawn.get());
    // Covers the files of all faces opened so far, not just this one. The mappings remain, so the
    // open fonts go on working and the next text reads its pages back.
    for (const auto& [path, file] : files_)
        file->releasePages();
    return mask;
}

bool FontRenderer::providesAllGlyphs(const Font& font, const std::string& utf8)
{
    const auto characters = decodeUtf8(utf8);
    if (!characters)
        return false;
    const Face* face = faceForText(font, *characters, nullptr);
    if (face == nullptr)
        return false;
    TTF_Font* ttf = open(*face, font);
    for (const char32_t c : *characters) {
        if (TTF_GlyphIsProvided32(ttf, Uint32(c)) == 0)
            return false;
    }
    return true;
}

// The family is empty if fontconfig gave the matched face no name.
std::string FontRenderer::matchedFamily(const Font& font) { return facesFor(font.face, font.bold).faces.front().family; }

// The file beside the program wins; the installed one is taken only if that is missing and the
// installed one exists. If neither does, the path beside the program is returned, so that the
// FontRenderer's error names it.
std::string fontAliasFile(const std::string& dataFolder, const std::string& fileName)
{
    char* base = SDL_GetBasePath();
    if (base == nullptr)
        throw Error(std::string("cannot find the program's folder for the font alias file: ") + SDL_GetError());
    const std::filesystem::path folder = base;
    // SDL allocated the string, so SDL_free releases it, after `folder` has taken its copy.
    SDL_free(base);
    const std::filesystem::path beside = folder / fileName;
    const std::filesystem::path installed = folder / ".." / "share" / dataFolder / fileName;
    std::error_code ignored;
    // Normalising works on the text alone: /opt/bin/../share/data/file becomes
    // /opt/share/data/file.
    if (!std::filesystem::exists(beside, ignored) && std::filesystem::exists(installed, ignored))
        return installed.lexically_normal().string();
    return beside.string();
}

}  // namespace forms::sdl
