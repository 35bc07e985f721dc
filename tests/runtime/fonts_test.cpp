/*
 * Checks how FontRenderer turns a font and a UTF-8 text into a coverage mask, which family it
 * picks for a face name, and what it does when a face or a character is not there. The Fonts tests
 * share one renderer built from the game's alias file; the others build their own, some from alias
 * files they write first. Ink is judged by the sum or the maximum of the coverage bytes, and notes
 * about missing faces by capturing stderr.
 */
#include "forms/sdl/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/error.h"
#include "pictures.h"

namespace {

using forms::Font;
using forms::sdl::FontRenderer;

const std::string kBrush = "ＦＡ 隷書Ｍ";
const std::string kGothic = "ＭＳ Ｐゴシック";

// One renderer is built before the first test of the suite and deleted after the last. Whatever
// state it keeps passes from test to test, so no test may count on being the first to use it.
class Fonts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { text_ = new FontRenderer(runtime_tests::runtimeFile("quinbell-fonts.conf")); }
    static void TearDownTestSuite()
    {
        delete text_;
        text_ = nullptr;
    }
    static FontRenderer& text() { return *text_; }

private:
    static inline FontRenderer* text_ = nullptr;
};

int totalCoverage(const forms::TextMask& mask)
{
    // The start value 0 is an int, so the sum is too and does not wrap at 256. Half-covered edge
    // pixels count for less than solid ones, which makes this a measure of weight and not only of
    // area.
    return std::accumulate(mask.coverage.begin(), mask.coverage.end(), 0);
}

// Splits UTF-8 text into its characters.
std::vector<std::string> characters(const std::string& utf8)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = std::uint8_t(utf8[i]);
        // The lead byte alone decides the length: 追 starts with 0xE8 and takes 3 bytes. Nothing
        // checks the bytes that follow, so the text must be valid UTF-8.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.push_back(utf8.substr(i, length));
        i += length;
    }
    return out;
}

// The control's name serves only as the trace label; the checks use the text and the font.
struct ControlText {
    const char* control;
    std::string text;
    Font font;
};

// Every text the window's controls show, in its own font.
const ControlText kControlTexts[] = {
    // The window manager draws the caption in a face of its own. The brush
    // face draws its wave dash blank, so of our faces the gothic one stands for
    // the caption; the title slide borrows its wave dash too.
    {"Form1 caption", "クインベル　～ミルフェア～", {kGothic, 20.25, false}},
    {"lbd at creation", "Label1", {kBrush, 20.25, false}},
    {"lb0", "追跡愛; 0", {kBrush, 20.25, false}},
    {"lbd", "警戒心; 0", {kBrush, 20.25, false}},
    {"CM2", "復活", {kBrush, 27.75, false}},
    {"Command1", "次・・・", {kBrush, 14.25, false}},
    {"Label1", "　やっと二人きりになれたね・・・", {kBrush, 20.25, false}},
    {"Label2(2)", "[クインベル] the end", {kBrush, 11.25, false}},
    {"Label2(0)", "PRODUCED BY VORANEK", {kGothic, 9, true}},
    {"Label2(1)", "SUPPORTED BY Q8R", {kGothic, 9, true}},
};

