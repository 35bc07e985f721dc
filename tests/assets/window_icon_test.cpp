// The window icon: 32x32, opaque, in the classic 16 colours, a red figure on black.

#include <gtest/gtest.h>

#include <algorithm>

#include "picture_test_support.h"

namespace picture_tests {
namespace {

TEST(WindowIcon, IsThirtyTwoSquareOpaqueInTheClassicSixteenColours)
{
    const Bitmap icon = assets::builtinPicture(BuiltinPicture::WindowIcon);
    ASSERT_EQ(icon.size(), (forms::Size{32, 32}));
    std::set<Pixel> palette;
    for (int i = 0; i < 16; ++i)
        palette.insert(forms::paletteColor(i));
    for (const Pixel p : coloursIn(icon)) {
        EXPECT_EQ(forms::alphaOf(p), 0xFF) << describe(p);
        EXPECT_TRUE(palette.count(p)) << describe(p) << " is not a classic palette colour";
    }
}

TEST(WindowIcon, IsOneRedFigureOnBlack)
{
    const Bitmap icon = assets::builtinPicture(BuiltinPicture::WindowIcon);
    EXPECT_EQ(coloursIn(icon), (std::set<Pixel>{kBlack, kRed}));
    for (const forms::Point corner : {forms::Point{0, 0}, {31, 0}, {0, 31}, {31, 31}})
        EXPECT_EQ(icon.at(corner.x, corner.y), kBlack);
    const auto pieces = connectedPieces(icon.rect(), [&](int x, int y) { return icon.at(x, y) == kRed; });
    ASSERT_EQ(pieces.size(), 1u);
    // A figure, not a fill: it takes a small part of the icon, yet spans most of it.
    EXPECT_LT(pieces[0].size(), 32u * 32u / 3);
    const Rect figure = boundsOfColoursOtherThan(icon, kBlack);
    EXPECT_GE(figure.width, 24);
    EXPECT_GE(figure.height, 20);
}

}  // namespace
}  // namespace picture_tests
