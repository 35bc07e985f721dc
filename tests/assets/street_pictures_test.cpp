// The street bp0 and the pursuer pictures bp1 and bp2: the regions and colours
// that the scene drawing copies from and fills boxes over.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "picture_test_support.h"

namespace picture_tests {
namespace {

constexpr Rect kLeftWallRegion{0, 75, 215, 405};
constexpr Rect kRightWallRegion{407, 150, 233, 330};
constexpr Rect kWomanBox{270, 140, 100, 200};
constexpr Rect kCentreBox{238, 338, 153, 142};

struct FigureBox {
    const char* place;
    Rect box;
    Rect figure;
};

constexpr std::array<FigureBox, 3> kFigureBoxes{{
    {"left", {42, 127, 102, 353}, span(51, 139, 134, 479)},
    {"centre", kCentreBox, span(243, 384, 341, 479)},
    {"right", {465, 169, 175, 311}, span(468, 639, 170, 479)},
}};

bool insideAnyFigureBox(int x, int y)
{
    for (const FigureBox& f : kFigureBoxes)
        if (f.box.contains(x, y))
            return true;
    return false;
}

Bitmap plainRed() { return Bitmap(640, 480, kRed); }

TEST(Street, IsPureRedOutsideTheWallRegions)
{
    const Bitmap street = assets::builtinPicture(BuiltinPicture::Street);
    const Rect notRed = boundsWhere(street.rect(), [&](int x, int y) {
        return street.at(x, y) != kRed && !kLeftWallRegion.contains(x, y) && !kRightWallRegion.contains(x, y);
    });
    EXPECT_TRUE(notRed.isEmpty()) << "pixels other than red outside the wall regions span " << testing::PrintToString(notRed);
}

TEST(Street, EachBlockCoversItsStatedSpan)
{
    const Bitmap street = assets::builtinPicture(BuiltinPicture::Street);
    const struct {
        Rect region;
        Rect block;
    } blocks[] = {
        {kLeftWallRegion, span(0, 208, 79, 479)},
        {kRightWallRegion, span(409, 639, 157, 479)},
    };
    for (const auto& b : blocks) {
        const Rect drawn = boundsWhere(b.region, [&](int x, int y) { return street.at(x, y) != kRed; });
        EXPECT_EQ(drawn, b.block);
    }
}

// Bands of the blocks that hold one colour throughout: faces and outlines.
TEST(Street, FacesAndOutlinesLieAtTheirColumnsAndRows)
{
    const Bitmap street = assets::builtinPicture(BuiltinPicture::Street);
    const struct {
        const char* what;
        Rect band;
        Pixel colour;
    } bands[] = {
        {"left top line", span(0, 153, 80, 82), kBlack},
        {"left front face", span(0, 153, 83, 479), kBlue},
        {"left edge line", span(154, 156, 79, 479), kBlack},
        {"left outer edge line", span(206, 208, 112, 479), kBlack},
        {"right outer edge line", span(409, 411, 170, 479), kBlack},
        {"right edge line", span(459, 461, 157, 479), kBlack},
        {"right top line", span(462, 639, 157, 159), kBlack},
        {"right front face", span(462, 639, 160, 479), kBlue},
    };
    for (const auto& b : bands) {
        SCOPED_TRACE(b.what);
        EXPECT_EQ(coloursIn(street, b.band), std::set<Pixel>{b.colour}) << describe(coloursIn(street, b.band));
    }
}

// Each side face is light blue from its sloping top down to the bottom edge,
// under a black outline 3 pixels thick with red ground above it.
TEST(Street, SideFacesSlopeUnderAThreePixelOutline)
{
    const Bitmap street = assets::builtinPicture(BuiltinPicture::Street);
    const struct {
        const char* what;
        int firstColumn;
        int lastColumn;
        int topAtFirst;  // "about": one row either way
        int topAtLast;
    } faces[] = {
        {"left side face", 157, 205, 84, 112},
        {"right side face", 412, 458, 170, 161},
    };
    for (const auto& face : faces) {
        SCOPED_TRACE(face.what);
        int previousTop = -1;
        for (int x = face.firstColumn; x <= face.lastColumn; ++x) {
            SCOPED_TRACE("column " + std::to_string(x));
            int top = 479;
            while (top > 0 && street.at(x, top - 1) == kLightBlue)
                --top;
            ASSERT_EQ(coloursIn(street, span(x, x, top, 479)), std::set<Pixel>{kLightBlue});
            ASSERT_GE(top, 3);
            EXPECT_EQ(coloursIn(street, span(x, x, top - 3, top - 1)), std::set<Pixel>{kBlack});
            EXPECT_EQ(coloursIn(street, span(x, x, 0, top - 4)), std::set<Pixel>{kRed});
            if (previousTop >= 0) {
                // The top runs straight from one end to the other, without steps back.
                if (face.topAtLast > face.topAtFirst) {
                    EXPECT_GE(top, previousTop);
                } else {
                    EXPECT_LE(top, previousTop);
                }
            }
            if (x == face.firstColumn) {
                EXPECT_NEAR(top, face.topAtFirst, 1);
            }
            if (x == face.lastColumn) {
                EXPECT_NEAR(top, face.topAtLast, 1);
            }
            previousTop = top;
        }
    }
}

// A gone wall is a red box over its region: nothing of the block may show
// outside it, so the picture becomes plain red but for the other wall.
TEST(Street, RedBoxOverEitherWallRegionLeavesNoTrace)
{
    const Bitmap street = assets::builtinPicture(BuiltinPicture::Street);
    const struct {
        const char* wall;
        Rect filled;
        Rect other;
    } cases[] = {
        {"left", kLeftWallRegion, kRightWallRegion},
        {"right", kRightWallRegion, kLeftWallRegion},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wall);
        Bitmap scene = street;
        scene.fill(c.filled, kRed);
        Bitmap expected = plainRed();
        expected.copyFrom(street, c.other, c.other.x, c.other.y);
        EXPECT_EQ(firstDifference(scene, expected, scene.rect()), "");
    }
}

TEST(Street, RedBoxOverTheCentreOrTheWomansBoxRestoresTheGroundExactly)
{
    const Bitmap street = assets::builtinPicture(BuiltinPicture::Street);
    for (const Rect& box : {kCentreBox, kWomanBox}) {
        SCOPED_TRACE(testing::PrintToString(box));
        Bitmap scene = street;
        scene.fill(box, kRed);
        EXPECT_EQ(firstDifference(scene, street, scene.rect()), "");
    }
}

TEST(Pursuer, EqualsTheStreetOutsideTheThreeFigureBoxes)
{
    const Bitmap street = assets::builtinPicture(BuiltinPicture::Street);
    const Bitmap pursuer = assets::builtinPicture(BuiltinPicture::Pursuer);
    const Rect changedOutside = boundsWhere(street.rect(), [&](int x, int y) {
        return pursuer.at(x, y) != street.at(x, y) && !insideAnyFigureBox(x, y);
    });
    EXPECT_TRUE(changedOutside.isEmpty()) << "changed outside the boxes: " << testing::PrintToString(changedOutside);
}

// Each figure is a black silhouette with grey-brown sleeves, inside its bounds;
// around it the box shows the street as it is.
TEST(Pursuer, EachFigureLiesWithinItsBoundsAsBlackAndGreyBrown)
{
    const Bitmap street = assets::builtinPicture(BuiltinPicture::Street);
    const Bitmap pursuer = assets::builtinPicture(BuiltinPicture::Pursuer);
    for (const FigureBox& f : kFigureBoxes) {
        SCOPED_TRACE(f.place);
        std::set<Pixel> figureColours;
        const Rect changed = boundsWhere(f.box, [&](int x, int y) {
            if (pursuer.at(x, y) == street.at(x, y))
                return false;
            figureColours.insert(pursuer.at(x, y));
            return true;
        });
        ASSERT_FALSE(changed.isEmpty());
        EXPECT_EQ(changed.intersected(f.figure), changed) << "figure spans " << testing::PrintToString(changed);
        EXPECT_EQ(figureColours, (std::set<Pixel>{kBlack, kGreyBrown})) << describe(figureColours);
    }
}

TEST(PursuerWallsGone, IsThePursuerWithEveryBlueTurnedRed)
{
    const Bitmap pursuer = assets::builtinPicture(BuiltinPicture::Pursuer);
    Bitmap expected = pursuer;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (expected.at(x, y) == kBlue)
                expected.set(x, y, kRed);
    const Bitmap gone = assets::builtinPicture(BuiltinPicture::PursuerWallsGone);
    EXPECT_EQ(firstDifference(gone, expected, gone.rect()), "");
}

// A side figure copied from bp2 onto its wall region filled red stands on plain
// red: no blue and no light blue anywhere in the region.
TEST(PursuerWallsGone, SideFigureOnAGoneWallShowsNoBlue)
{
    const Bitmap street = assets::builtinPicture(BuiltinPicture::Street);
    const Bitmap gone = assets::builtinPicture(BuiltinPicture::PursuerWallsGone);
    const struct {
        const FigureBox& figure;
        Rect region;
    } sides[] = {
        {kFigureBoxes[0], kLeftWallRegion},
        {kFigureBoxes[2], kRightWallRegion},
    };
    for (const auto& side : sides) {
        SCOPED_TRACE(side.figure.place);
        EXPECT_EQ(coloursIn(gone, side.figure.box), (std::set<Pixel>{kRed, kBlack, kGreyBrown}))
            << describe(coloursIn(gone, side.figure.box));
        Bitmap scene = street;
        scene.fill(side.region, kRed);
        scene.copyFrom(gone, side.figure.box, side.figure.box.x, side.figure.box.y);
        EXPECT_EQ(coloursIn(scene, side.region), (std::set<Pixel>{kRed, kBlack, kGreyBrown}))
            << describe(coloursIn(scene, side.region));
    }
}

}  // namespace
}  // namespace picture_tests