TEST_F(Fonts, EveryControlTextHasAllItsGlyphsAndRenders)
{
    for (const ControlText& c : kControlTexts) {
        SCOPED_TRACE(c.control);
        EXPECT_TRUE(text().providesAllGlyphs(c.font, c.text));
        const forms::TextMask mask = text().render(c.font, c.text);
        // A line must be at least as tall as the font's pixel size and at most twice that: 20.25
        // points are 27 pixels, so 27 to 54 rows.
        const int pixels = forms::pointsToPixels(c.font.points);
        EXPECT_GE(mask.height, pixels);
        EXPECT_LE(mask.height, 2 * pixels);
        ASSERT_EQ(mask.coverage.size(), std::size_t(mask.width) * std::size_t(mask.height));
        // Every text has at least two characters, and some of its ink is solid.
        EXPECT_GT(mask.width, pixels);
        EXPECT_GE(*std::max_element(mask.coverage.begin(), mask.coverage.end()), 224);
        // A face may hold a glyph that draws nothing; every visible character
        // must leave ink of its own.
        for (const std::string& character : characters(c.text)) {
            // The ordinary and the full-width space are meant to be blank.
            if (character == " " || character == "　")
                continue;
            // Each character is drawn by itself, because in the mask of the whole text the ink of
            // its neighbours would hide a blank one.
            EXPECT_GT(totalCoverage(text().render(c.font, character)), 0) << character;
        }
    }
}

