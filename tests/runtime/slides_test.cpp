#include "assets/runtime/slides.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "forms/error.h"
#include "forms/sdl/fonts.h"
#include "pictures.h"

namespace {

using assets::drawSlide;
using assets::kNextButtonArea;

// Built on the first call and kept until the program ends, so the slide tests and BlankInk share
// one renderer. If construction throws, the next call tries again.
forms::sdl::FontRenderer& fonts()
{
    static forms::sdl::FontRenderer renderer(runtime_tests::runtimeFile("quinbell-fonts.conf"));
    return renderer;
}

// Lays out text exactly as the real fonts do, but leaves no ink: what differs
// between a slide drawn with it and one drawn with the real fonts is text.
class BlankInk : public forms::TextRenderer {
public:
    forms::TextMask render(const forms::Font& font, const std::string& utf8) override
    {
        forms::TextMask mask = fonts().render(font, utf8);
        // Only the coverage is cleared. Width, height and buffer size stay as measured, so a
        // layout based on them does not move.
        std::fill(mask.coverage.begin(), mask.coverage.end(), 0);
        return mask;
    }
};

// Gives every line the same mask, as wide as asked.
class FixedWidthInk : public forms::TextRenderer {
public:
    explicit FixedWidthInk(int width) : width_(width) {}
    forms::TextMask render(const forms::Font&, const std::string&) override
    {
        // Ignores font and text: every line is a solid block 20 pixels high, so width alone
        // decides whether it fits.
        return {width_, 20, std::vector<std::uint8_t>(std::size_t(width_) * 20, 255)};
    }

private:
    int width_;
};

// Draws with the real fonts and keeps every piece of text that a slide asks for.
class RecordingInk : public forms::TextRenderer {
public:
    struct Run {
        forms::Font font;
        std::string utf8;
    };

    forms::TextMask render(const forms::Font& font, const std::string& utf8) override
    {
        runs.push_back({font, utf8});
        return fonts().render(font, utf8);
    }

    std::vector<Run> runs;
};

// The characters of UTF-8 text, each as its own UTF-8 string.
std::vector<std::string> characters(const std::string& utf8)
{
    std::vector<std::string> result;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        result.push_back(utf8.substr(i, length));
        i += length;
    }
    return result;
}

bool anyInk(const forms::TextMask& mask)
{
    return std::any_of(mask.coverage.begin(), mask.coverage.end(), [](std::uint8_t c) { return c != 0; });
}

// Counts pixels that differ in any channel, alpha included. The right and bottom edges are left
// out, and the area must lie within both pictures.
int differingPixels(const forms::Bitmap& a, const forms::Bitmap& b, const forms::Rect& area)
{
    int count = 0;
    for (int y = area.y; y < area.bottom(); ++y)
        for (int x = area.x; x < area.right(); ++x)
            count += a.at(x, y) != b.at(x, y) ? 1 : 0;
    return count;
}

TEST(Slides, AreOpaqueAndOfTheGameScreensSize)
{
    for (int number = 1; number <= assets::kSlideCount; ++number) {
        SCOPED_TRACE(number);
        const forms::Bitmap slide = drawSlide(number, fonts());
        ASSERT_EQ(slide.size(), (forms::Size{640, 480}));
        for (const forms::Pixel p : slide.pixels())
            ASSERT_EQ(forms::alphaOf(p), 255);
    }
}

TEST(Slides, CarryTextButNoneWhereTheNextButtonSits)
{
    BlankInk blank;
    for (int number = 1; number <= assets::kSlideCount; ++number) {
        SCOPED_TRACE(number);
        const forms::Bitmap withText = drawSlide(number, fonts());
        const forms::Bitmap withoutText = drawSlide(number, blank);
        EXPECT_EQ(differingPixels(withText, withoutText, kNextButtonArea), 0);
        // Even the short title slide has thousands of inked pixels.
        EXPECT_GT(differingPixels(withText, withoutText, withText.rect()), 3000);
    }
}

// A face without a glyph draws a stand-in box or a gap, and some faces carry a
// glyph that draws nothing (the brush face's wave dash): either way a word of
// the slide goes missing for the player.
TEST(Slides, EveryCharacterIsDrawnByItsOwnFace)
{
    for (int number = 1; number <= assets::kSlideCount; ++number) {
        SCOPED_TRACE(number);
        RecordingInk ink;
        drawSlide(number, ink);
        ASSERT_FALSE(ink.runs.empty());
        for (const RecordingInk::Run& run : ink.runs) {
            SCOPED_TRACE(run.font.face + ": " + run.utf8);
            EXPECT_TRUE(fonts().providesAllGlyphs(run.font, run.utf8));
            for (const std::string& c : characters(run.utf8)) {
                if (c != " " && c != "　") {
                    EXPECT_TRUE(anyInk(fonts().render(run.font, c))) << "\"" << c << "\" draws nothing";
                }
            }
        }
    }
}

TEST(Slides, AreThreeDifferentPictures)
{
    const forms::Bitmap first = drawSlide(1, fonts());
    const forms::Bitmap second = drawSlide(2, fonts());
    const forms::Bitmap third = drawSlide(3, fonts());
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    // The first and third need their own check, as two unequal neighbours do not rule out that
    // these match.
    EXPECT_NE(first, third);
}

TEST(Slides, OnlyOneToThreeExist)
{
    // The numbers just outside the range on both sides, and a negative one.
    for (const int number : {0, 4, -1}) {
        SCOPED_TRACE(number);
        EXPECT_THROW(drawSlide(number, fonts()), forms::Error);
    }
}

TEST(Slides, ALineTooWideForTheSlideIsRefused)
{
    // 620 is less than the slide's 640 pixels, so the refusal must come from the room left for a
    // line, not from the picture's edge.
    FixedWidthInk tooWide(620);
    for (int number = 1; number <= assets::kSlideCount; ++number) {
        SCOPED_TRACE(number);
        EXPECT_THROW(drawSlide(number, tooWide), forms::Error);
    }
    // The same renderer with short lines must pass, which shows that width was the reason for the
    // refusal.
    FixedWidthInk narrow(8);
    for (int number = 1; number <= assets::kSlideCount; ++number) {
        SCOPED_TRACE(number);
        EXPECT_NO_THROW(drawSlide(number, narrow));
    }
}

TEST(Slides, MadeFilesHoldTheseSlides)
{
    for (int number = 1; number <= assets::kSlideCount; ++number) {
        SCOPED_TRACE(number);
        const auto made = runtime_tests::engineLoad(runtime_tests::runtimeFile("op" + std::to_string(number) + ".bmp"));
        ASSERT_TRUE(made) << runtime_tests::loadError();
        EXPECT_EQ(*made, drawSlide(number, fonts()));
    }
}

}  // namespace
