#include "forms/sdl/fonts.h"

#include <SDL.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "forms/error.h"

namespace forms::sdl {

namespace {

struct PatternDestroyer {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDestroyer>;

struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFreer>;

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
    while (i < utf8.size()) {
        const auto lead = std::uint8_t(utf8[i]);
        int extra = 0;
        char32_t code = 0;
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
            return std::nullopt;
        }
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

FontRenderer::TtfLibrary::TtfLibrary()
{
    if (TTF_Init() != 0)
        throw Error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
}

FontRenderer::TtfLibrary::~TtfLibrary() { TTF_Quit(); }

FontRenderer::FontRenderer(const std::string& aliasFile, std::vector<FontSubstitute> substitutes)
    : substitutes_(std::move(substitutes))
{
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(aliasFile, ignored))
        throw Error("font alias file \"" + aliasFile + "\" does not exist");
    FcConfig* config = FcConfigGetCurrent();
    if (config == nullptr)
        throw Error("fontconfig has no configuration");
    // Fontconfig would look for a relative path in its own folder.
    const std::string absolute = std::filesystem::absolute(aliasFile, ignored).string();
    const auto* path = reinterpret_cast<const FcChar8*>(absolute.c_str());
    if (FcConfigParseAndLoad(config, path, FcTrue) != FcTrue)
        throw Error("font alias file \"" + aliasFile + "\" cannot be read by fontconfig");
}

const FontRenderer::Match& FontRenderer::match(const std::string& face, bool bold)
{
    const auto key = std::make_tuple(face, bold);
    if (const auto found = matches_.find(key); found != matches_.end())
        return found->second;

    Pattern pattern(FcPatternCreate());
    if (!pattern)
        throw Error("fontconfig cannot make a pattern for \"" + face + "\"");
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfig* config = FcConfigGetCurrent();
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern matched(FcFontMatch(config, pattern.get(), &result));
    if (!matched)
        throw Error("no font on this machine can serve the face \"" + face + "\"");

    Match m;
    FcChar8* file = nullptr;
    if (FcPatternGetString(matched.get(), FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
        throw Error("fontconfig gives no font file for the face \"" + face + "\"");
    m.file = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(matched.get(), FC_INDEX, 0, &index) == FcResultMatch)
        m.index = index;
    FcChar8* family = nullptr;
    if (FcPatternGetString(matched.get(), FC_FAMILY, 0, &family) == FcResultMatch && family != nullptr)
        m.family = reinterpret_cast<const char*>(family);
    if (bold) {
        // A face without a bold weight of its own is drawn bold by SDL_ttf.
        // Fontconfig says so with "embolden"; the weight test covers a
        // configuration without that rule.
        FcBool embolden = FcFalse;
        FcPatternGetBool(matched.get(), FC_EMBOLDEN, 0, &embolden);
        int weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(matched.get(), FC_WEIGHT, 0, &weight);
        m.needsSyntheticBold = embolden == FcTrue || weight < FC_WEIGHT_DEMIBOLD;
    }
    return matches_.emplace(key, std::move(m)).first->second;
}

TTF_Font* FontRenderer::open(const Font& font)
{
    const int pixels = pointsToPixels(font.points);
    const auto key = std::make_tuple(font.face, pixels, font.bold);
    if (const auto found = fonts_.find(key); found != fonts_.end())
        return found->second.get();

    if (pixels <= 0)
        throw Error("font " + describe(font) + " is too small to draw");
    const Match& m = match(font.face, font.bold);
    OpenFont opened(TTF_OpenFontIndex(m.file.c_str(), pixels, long(m.index)));
    if (!opened)
        throw Error("cannot open the font file \"" + m.file + "\" for " + describe(font) + ": " + TTF_GetError());
    if (m.needsSyntheticBold)
        TTF_SetFontStyle(opened.get(), TTF_STYLE_BOLD);
    return fonts_.emplace(key, std::move(opened)).first->second.get();
}

TextMask FontRenderer::render(const Font& font, const std::string& utf8)
{
    TTF_Font* ttf = open(font);
    TextMask mask;
    mask.height = TTF_FontHeight(ttf);
    if (utf8.empty())
        return mask;

    const SDL_Color white{255, 255, 255, 255};
    Surface drawn(TTF_RenderUTF8_Blended(ttf, utf8.c_str(), white));
    if (!drawn)
        throw Error("cannot draw \"" + utf8 + "\" in " + describe(font) + ": " + TTF_GetError());
    if (drawn->format->format != SDL_PIXELFORMAT_ARGB8888) {
        drawn.reset(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!drawn)
            throw Error("cannot convert \"" + utf8 + "\" drawn in " + describe(font) + ": " + SDL_GetError());
    }

    mask.width = drawn->w;
    mask.coverage.assign(std::size_t(mask.width) * std::size_t(mask.height), 0);
    const int rows = std::min(mask.height, drawn->h);
    if (SDL_LockSurface(drawn.get()) != 0)
        throw Error("cannot read \"" + utf8 + "\" drawn in " + describe(font) + ": " + SDL_GetError());
    for (int y = 0; y < rows; ++y) {
        const auto* source = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(drawn->pixels) +
                                                                      std::ptrdiff_t(y) * drawn->pitch);
        std::uint8_t* target = mask.coverage.data() + std::size_t(y) * std::size_t(mask.width);
        for (int x = 0; x < mask.width; ++x)
            target[x] = std::uint8_t(source[x] >> 24);
    }
    SDL_UnlockSurface(drawn.get());
    return mask;
}

bool FontRenderer::providesAllGlyphs(const Font& font, const std::string& utf8)
{
    TTF_Font* ttf = open(font);
    const auto characters = decodeUtf8(utf8);
    if (!characters)
        return false;
    for (const char32_t c : *characters) {
        if (TTF_GlyphIsProvided32(ttf, Uint32(c)) == 0)
            return false;
    }
    return true;
}

std::string FontRenderer::matchedFamily(const Font& font) { return match(font.face, font.bold).family; }

std::string fontAliasFile(const std::string& dataFolder, const std::string& fileName)
{
    char* base = SDL_GetBasePath();
    if (base == nullptr)
        throw Error(std::string("cannot find the program's folder for the font alias file: ") + SDL_GetError());
    const std::filesystem::path folder = base;
    SDL_free(base);
    const std::filesystem::path beside = folder / fileName;
    const std::filesystem::path installed = folder / ".." / "share" / dataFolder / fileName;
    std::error_code ignored;
    if (!std::filesystem::exists(beside, ignored) && std::filesystem::exists(installed, ignored))
        return installed.lexically_normal().string();
    return beside.string();
}

}  // namespace forms::sdl
