// What holds for every picture the program carries: its size, its colours,
// opacity, and that the carried copy is the one the drawing code makes.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "assets/pictures/picture_recipes.h"
#include "picture_test_support.h"

namespace picture_tests {
namespace {

constexpr Pixel kDarkRed = forms::rgb(128, 0, 0);
constexpr Pixel kDarkerRed = forms::rgb(85, 0, 0);
constexpr Pixel kMidRed = forms::rgb(170, 0, 0);
constexpr Pixel kNavy = forms::rgb(0, 0, 85);
constexpr Pixel kMidBlue = forms::rgb(0, 0, 170);

struct PictureRule {
    BuiltinPicture which;
    forms::Size size;
    std::set<Pixel> allowed;   // no other colour may appear
    std::set<Pixel> required;  // each of these must appear
};

std::vector<PictureRule> pictureRules()
{
    const std::set<Pixel> street{kRed, kBlue, kLightBlue, kBlack};
    const std::set<Pixel> pursuer{kRed, kBlue, kLightBlue, kBlack, kGreyBrown};
    const std::set<Pixel> pursuerWallsGone{kRed, kLightBlue, kBlack, kGreyBrown};
    // The smaller figures may have a few dark pixels at their edges.
    const std::set<Pixel> walking{kRed, kBlack, kDarkRed, kNavy, kMidBlue};
    const std::set<Pixel> lookingBack{kRed, kBlack, kDarkRed, kDarkerRed, kMidRed};
    std::vector<PictureRule> rules{
        {BuiltinPicture::Street, {640, 480}, street, street},
        {BuiltinPicture::Pursuer, {640, 480}, pursuer, pursuer},
        {BuiltinPicture::PursuerWallsGone, {640, 480}, pursuerWallsGone, pursuerWallsGone},
        {BuiltinPicture::Lost, {200, 100}, {kRed, kBlack, kPurple}, {kRed, kBlack, kPurple}},
        {BuiltinPicture::Ending, {640, 480}, {kWhite, kRed, kBlack}, {kWhite, kRed, kBlack}},
    };
    for (int i = 0; i < assets::kWomanPictureCount; ++i) {
        rules.push_back({BuiltinPicture(int(BuiltinPicture::WomanWalking0) + i), {100, 200}, walking, {kRed, kBlack}});
        rules.push_back(
            {BuiltinPicture(int(BuiltinPicture::WomanLookingBack0) + i), {100, 200}, lookingBack, {kRed, kBlack}});
    }
    return rules;
}

std::string nameOf(BuiltinPicture which)
{
    return std::string(assets::pictureRecipes()[std::size_t(which)].enumerator);
}

TEST(BuiltinPictures, EachHasItsSizeAndOnlyItsColours)
{
    const std::vector<PictureRule> rules = pictureRules();
    // Every picture but the icon, which has a rule of its own, is in the table.
    EXPECT_EQ(rules.size(), std::size_t(assets::kBuiltinPictureCount - 1));
    for (const PictureRule& rule : rules) {
        SCOPED_TRACE(nameOf(rule.which));
        const Bitmap picture = assets::builtinPicture(rule.which);
        EXPECT_EQ(picture.size(), rule.size);
        const std::set<Pixel> colours = coloursIn(picture);
        std::set<Pixel> unexpected;
        std::set_difference(colours.begin(), colours.end(), rule.allowed.begin(), rule.allowed.end(),
                            std::inserter(unexpected, unexpected.end()));
        EXPECT_TRUE(unexpected.empty()) << "colours not allowed: " << describe(unexpected);
        std::set<Pixel> missing;
        std::set_difference(rule.required.begin(), rule.required.end(), colours.begin(), colours.end(),
                            std::inserter(missing, missing.end()));
        EXPECT_TRUE(missing.empty()) << "colours missing: " << describe(missing);
    }
}

TEST(BuiltinPictures, EveryPixelIsOpaque)
{
    for (int i = 0; i < assets::kBuiltinPictureCount; ++i) {
        const Bitmap picture = assets::builtinPicture(BuiltinPicture(i));
        const bool opaque = std::all_of(picture.pixels().begin(), picture.pixels().end(),
                                        [](Pixel p) { return forms::alphaOf(p) == 0xFF; });
        EXPECT_TRUE(opaque) << nameOf(BuiltinPicture(i));
    }
}

// The program carries encoded copies made at build time; they must decode to
// exactly what the drawing code draws now.
TEST(BuiltinPictures, CarriedCopiesDecodeToTheDrawnPictures)
{
    for (const assets::PictureRecipe& recipe : assets::pictureRecipes()) {
        SCOPED_TRACE(std::string(recipe.enumerator));
        const Bitmap drawn = recipe.draw();
        const Bitmap carried = assets::builtinPicture(recipe.which);
        ASSERT_EQ(carried.size(), drawn.size());
        EXPECT_EQ(firstDifference(carried, drawn, drawn.rect()), "");
    }
}

TEST(BuiltinPictures, WomanPicturesByIndexAreTheNumberedOnes)
{
    for (int i = 0; i < assets::kWomanPictureCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(assets::womanWalking(i), assets::builtinPicture(BuiltinPicture(int(BuiltinPicture::WomanWalking0) + i)));
        EXPECT_EQ(assets::womanLookingBack(i),
                  assets::builtinPicture(BuiltinPicture(int(BuiltinPicture::WomanLookingBack0) + i)));
    }
    // Neighbouring indexes hold different pictures, so a shifted lookup shows.
    EXPECT_NE(assets::womanWalking(0), assets::womanWalking(1));
    EXPECT_NE(assets::womanWalking(5), assets::womanLookingBack(5));
}

TEST(BuiltinPictures, WomanIndexOutsideZeroToFiveThrows)
{
    for (const int index : {-1, 6, 100}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(assets::womanWalking(index), std::out_of_range);
        EXPECT_THROW(assets::womanLookingBack(index), std::out_of_range);
    }
}

}  // namespace
}  // namespace picture_tests
