#include "assets/pictures/street.h"

#include "assets/canvas.h"
#include "assets/pictures/picture_layout.h"
#include "assets/pictures/pursuer_art.h"

namespace assets {

using namespace layout;

namespace {

// Each block is a box seen in perspective: a front face square to the street,
// a side face turned toward the centre, 3-pixel black outlines between them.
// Edges lie on whole pixel columns and rows, so a corner (x, y) here is the top
// left of pixel (x, y).

void drawLeftBlock(Canvas& canvas)
{
    // The side face's top falls toward the centre, 28 pixels over its 48 columns.
    constexpr double kSlope = 28.0 / 48.0;
    auto sideTop = [](double x) { return 84 + (x - 157) * kSlope; };
    canvas.fillPolygon(Path{{0, 80}, {154, 80}, {154, 79}, {157, 79}, {157, sideTop(157) - 3},
                            {209, sideTop(209) - 3}, {209, 480}, {0, 480}},
                       kBlack);
    canvas.fillRect(0, 83, 154, 480, kWallFront);
    canvas.fillPolygon(Path{{157, sideTop(157)}, {206, sideTop(206)}, {206, 480}, {157, 480}}, kWallSide);
}

void drawRightBlock(Canvas& canvas)
{
    // The side face's top rises toward the front face, 9 pixels over 46 columns.
    constexpr double kSlope = 9.0 / 46.0;
    auto sideTop = [](double x) { return 170 - (x - 412) * kSlope; };
    canvas.fillPolygon(Path{{409, sideTop(409) - 3}, {459, sideTop(459) - 3}, {459, 157}, {640, 157}, {640, 480},
                            {409, 480}},
                       kBlack);
    canvas.fillPolygon(Path{{412, sideTop(412)}, {459, sideTop(459)}, {459, 480}, {412, 480}}, kWallSide);
    canvas.fillRect(462, 160, 640, 480, kWallFront);
}

}  // namespace

forms::Bitmap drawStreet()
{
    forms::Bitmap street(kScene.width, kScene.height, kGround);
    Canvas canvas(street);
    drawLeftBlock(canvas);
    drawRightBlock(canvas);
    return street;
}

forms::Bitmap drawPursuer()
{
    forms::Bitmap scene = drawStreet();
    stampPursuerFigures(scene);
    return scene;
}

forms::Bitmap drawPursuerWallsGone()
{
    forms::Bitmap scene = drawPursuer();
    Canvas(scene).replaceColour(kWallFront, kGround, scene.rect());
    return scene;
}

}  // namespace assets
