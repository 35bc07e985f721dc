// The palette picture form the built-in pictures are carried in.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "assets/pictures/palette_picture.h"
#include "picture_test_support.h"

namespace picture_tests {
namespace {

using assets::decodePalettePicture;
using assets::encodePalettePicture;

// Long runs that cross rows and pass the 256-pixel limit of one run, and as
// many colours as a palette holds.
TEST(PalettePicture, EncodesAndDecodesBackExactly)
{
    Bitmap picture(300, 40, kRed);
    picture.fill({0, 10, 300, 3}, kBlack);
    picture.set(299, 39, kWhite);
    // With red, black and white, 256 colours in all.
    for (int i = 0; i < 253; ++i)
        picture.set(i, 20, forms::rgb(std::uint8_t(i), 7, std::uint8_t(255 - i)));
    const assets::PalettePicture encoded = encodePalettePicture(picture);
    EXPECT_EQ(encoded.palette.size(), 256u);
    EXPECT_LT(encoded.runs.size(), std::size_t(picture.width() * picture.height()) / 10);
    EXPECT_EQ(decodePalettePicture(encoded.width, encoded.height, encoded.palette, encoded.runs), picture);
}

TEST(PalettePicture, MoreThan256ColoursCannotBeEncoded)
{
    Bitmap picture(257, 1);
    for (int i = 0; i < 257; ++i)
        picture.set(i, 0, forms::rgb(std::uint8_t(i % 256), std::uint8_t(i / 256), 0));
    EXPECT_THROW(encodePalettePicture(picture), std::invalid_argument);
}

TEST(PalettePicture, DecodingRejectsRunsThatDoNotFitThePicture)
{
    const std::vector<Pixel> palette{kRed, kBlack};
    const struct {
        const char* what;
        std::vector<std::uint8_t> runs;
    } cases[] = {
        {"too few pixels", {4, 0}},          // 5 of 6
        {"too many pixels", {4, 0, 1, 1}},   // 7 of 6
        {"an index past the palette", {5, 2}},
        {"half a run", {5, 0, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(decodePalettePicture(3, 2, palette, c.runs), std::invalid_argument);
    }
    EXPECT_EQ(decodePalettePicture(3, 2, palette, std::vector<std::uint8_t>{2, 0, 2, 1}),
              [] {
                  Bitmap expected(3, 2, kRed);
                  expected.fill({0, 1, 3, 1}, kBlack);
                  return expected;
              }());
}

}  // namespace
}  // namespace picture_tests
