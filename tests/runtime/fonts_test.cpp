#include "forms/sdl/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numeric>

#include "forms/error.h"
#include "pictures.h"

namespace {

using forms::Font;
using forms::sdl::FontRenderer;

const std::string kBrush = "ＦＡ 隷書Ｍ";
const std::string kGothic = "ＭＳ Ｐゴシック";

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
    return std::accumulate(mask.coverage.begin(), mask.coverage.end(), 0);
}

// Splits UTF-8 text into its characters.
std::vector<std::string> characters(const std::string& utf8)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = std::uint8_t(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.push_back(utf8.substr(i, length));
        i += length;
    }
    return out;
}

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
            if (character == " " || character == "　")
                continue;
            EXPECT_GT(totalCoverage(text().render(c.font, character)), 0) << character;
        }
    }
}

TEST_F(Fonts, EachFaceNameMapsToItsFreeSubstitute)
{
    const struct {
        Font font;
        const char* family;
    } cases[] = {
        {{kBrush, 20.25, false}, "AoyagiKouzanFontT"},
        {{kBrush, 20.25, true}, "AoyagiKouzanFontT"},
        {{kGothic, 9, false}, "IPAPGothic"},
        {{kGothic, 9, true}, "IPAPGothic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font.face + (c.font.bold ? " bold" : ""));
        EXPECT_EQ(text().matchedFamily(c.font), c.family);
    }
}

TEST(PointsToPixels, RoundsPointsAt96DotsPerInchToTheNearestPixel)
{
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
        EXPECT_GT(totalCoverage(bold), totalCoverage(normal) * 11 / 10);
    }
}

TEST_F(Fonts, EmptyTextIsALineOfNoWidth)
{
    const Font font{kBrush, 20.25, false};
    const forms::TextMask empty = text().render(font, "");
    EXPECT_EQ(empty.width, 0);
    EXPECT_TRUE(empty.coverage.empty());
    EXPECT_EQ(empty.height, text().render(font, "Label1").height);
}

TEST_F(Fonts, TextOutsideTheFaceOrBrokenUtf8LacksGlyphs)
{
    const Font gothic{kGothic, 9, true};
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
    EXPECT_TRUE(text().providesAllGlyphs(gothic, "追跡愛"));
    EXPECT_TRUE(text().providesAllGlyphs(gothic, ""));
}

TEST_F(Fonts, RepeatedRendersAgree)
{
    const Font font{kGothic, 9, true};
    const forms::TextMask first = text().render(font, "SUPPORTED BY Q8R");
    text().render({kGothic, 9, false}, "SUPPORTED BY Q8R");
    const forms::TextMask again = text().render(font, "SUPPORTED BY Q8R");
    EXPECT_EQ(first.width, again.width);
    EXPECT_EQ(first.coverage, again.coverage);
}

TEST(FontRenderer, MissingAliasFileIsAnErrorNamingIt)
{
    const std::string missing = ::testing::TempDir() + "/no-such-folder/quinbell-fonts.conf";
    try {
        FontRenderer text(missing);
        FAIL() << "a missing alias file was accepted";
    } catch (const forms::Error& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
}

TEST(FontRenderer, AliasFileThatIsNotFontconfigXmlIsAnError)
{
    // Fontconfig takes a file it has read once as loaded, so every run of
    // this test needs a file of its own.
    static int run = 0;
    const std::string broken = ::testing::TempDir() + "/broken-fonts-" + std::to_string(++run) + ".conf";
    {
        std::FILE* f = std::fopen(broken.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("<fontconfig><alias>", f);
        std::fclose(f);
    }
    EXPECT_THROW(FontRenderer text(broken), forms::Error);
}

TEST(FontRenderer, AliasFileIsLookedForBesideTheProgram)
{
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe");
    const std::filesystem::path alias = forms::sdl::fontAliasFile("quinbell", "quinbell-fonts.conf");
    EXPECT_TRUE(alias.is_absolute());
    EXPECT_EQ(alias.filename(), "quinbell-fonts.conf");
    EXPECT_EQ(std::filesystem::weakly_canonical(alias.parent_path()), program.parent_path());
}

}  // namespace
