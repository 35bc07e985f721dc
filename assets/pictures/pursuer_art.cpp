#include "assets/pictures/pursuer_art.h"

#include "assets/pictures/art_frame.h"
#include "assets/pictures/picture_layout.h"

namespace assets {

using namespace layout;

namespace {

// A limb as a tapering band through three joints.
void drawLimb(FramedCanvas& art, PointF a, PointF b, PointF c, double widthA, double widthC, forms::Pixel colour)
{
    const double widthB = (widthA + widthC) / 2;
    art.line(a, b, (widthA + widthB) / 2, colour);
    art.line(b, c, (widthB + widthC) / 2, colour);
}

// In profile, facing right toward the centre, close against the left wall:
// leaning forward as he sneaks on, knees bent, the near arm raised before his
// chest. Design units: 89 x 346.
void drawSneakingProfile(FramedCanvas& art)
{
    // Legs: the far one reaching back, the near one bent forward; shoes.
    drawLimb(art, {38, 192}, {28, 264}, {17, 326}, 30, 15, kBlack);
    drawLimb(art, {56, 194}, {68, 262}, {62, 328}, 30, 15, kBlack);
    art.fillPolygon(Path{{8, 322}, {26, 320}, {33, 334}, {35, 346}, {0, 346}, {2, 334}}, kBlack);
    art.fillPolygon(Path{{52, 322}, {70, 322}, {74, 330}, {86, 336}, {89, 346}, {50, 346}}, kBlack);

    // Body: the back bowed a little, the chest ahead of the hips.
    Path body;
    body.moveTo({40, 50});
    body.quadTo({28, 58}, {26, 76});
    body.quadTo({20, 130}, {26, 176});
    body.quadTo({28, 200}, {44, 206});
    body.lineTo({66, 206});
    body.quadTo({72, 170}, {72, 150});
    body.quadTo({78, 104}, {72, 70});
    body.quadTo({68, 56}, {60, 50});
    art.fillPolygon(body, kBlack);

    // Head in profile: the skull, then the brow, nose, lips and chin on the right.
    art.fillEllipse(48, 26, 18, 24, kBlack);
    Path face;
    face.moveTo({56, 3});
    face.quadTo({64, 6}, {66, 15});
    face.lineTo({65, 20});
    face.lineTo({75, 31});
    face.lineTo({68, 33});
    face.lineTo({69, 37});
    face.lineTo({67, 39});
    face.lineTo({69, 44});
    face.quadTo({67, 51}, {60, 52});
    face.lineTo({46, 60});
    face.lineTo({44, 30});
    art.fillPolygon(face, kBlack);

    // The near arm: the upper arm down the side, the forearm raised ahead.
    drawLimb(art, {50, 72}, {46, 126}, {74, 104}, 19, 13, kSleeve);
    art.fillEllipse(79, 99, 6.5, 6.5, kBlack);
    art.fillPolygon(Path{{78, 92}, {86, 88}, {89, 93}, {84, 100}}, kBlack);
}

// Seen from behind at the bottom edge: the back of his head, his neck and
// shoulders, the upper arms in their sleeves. Design units: 142 x 139; the
// shoulders run past the bottom edge.
void drawBackOfHead(FramedCanvas& art)
{
    // Shoulders and back, with the sleeves at either side.
    Path back;
    back.moveTo({50, 86});
    back.quadTo({24, 92}, {10, 102});
    back.quadTo({0, 110}, {0, 124});
    back.lineTo({0, 150});
    back.lineTo({142, 150});
    back.lineTo({142, 124});
    back.quadTo({142, 110}, {132, 102});
    back.quadTo({118, 92}, {92, 86});
    art.fillPolygon(back, kBlack);

    Path leftSleeve;
    leftSleeve.moveTo({0, 150});
    leftSleeve.lineTo({0, 124});
    leftSleeve.quadTo({1, 110}, {12, 104});
    leftSleeve.quadTo({24, 108}, {27, 124});
    leftSleeve.lineTo({29, 150});
    art.fillPolygon(leftSleeve, kSleeve);
    Path rightSleeve;
    rightSleeve.moveTo({142, 150});
    rightSleeve.lineTo({142, 124});
    rightSleeve.quadTo({141, 110}, {130, 104});
    rightSleeve.quadTo({118, 108}, {115, 124});
    rightSleeve.lineTo({113, 150});
    art.fillPolygon(rightSleeve, kSleeve);

    // Neck, ears and the back of the head with its hair ragged at the top.
    art.fillPolygon(Path{{54, 60}, {88, 60}, {92, 92}, {50, 92}}, kBlack);
    art.fillEllipse(40, 46, 5, 10, kBlack);
    art.fillEllipse(102, 46, 5, 10, kBlack);
    art.fillEllipse(71, 40, 31, 38, kBlack);
    Path hair;
    hair.moveTo({44, 22});
    hair.lineTo({50, 8});
    hair.lineTo({58, 6});
    hair.lineTo({63, 1});
    hair.lineTo({71, 4});
    hair.lineTo({78, 0});
    hair.lineTo({84, 5});
    hair.lineTo({92, 7});
    hair.lineTo({98, 20});
    art.fillPolygon(hair, kBlack);
}

// Bent forward, facing left toward the centre, peering out in front of the
// right wall: his head low and ahead, his back arched behind it, the near arm
// hanging to his knee. Design units: 172 x 310.
void drawBentPeering(FramedCanvas& art)
{
    // Legs, knees bent, the near foot forward.
    drawLimb(art, {124, 186}, {100, 244}, {108, 298}, 34, 17, kBlack);
    drawLimb(art, {150, 190}, {148, 252}, {156, 298}, 34, 17, kBlack);
    art.fillPolygon(Path{{98, 292}, {118, 292}, {120, 310}, {78, 310}, {82, 300}}, kBlack);
    art.fillPolygon(Path{{146, 292}, {166, 290}, {172, 310}, {138, 310}}, kBlack);

    // Body: the arched back runs from the nape down to the hips.
    Path body;
    body.moveTo({44, 44});
    body.quadTo({80, 26}, {118, 54});
    body.quadTo({156, 86}, {168, 150});
    body.quadTo({172, 190}, {156, 206});
    body.lineTo({118, 204});
    body.quadTo({102, 170}, {86, 130});
    body.quadTo({70, 100}, {48, 84});
    art.fillPolygon(body, kBlack);

    // Head, low and pushed forward, the face turned to the left.
    art.fillEllipse(34, 38, 27, 30, kBlack);
    Path face;
    face.moveTo({14, 14});
    face.quadTo({8, 22}, {8, 30});
    face.lineTo({0, 44});
    face.lineTo({8, 47});
    face.lineTo({8, 54});
    face.quadTo({10, 64}, {22, 68});
    face.lineTo({34, 60});
    art.fillPolygon(face, kBlack);
    Path hair;
    hair.moveTo({12, 18});
    hair.lineTo({16, 6});
    hair.lineTo({26, 4});
    hair.lineTo({32, 0});
    hair.lineTo({40, 4});
    hair.lineTo({50, 4});
    hair.lineTo({58, 16});
    art.fillPolygon(hair, kBlack);

    // The near arm hanging forward, his hand at his knee.
    drawLimb(art, {80, 64}, {66, 126}, {84, 176}, 26, 16, kSleeve);
    art.fillEllipse(88, 184, 9, 11, kBlack);
}

}  // namespace

void stampPursuerFigures(forms::Bitmap& scene)
{
    stamp(scene, drawFitted(scene.size(), kPursuerLeftFigure, 89, 346, kGround, drawSneakingProfile));
    stamp(scene, drawFitted(scene.size(), kPursuerCentreFigure, 142, 139, kGround, drawBackOfHead));
    stamp(scene, drawFitted(scene.size(), kPursuerRightFigure, 172, 310, kGround, drawBentPeering));
}

}  // namespace assets
