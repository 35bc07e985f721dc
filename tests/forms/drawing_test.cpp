#include <functional>
#include <string>

#include "tests/forms/engine_fixture.h"

using forms::Bitmap;
using forms::Pixel;
using forms::Rect;

namespace {

const Pixel kBlue = forms::rgb(0, 0, 255);

struct ClipCase {
    std::string name;
    Rect target;  // where the operation draws, in drawing coordinates of the surface
};

// Every edge of the 40x30 drawing area, corners, and wholly outside.
const ClipCase kClipCases[] = {
    {"inside", {5, 5, 8, 6}},
    {"over the left edge", {-4, 5, 8, 6}},
    {"over the top edge", {5, -3, 8, 6}},
    {"over the right edge", {36, 5, 8, 6}},
    {"over the bottom edge", {5, 27, 8, 6}},
    {"over the top left corner", {-5, -5, 8, 8}},
    {"over the bottom right corner", {35, 26, 8, 8}},
    {"left of the area", {-20, 5, 8, 6}},
    {"below the area", {5, 40, 8, 6}},
};

}  // namespace

class ClippingTest : public EngineTest, public ::testing::WithParamInterface<ClipCase> {
protected:
    // The screen that an operation should leave: `before` with `value(x, y)`
    // at each point of `target` that lies in the drawing area, but under the
    // label on the surface.
    Bitmap expected(const Bitmap& before, const Rect& target, const std::function<Pixel(int, int)>& value) const
    {
        Bitmap out = before;
        const Rect drawing{0, 0, 40, 30};
        const Rect labelArea{20, 0, 10, 6};
        for (int y = target.y; y < target.bottom(); ++y)
            for (int x = target.x; x < target.right(); ++x)
                if (drawing.contains(x, y) && !labelArea.contains(x, y))
                    out.set(x + 2, y + 2, value(x, y));
        return out;
    }
};

TEST_P(ClippingTest, BlockCopyLandsOnlyInTheVisibleDrawingArea)
{
    const Rect t = GetParam().target;
    const Bitmap before = form.screen();
    forms::BitBlt(screenBox, t.x, t.y, t.width, t.height, holder, 1, 2, forms::SRCCOPY);
    EXPECT_EQ(form.screen(), expected(before, t, [&](int x, int y) {
                  return holder.picture().at(x - t.x + 1, y - t.y + 2);
              }));
}

TEST_P(ClippingTest, FilledBoxLandsOnlyInTheVisibleDrawingArea)
{
    const Rect t = GetParam().target;
    const Bitmap before = form.screen();
    forms::fillBox(screenBox, float(t.x), float(t.y), float(t.right()), float(t.bottom()), kBlue);
    EXPECT_EQ(form.screen(), expected(before, t, [](int, int) { return kBlue; }));
}

TEST_P(ClippingTest, StretchedCopyLandsOnlyInTheVisibleDrawingArea)
{
    // Twice the size: each source pixel covers two by two target pixels.
    const Rect t = GetParam().target;
    const Bitmap before = form.screen();
    forms::StretchBlt(screenBox, t.x, t.y, t.width, t.height, holder, 0, 0, t.width / 2, t.height / 2, forms::SRCCOPY);
    EXPECT_EQ(form.screen(), expected(before, t, [&](int x, int y) {
                  return holder.picture().at((x - t.x) / 2, (y - t.y) / 2);
              }));
}

INSTANTIATE_TEST_SUITE_P(EveryEdge, ClippingTest, ::testing::ValuesIn(kClipCases), [](const ::testing::TestParamInfo<ClipCase>& param) {
    std::string name = param.param.name;
    for (char& c : name)
        if (c == ' ')
            c = '_';
    return name;
});

TEST_F(EngineTest, BlockCopyReadsOnlyWhatTheSourcePictureHolds)
{
    // A copy reaching past the holder's 10x10 picture leaves the rest alone.
    const Bitmap before = form.screen();
    forms::BitBlt(screenBox, 0, 10, 8, 8, holder, 6, 6, forms::SRCCOPY);
    for (int y = 10; y < 18; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(at(x, y), x < 4 && y < 14 ? holder.picture().at(x + 6, y - 4) : before.at(x + 2, y + 2))
                << x << "," << y;
}

TEST_F(EngineTest, DrawingNeverLandsOnAControlAbove)
{
    forms::PictureBox& panel = form.addPictureBox(nullptr, "panel", {10, 10, 12, 12});
    const Bitmap before = form.screen();
    forms::fillBox(screenBox, 0, 0, 40, 30, kBlue);
    const Rect panelArea = form.screenRect(panel), labelArea = form.screenRect(label);
    for (int y = 2; y < 32; ++y)
        for (int x = 2; x < 42; ++x) {
            const bool covered = panelArea.contains(x, y) || labelArea.contains(x, y);
            EXPECT_EQ(form.screen().at(x, y), covered ? before.at(x, y) : kBlue) << x << "," << y;
        }
}

TEST_F(EngineTest, FilledBoxTakesCornersInEitherOrderAndWithFractions)
{
    struct Case {
        float x1, y1, x2, y2;
    };
    // Each corner goes to the nearest pixel edge, a tie to the even one: every
    // case covers columns 2 to 7 and rows 4 to 7.
    const Case cases[] = {
        {2, 4, 8, 8},
        {8, 8, 2, 4},
        {8, 4, 2, 8},
        {2.4f, 3.6f, 7.5f, 8.5f},
        {7.6f, 7.5f, 1.5f, 4.4f},
    };
    for (const Case& c : cases) {
        forms::fillBox(screenBox, 0, 0, 20, 20, forms::rgb(0, 0, 0));
        forms::fillBox(screenBox, c.x1, c.y1, c.x2, c.y2, kBlue);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                EXPECT_EQ(at(x, y) == kBlue, x >= 2 && x <= 7 && y >= 4 && y <= 7)
                    << "box " << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " at " << x << "," << y;
    }
}

TEST_F(EngineTest, StretchedCopyWithNegativeTopKeepsItsScale)
{
    // A 10x10 picture stretched to 20x40 from y -12: only its lower part shows,
    // each source row four target rows high, as if the top were not cut.
    forms::StretchBlt(screenBox, 3, -12, 20, 40, holder, 0, 0, 10, 10, forms::SRCCOPY);
    for (int y = 0; y < 28; ++y)
        for (int x = 3; x < 20; ++x)
            EXPECT_EQ(at(x, y), holder.picture().at((x - 3) / 2, (y + 12) / 4)) << x << "," << y;
}

TEST_F(EngineTest, OnlySourceCopyIsUnderstood)
{
    const Bitmap before = form.screen();
    EXPECT_EQ(forms::BitBlt(screenBox, 0, 0, 5, 5, holder, 0, 0, forms::RasterOperation(0x00EE0086u)), 0);
    EXPECT_EQ(form.screen(), before);
    EXPECT_NE(forms::BitBlt(screenBox, 0, 0, 5, 5, holder, 0, 0, forms::SRCCOPY), 0);
}

TEST_F(EngineTest, SoundCallReturnsAtOnceAndRecordsTheFile)
{
    EXPECT_NE(forms::sndPlaySoundA(form, "UOH.WAV", forms::SND_ASYNC), 0);
    EXPECT_EQ(backend.soundsPlayed(), std::vector<std::string>{"UOH.WAV"});
}
