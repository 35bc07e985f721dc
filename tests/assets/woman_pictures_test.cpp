// The woman's pictures pt(0..5) and ptn(0..5): where her figure lies in each,
// and that each copies onto the street without an edge.

#include <gtest/gtest.h>

#include <string>

#include "picture_test_support.h"

namespace picture_tests {
namespace {

// Top-left corner of the picture on the street. The bounds in the table are relative to the
// picture, so a test on the whole scene must add this offset first.
constexpr forms::Point kWomanPlace{270, 140};

enum class Pose { Walking, LookingBack };

struct WomanCase {
    Pose pose;
    int index;
    Rect figure;
};

// Names the test after pose and index, such as "Walking0". GoogleTest needs these names to be
// unique and made of letters, digits or underscores.
std::string caseName(const testing::TestParamInfo<WomanCase>& info)
{
    return std::string(info.param.pose == Pose::Walking ? "Walking" : "LookingBack") +
           std::to_string(info.param.index);
}

Bitmap pictureOf(const WomanCase& c)
{
    return c.pose == Pose::Walking ? assets::womanWalking(c.index) : assets::womanLookingBack(c.index);
}

// The arguments of span are the first and last column, then the first and last row, both ends
// included. Walking 0 thus covers rows 12 to 193, 182 of them, and Walking 5 only rows 79 to 100,
// which is 22.
const WomanCase kWomanCases[] = {
    {Pose::Walking, 0, span(24, 64, 12, 193)},
    {Pose::Walking, 1, span(32, 62, 35, 171)},
    {Pose::Walking, 2, span(38, 60, 48, 150)},
    {Pose::Walking, 3, span(37, 52, 60, 127)},
    {Pose::Walking, 4, span(41, 50, 71, 112)},
    {Pose::Walking, 5, span(43, 48, 79, 100)},
    {Pose::LookingBack, 0, span(23, 58, 19, 190)},
    {Pose::LookingBack, 1, span(30, 58, 34, 170)},
    {Pose::LookingBack, 2, span(38, 58, 44, 146)},
    {Pose::LookingBack, 3, span(40, 55, 58, 129)},
    {Pose::LookingBack, 4, span(41, 50, 73, 113)},
    {Pose::LookingBack, 5, span(46, 51, 77, 100)},
};

class WomanPicture : public testing::TestWithParam<WomanCase> {};

// Everything that is not pure red counts as figure, so one stray pixel outside the listed bounds
// widens the box and fails the case.
TEST_P(WomanPicture, FigureSpansExactlyItsBounds)
{
    const Bitmap picture = pictureOf(GetParam());
    EXPECT_EQ(boundsOfColoursOtherThan(picture, kRed), GetParam().figure);
}

TEST_P(WomanPicture, EveryBorderPixelIsPureRed)
{
    const Bitmap picture = pictureOf(GetParam());
    const int w = picture.width(), h = picture.height();
    for (const Rect& edge : {span(0, w - 1, 0, 0), span(0, w - 1, h - 1, h - 1), span(0, 0, 0, h - 1),
                             span(w - 1, w - 1, 0, h - 1)}) {
        SCOPED_TRACE(testing::PrintToString(edge));
        EXPECT_EQ(coloursIn(picture, edge), std::set<Pixel>{kRed});
    }
}

// Copied whole to her place on the street, the picture changes nothing but her
// figure: no edge of the 100x200 rectangle can show.
TEST_P(WomanPicture, CopiedOntoTheStreetChangesOnlyHerFigure)
{
    const Bitmap street = assets::builtinPicture(BuiltinPicture::Street);
    const Bitmap picture = pictureOf(GetParam());
    Bitmap scene = street;
    scene.copyFrom(picture, picture.rect(), kWomanPlace.x, kWomanPlace.y);
    // For Walking 0 this gives columns 294 to 334 and rows 152 to 333. A figure pixel equal to the
    // street beneath it does not count as changed, so each outermost row and column needs one that
    // differs.
    const Rect figureOnScene = GetParam().figure.translated(kWomanPlace.x, kWomanPlace.y);
    const Rect changed = boundsWhere(scene.rect(), [&](int x, int y) { return scene.at(x, y) != street.at(x, y); });
    EXPECT_EQ(changed, figureOnScene);
}

INSTANTIATE_TEST_SUITE_P(EachDistance, WomanPicture, testing::ValuesIn(kWomanCases), caseName);

}  // namespace
}  // namespace picture_tests
