#include "assets/runtime/slides.h"

#include <gtest/gtest.h>

#include <memory>

#include "forms/error.h"
#include "forms/sdl/fonts.h"
#include "pictures.h"

namespace {

using assets::drawSlide;
using assets::kNextButtonArea;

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
        return {width_, 20, std::vector<std::uint8_t>(std::size_t(width_) * 20, 255)};
    }

private:
    int width_;
};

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

TEST(Slides, AreThreeDifferentPictures)
{
    const forms::Bitmap first = drawSlide(1, fonts());
    const forms::Bitmap second = drawSlide(2, fonts());
    const forms::Bitmap third = drawSlide(3, fonts());
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    EXPECT_NE(first, third);
}

TEST(Slides, OnlyOneToThreeExist)
{
    for (const int number : {0, 4, -1}) {
        SCOPED_TRACE(number);
        EXPECT_THROW(drawSlide(number, fonts()), forms::Error);
    }
}

TEST(Slides, ALineTooWideForTheSlideIsRefused)
{
    FixedWidthInk tooWide(620);
    for (int number = 1; number <= assets::kSlideCount; ++number) {
        SCOPED_TRACE(number);
        EXPECT_THROW(drawSlide(number, tooWide), forms::Error);
    }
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
