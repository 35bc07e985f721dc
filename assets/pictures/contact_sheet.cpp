// Writes a PNG contact sheet of every built-in picture, as the game carries
// them, and of the scene composed from them at each distance step, for a person
// to look over. It also reports how long decoding all the pictures takes.
//
// Usage: contact_sheet [OUTPUT.png]   (default: contact-sheet.png)

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "assets/pictures/builtin_pictures.h"
#include "assets/pictures/picture_layout.h"
#include "assets/pictures/png_file.h"

namespace {

using assets::BuiltinPicture;
using namespace assets::layout;

constexpr int kGap = 10;
constexpr forms::Pixel kSheetBackground = forms::rgb(96, 96, 96);

enum class Place { Left, Centre, Right };

struct SceneState {
    int dist;
    Place place;
    bool wallGoneLeft;
    bool wallGoneRight;
    bool lookingBack;
};

// A few states of play, one per distance step.
constexpr std::array<SceneState, 6> kScenes{{
    {0, Place::Left, false, false, false},
    {1, Place::Centre, false, false, false},
    {2, Place::Right, false, false, true},
    {3, Place::Left, true, false, true},
    {4, Place::Centre, true, true, false},
    {5, Place::Right, false, true, false},
}};

// The scene as the game draws it: the street, each wall standing or filled over
// in ground red, the woman, then the pursuer copied from his picture.
forms::Bitmap composeScene(const SceneState& state)
{
    const forms::Bitmap street = assets::builtinPicture(BuiltinPicture::Street);
    const forms::Bitmap pursuer = assets::builtinPicture(BuiltinPicture::Pursuer);
    const forms::Bitmap pursuerWallsGone = assets::builtinPicture(BuiltinPicture::PursuerWallsGone);
    forms::Bitmap scene = street;
    if (state.wallGoneLeft)
        scene.fill(kLeftWallRegion, kGround);
    if (state.wallGoneRight)
        scene.fill(kRightWallRegion, kGround);
    const forms::Bitmap woman =
        state.lookingBack ? assets::womanLookingBack(state.dist) : assets::womanWalking(state.dist);
    scene.copyFrom(woman, woman.rect(), kWomanPlace.x, kWomanPlace.y);
    switch (state.place) {
    case Place::Left:
        scene.copyFrom(state.wallGoneLeft ? pursuerWallsGone : pursuer, kPursuerLeftBox, kPursuerLeftBox.x,
                       kPursuerLeftBox.y);
        break;
    case Place::Centre:
        scene.copyFrom(pursuer, kPursuerCentreBox, kPursuerCentreBox.x, kPursuerCentreBox.y);
        break;
    case Place::Right:
        scene.copyFrom(state.wallGoneRight ? pursuerWallsGone : pursuer, kPursuerRightBox, kPursuerRightBox.x,
                       kPursuerRightBox.y);
        break;
    }
    return scene;
}

forms::Bitmap enlarged(const forms::Bitmap& picture, int factor)
{
    forms::Bitmap out(picture.width() * factor, picture.height() * factor);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.set(x, y, picture.at(x / factor, y / factor));
    return out;
}

void place(forms::Bitmap& sheet, const forms::Bitmap& picture, int x, int y)
{
    sheet.copyFrom(picture, picture.rect(), x, y);
}

forms::Bitmap makeSheet()
{
    const int column = kScene.width + kGap;
    const int row = kScene.height + kGap;
    // The small pictures take two rows of women, then the word lost beside the icon.
    constexpr int kIconEnlarged = 4;
    const int smallRow = 2 * (kWoman.height + kGap) + std::max(kLost.height, kIconEnlarged * kIcon.height) + kGap;
    forms::Bitmap sheet(3 * column + kGap, kGap + row + std::max(row, smallRow) + 2 * row, kSheetBackground);

    const std::array streets{BuiltinPicture::Street, BuiltinPicture::Pursuer, BuiltinPicture::PursuerWallsGone};
    for (std::size_t i = 0; i < streets.size(); ++i)
        place(sheet, assets::builtinPicture(streets[i]), kGap + int(i) * column, kGap);

    const int top = kGap + row;
    place(sheet, assets::builtinPicture(BuiltinPicture::Ending), kGap, top);
    const int womenLeft = kGap + column;
    for (int i = 0; i < assets::kWomanPictureCount; ++i) {
        place(sheet, assets::womanWalking(i), womenLeft + i * (kWoman.width + kGap), top);
        place(sheet, assets::womanLookingBack(i), womenLeft + i * (kWoman.width + kGap), top + kWoman.height + kGap);
    }
    const int lowerTop = top + 2 * (kWoman.height + kGap);
    place(sheet, assets::builtinPicture(BuiltinPicture::Lost), womenLeft, lowerTop);
    place(sheet, enlarged(assets::builtinPicture(BuiltinPicture::WindowIcon), kIconEnlarged), womenLeft + kLost.width + kGap,
          lowerTop);
    place(sheet, enlarged(assets::womanWalking(0), 2), kGap + 2 * column, top);
    place(sheet, enlarged(assets::womanLookingBack(0), 2), kGap + 2 * column + 2 * kWoman.width + kGap, top);

    for (std::size_t i = 0; i < kScenes.size(); ++i)
        place(sheet, composeScene(kScenes[i]), kGap + int(i % 3) * column,
              top + std::max(row, smallRow) + int(i / 3) * row);
    return sheet;
}

double millisecondsToDecodeAll()
{
    const auto start = std::chrono::steady_clock::now();
    std::size_t pixels = 0;
    for (int i = 0; i < assets::kBuiltinPictureCount; ++i)
        pixels += assets::builtinPicture(BuiltinPicture(i)).pixels().size();
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    if (pixels == 0)
        std::puts("no pixels decoded");
    return spent.count();
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string path = argc > 1 ? argv[1] : "contact-sheet.png";
    // The first pass is what the game pays at start-up; later ones show the
    // steady cost, once the memory has been handed out before.
    const double first = millisecondsToDecodeAll();
    constexpr int kRounds = 20;
    double later = 0;
    for (int round = 0; round < kRounds; ++round)
        later += millisecondsToDecodeAll();
    std::printf("decoding all %d built-in pictures: %.2f ms the first time, %.2f ms on average after\n",
                assets::kBuiltinPictureCount, first, later / kRounds);
    if (!assets::writePng(path, makeSheet())) {
        std::fprintf(stderr, "contact_sheet: cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("wrote %s\n", path.c_str());
    return 0;
}