TEST_F(Fonts, EachFaceNameMapsToItsFreeSubstitute)
{
    // The game's two faces appear in both weights, since asking for bold must not lead to another
    // family.
    const struct {
        Font font;
        const char* family;
    } cases[] = {
        {{kBrush, 20.25, false}, "AoyagiKouzanFontT"},
        {{kBrush, 20.25, true}, "AoyagiKouzanFontT"},
        {{kGothic, 9, false}, "IPAPGothic"},
        {{kGothic, 9, true}, "IPAPGothic"},
        // A plain sans face, and a face that is not installed, are drawn in
        // the gothic face rather than in the brush one.
        {{"sans-serif", 9, false}, "IPAPGothic"},
        {{"Quinbell Plain Sans", 20.25, true}, "IPAPGothic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font.face + (c.font.bold ? " bold" : ""));
        EXPECT_EQ(text().matchedFamily(c.font), c.family);
    }
}

TEST(PointsToPixels, RoundsPointsAt96DotsPerInchToTheNearestPixel)
{
    // A point is 1/72 inch, so pixels are points * 96 / 72: 20.25 gives 27 and 27.75 gives 37.
    // 0.375 gives exactly 0.5, the case that settles which way a tie goes.
    const struct {
        double points;
        int pixels;
    } cases[] = {
        {9, 12}, {11.25, 15}, {14.25, 19}, {20.25, 27}, {27.75, 37},
        {0, 0}, {0.375, 1},  // half a pixel goes up
        {12, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        EXPECT_EQ(forms::pointsToPixels(c.points), c.pixels);
    }
}

TEST_F(Fonts, LinesGrowWithTheSizesOfTheGame)
{
    int previousHeight = 0;
    int previousWidth = 0;
    // The sizes must stay in rising order, as each mask is compared with the one before. They come
    // to 12, 15, 19, 27 and 37 pixels.
    for (const double points : {9.0, 11.25, 14.25, 20.25, 27.75}) {
        SCOPED_TRACE(points);
        const forms::TextMask mask = text().render({kBrush, points, false}, "次・・・");
        EXPECT_GT(mask.height, previousHeight);
        EXPECT_GT(mask.width, previousWidth);
        previousHeight = mask.height;
        previousWidth = mask.width;
    }
}

TEST_F(Fonts, BoldIsHeavierThanNormal)
{
    for (const std::string& face : {kGothic, kBrush}) {
        SCOPED_TRACE(face);
        const forms::TextMask normal = text().render({face, 9, false}, "PRODUCED BY VORANEK");
        const forms::TextMask bold = text().render({face, 9, true}, "PRODUCED BY VORANEK");
        EXPECT_GE(bold.width, normal.width);
        // Bold needs over a tenth more ink, so a stray difference of a few pixels does not count.
        // Multiplying before dividing keeps the integer arithmetic from losing the margin: 1000
        // asks for more than 1100.
        EXPECT_GT(totalCoverage(bold), totalCoverage(normal) * 11 / 10);
    }
}

TEST_F(Fonts, EmptyTextIsALineOfNoWidth)
{
    const Font font{kBrush, 20.25, false};
    const forms::TextMask empty = text().render(font, "");
    EXPECT_EQ(empty.width, 0);
    EXPECT_TRUE(empty.coverage.empty());
    // Without characters the mask still has the height of a normal line, so a caller that places
    // lines by height need not treat empty text apart.
    EXPECT_EQ(empty.height, text().render(font, "Label1").height);
}

TEST_F(Fonts, TextOutsideTheFaceOrBrokenUtf8LacksGlyphs)
{
    const Font gothic{kGothic, 9, true};
    // The bytes E6 84 are 愛 without its last byte, C0 AF spells the one-byte slash 2F in two, and
    // ED A0 80 would decode to U+D800, half of a UTF-16 pair. Each must count as lacking a glyph,
    // not be skipped or end in an exception.
    const struct {
        const char* what;
        std::string utf8;
    } cases[] = {
        {"a private-use character", "追跡\U0010FFFD"},
        {"a cut-off character", "追跡\xE6\x84"},
        {"a stray continuation byte", "\x80"},
        {"an overlong slash", "\xC0\xAF"},
        {"a surrogate", "\xED\xA0\x80"},
        {"a byte that never starts a character", "a\xFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(text().providesAllGlyphs(gothic, c.utf8));
    }
    // The same text with 愛 complete is accepted, so it is the cut that fails above. Empty text
    // asks for no glyph and so lacks none.
    EXPECT_TRUE(text().providesAllGlyphs(gothic, "追跡愛"));
    EXPECT_TRUE(text().providesAllGlyphs(gothic, ""));
}

TEST_F(Fonts, RepeatedRendersAgree)
{
    const Font font{kGothic, 9, true};
    const forms::TextMask first = text().render(font, "SUPPORTED BY Q8R");
    // Drawing the normal weight in between would expose a weight setting that is left behind and
    // leaks into the next bold render.
    text().render({kGothic, 9, false}, "SUPPORTED BY Q8R");
    const forms::TextMask again = text().render(font, "SUPPORTED BY Q8R");
    EXPECT_EQ(first.width, again.width);
    EXPECT_EQ(first.coverage, again.coverage);
}

// An alias file of this test run, named for the test that writes it.
std::string writeAliasFile(const std::string& name, const std::string& aliases)
{
    const std::string path = ::testing::TempDir() + "/" + name + "-fonts.conf";
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr)
        throw std::runtime_error("cannot write " + path);
    // The XML frame is added here, so callers pass only the alias elements.
    std::fputs(("<?xml version=\"1.0\"?>\n<fontconfig>\n" + aliases + "</fontconfig>\n").c_str(), f);
    std::fclose(f);
    return path;
}

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    // The search goes on after the whole match, so overlapping matches count once: "aa" is found
    // once in "aaa". The part must not be empty, or the search would find the same place for ever.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The tests rely on no installed font having either of these family names.
const std::string kLostBrush = "Quinbell Lost Brush";
const std::string kNotInstalled = "Quinbell Family Nobody Packages";
const std::string kLostPackage = "fonts-quinbell-lost";
// Each entry gives the face asked for, the family that stands in for it, and the package holding
// that family.
const std::vector<forms::FontSubstitute> kGameSubstitutes = {
    {kBrush, "AoyagiKouzanFontT", "fonts-aoyagi-kouzan-t"},
    {kGothic, "IPAPGothic", "fonts-ipafont-gothic"},
};

// One row holds what the renderer is built from, the font and text it draws, and what it must
// print on stderr about them.
struct StandInCase {
    const char* what;
    std::string aliases;  // empty: the game's alias file
    std::vector<forms::FontSubstitute> substitutes;
    Font font;
    std::string text;
    std::vector<std::string> noteNames;  // empty: nothing is said
    bool notePackage = false;            // whether the note names kLostPackage
};

// GCC 12 at -O3 takes a braced Font inside a table of cases for uninitialised.
Font fontOf(const std::string& face, double points, bool bold)
{
    Font font;
    font.face = face;
    font.points = points;
    font.bold = bold;
    return font;
}

// The rows are built at start-up from the strings above, which therefore have to stay defined
// earlier in this file. Rows without note names expect silence. The face that no substitute is
// listed for expects its own name but no package, and the last row expects both face and family,
// because there the font is present and only a character is missing.
const StandInCase kStandInCases[] = {
    {"the game's faces where they are installed", "", kGameSubstitutes, fontOf(kBrush, 20.25, false),
     "　やっと二人きりになれたね・・・", {}},
    {"a face our alias file maps to a family that is not installed",
     "<alias binding=\"same\"><family>" + kLostBrush + "</family><prefer><family>" + kNotInstalled +
         "</family></prefer></alias>\n",
     {{kLostBrush, kNotInstalled, kLostPackage}}, fontOf(kLostBrush, 20.25, false), "追跡愛; 0", {kLostBrush}, true},
    {"a face whose stand-in is not installed", "", {{kBrush, kNotInstalled, kLostPackage}}, fontOf(kBrush, 14.25, false),
     "次・・・", {kBrush}, true},
    {"a face that nothing stands in for and is not installed", "", {}, fontOf("Quinbell Plain Sans", 9, false),
     "cannot open 追跡.bmp", {"Quinbell Plain Sans"}},
    {"a plain sans face asked for by name", "", kGameSubstitutes, fontOf("sans-serif", 9, false), "cannot open 追跡.bmp", {}},
    {"a bold face that is not installed", "", {{kGothic, kNotInstalled, kLostPackage}}, fontOf(kGothic, 9, true),
     "PRODUCED BY 警戒心", {kGothic}, true},
    // The brush face has no glyph of this character; the gothic face has.
    {"an installed face that lacks a character", "", kGameSubstitutes, fontOf(kBrush, 20.25, false), "追跡愛傻",
     {kBrush, "AoyagiKouzanFontT"}},
};

TEST(FontStandIns, TextDrawsInAFaceWithAllItsCharactersAndTheMissingFaceIsNamedOnce)
{
    int run = 0;
    for (const StandInCase& c : kStandInCases) {
        SCOPED_TRACE(c.what);
        const std::string alias = c.aliases.empty()
                                      ? runtime_tests::runtimeFile("quinbell-fonts.conf")
                                      : writeAliasFile("stand-in-" + std::to_string(++run), c.aliases);
        ::testing::internal::CaptureStderr();
        std::string said;
        try {
            // A fresh renderer for each row starts the count of notes from nothing. It is built
            // and destroyed while stderr is captured, so its whole life is covered.
            FontRenderer text(alias, c.substitutes);
            // The second round would bring out a note that is repeated on every render.
            for (int time = 0; time < 2; ++time) {
                const forms::TextMask mask = text.render(c.font, c.text);
                EXPECT_GT(mask.width, forms::pointsToPixels(c.font.points));
                EXPECT_GE(*std::max_element(mask.coverage.begin(), mask.coverage.end()), 224);
                EXPECT_TRUE(text.providesAllGlyphs(c.font, c.text));
            }
            for (const std::string& character : characters(c.text)) {
                if (character == " " || character == "　")
                    continue;
                EXPECT_GT(totalCoverage(text.render(c.font, character)), 0) << character;
            }
        } catch (...) {
            // The capture has to end before the exception leaves, since GoogleTest allows only one
            // stderr capture at a time and the next one would abort the run.
            said = ::testing::internal::GetCapturedStderr();
            throw;
        }
        said = ::testing::internal::GetCapturedStderr();
        if (c.noteNames.empty()) {
            EXPECT_EQ(said, "");
            continue;
        }
        // One line break means one note for all the renders above, both whole texts and single
        // characters.
        EXPECT_EQ(occurrences(said, "\n"), 1) << said;
        for (const std::string& name : c.noteNames)
            EXPECT_EQ(occurrences(said, name), 1) << said;
        EXPECT_EQ(occurrences(said, kLostPackage), c.notePackage ? 1 : 0) << said;
    }
}

TEST(FontStandIns, TextThatNoInstalledFaceCoversIsAnErrorNamingTheFont)
{
    const std::string alias = writeAliasFile(
        "uncovered", "<alias binding=\"same\"><family>" + kLostBrush + "</family><prefer><family>" + kNotInstalled +
                         "</family></prefer></alias>\n");
    // The faces stand as pointers: GCC 12 at -O3 takes a Font held in a local
    // table of cases for uninitialised.
    const struct {
        const char* what;
        const std::string* face;
        double points;
        bool bold;
        const char* text;
        const char* character;
    } cases[] = {
        {"a private-use character in an installed face", &kBrush, 20.25, false, "追跡\U0010FFFD", "U+10FFFD"},
        {"an unassigned character in an installed face", &kGothic, 9, true, "a\u0378b", "U+0378"},
        {"a private-use character in a missing face", &kLostBrush, 20.25, false, "\U0010FFFD愛", "U+10FFFD"},
    };
    ::testing::internal::CaptureStderr();
    {
        // The inner block destroys the renderer before the capture ends. The captured notes are
        // dropped, as only the exceptions matter here.
        FontRenderer text(alias, kGameSubstitutes);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            const Font font = fontOf(*c.face, c.points, c.bold);
            try {
                text.render(font, c.text);
                ADD_FAILURE() << "a text no face covers was drawn";
            } catch (const forms::Error& e) {
                const std::string message = e.what();
                EXPECT_NE(message.find(font.face), std::string::npos) << message;
                EXPECT_NE(message.find(c.character), std::string::npos) << message;
            }
            EXPECT_FALSE(text.providesAllGlyphs(font, c.text));
            // The face still draws the texts it covers.
            EXPECT_GT(totalCoverage(text.render(font, "追跡")), 0);
        }
    }
    ::testing::internal::GetCapturedStderr();
}

TEST(FontRenderer, MissingAliasFileIsAnErrorNamingIt)
{
    const std::string missing = ::testing::TempDir() + "/no-such-folder/quinbell-fonts.conf";
    try {
        // The constructor itself has to fail, before any text is drawn.
        FontRenderer text(missing);
        FAIL() << "a missing alias file was accepted";
    } catch (const forms::Error& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
}

TEST(FontRenderer, AliasFileThatIsNotFontconfigXmlIsAnError)
{
    // Every run of this test writes a file of its own, so that no run reads
    // a file an earlier one left.
    static int run = 0;
    const std::string broken = ::testing::TempDir() + "/broken-fonts-" + std::to_string(++run) + ".conf";
    {
        std::FILE* f = std::fopen(broken.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // Both elements are left open, so this is not well-formed XML.
        std::fputs("<fontconfig><alias>", f);
        // Closing flushes the text to disk; the renderer below opens the file by its path.
        std::fclose(f);
    }
    EXPECT_THROW(FontRenderer text(broken), forms::Error);
}

TEST(FontRenderer, AliasFileIsLookedForBesideTheProgram)
{
    // On Linux this link leads to the running test program, so the expected folder does not depend
    // on the working directory.
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe");
    const std::filesystem::path alias = forms::sdl::fontAliasFile("quinbell", "quinbell-fonts.conf");
    EXPECT_TRUE(alias.is_absolute());
    EXPECT_EQ(alias.filename(), "quinbell-fonts.conf");
    // Links in the returned folder are resolved as well, since the program's path already is;
    // otherwise two spellings of one folder would compare unequal.
    EXPECT_EQ(std::filesystem::weakly_canonical(alias.parent_path()), program.parent_path());
}

}  // namespace
