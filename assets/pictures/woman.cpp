#include "assets/pictures/woman.h"

#include <stdexcept>
#include <string>

#include "assets/pictures/art_frame.h"
#include "assets/pictures/picture_layout.h"

namespace assets {

using namespace layout;

namespace {

// Thin red lines that mark the hair, the belt and the boot tops only hold up
// while the figure is drawn at least this large; smaller, they would cut it.
constexpr double kDetailScale = 0.5;

void checkIndex(int index)
{
    if (index < 0 || index >= int(kWomanWalkingFigure.size()))
        throw std::out_of_range("the woman has no picture for distance step " + std::to_string(index));
}

// Seen from behind, walking away: long hair over the shoulders, a knee-length
// coat, boots; the left foot planted, the right one lifting off behind her.
// Design units: 40 x 180.
void drawFromBehind(FramedCanvas& art)
{
    const bool details = art.frame().scale() >= kDetailScale;

    // Legs between the coat's hem and the boots.
    art.fillPolygon(Path{{14, 118}, {19, 118}, {18.5, 142}, {14.5, 142}}, kBlack);
    art.fillPolygon(Path{{21.5, 118}, {26.5, 118}, {26, 138}, {22, 138}}, kBlack);
    // Boots: the planted one down to the ground, the lifting one showing its sole.
    Path plantedBoot;
    plantedBoot.moveTo({12.5, 140});
    plantedBoot.lineTo({19.5, 140});
    plantedBoot.lineTo({19.5, 170});
    plantedBoot.lineTo({18.5, 180});
    plantedBoot.lineTo({13.5, 180});
    plantedBoot.lineTo({12.5, 170});
    art.fillPolygon(plantedBoot, kBlack);
    Path liftingBoot;
    liftingBoot.moveTo({21, 136});
    liftingBoot.lineTo({28, 136});
    liftingBoot.lineTo({28.5, 162});
    liftingBoot.lineTo({29, 170});
    liftingBoot.lineTo({21.5, 171});
    liftingBoot.lineTo({21, 162});
    art.fillPolygon(liftingBoot, kBlack);

    // The coat, fitted at the waist and flaring to the knee.
    Path coat;
    coat.moveTo({15, 21});
    coat.quadTo({8, 22}, {7, 30});
    coat.quadTo({8, 52}, {10, 72});
    coat.quadTo({7, 96}, {5.5, 122});
    coat.quadTo({20, 126}, {34.5, 122});
    coat.quadTo({33, 96}, {30, 72});
    coat.quadTo({32, 52}, {33, 30});
    coat.quadTo({32, 22}, {25, 21});
    art.fillPolygon(coat, kBlack);

    // Arms hanging close to the coat, a red gap along their inner side.
    const Path leftArm{{7, 29}, {4.6, 62}, {3.2, 94}};
    const Path rightArm{{33, 29}, {35.4, 62}, {36.8, 94}};
    if (details) {
        art.line({7.8, 46}, {6.2, 96}, 1.4, kGround);
        art.line({32.2, 46}, {33.8, 96}, 1.4, kGround);
    }
    art.strokePath(leftArm, 6, kBlack);
    art.strokePath(rightArm, 6, kBlack);
    art.fillEllipse(3, 99, 3, 4.5, kBlack);
    art.fillEllipse(37, 99, 3, 4.5, kBlack);

    // Head and the long hair falling down her back, ending in soft points.
    art.fillEllipse(20, 12, 8, 12, kBlack);
    Path hair;
    hair.moveTo({12.5, 10});
    hair.cubicTo({10.5, 26}, {10, 46}, {11.5, 64});
    hair.quadTo({14, 66}, {16, 68});
    hair.quadTo({18, 66}, {20, 69});
    hair.quadTo({22, 66}, {24, 68});
    hair.quadTo({26, 66}, {28.5, 64});
    hair.cubicTo({30, 46}, {29.5, 26}, {27.5, 10});
    if (details) {
        // A red line where the hair lies over the coat shows how far it falls,
        // and a vent rises from the coat's hem.
        Path hairEdge;
        hairEdge.moveTo({10.3, 40});
        hairEdge.cubicTo({10, 50}, {10.2, 58}, {11, 65});
        hairEdge.quadTo({14, 67.2}, {16, 69.2});
        hairEdge.quadTo({18, 67.2}, {20, 70.2});
        hairEdge.quadTo({22, 67.2}, {24, 69.2});
        hairEdge.quadTo({26, 67.2}, {29, 65});
        hairEdge.cubicTo({29.8, 58}, {30, 50}, {29.7, 40});
        art.strokePath(hairEdge, 1.4, kGround);
        art.line({20, 106}, {20, 126}, 1.2, kGround);
        // The boot tops.
        art.line({13, 140.5}, {19, 140.5}, 1.2, kGround);
        art.line({21.5, 136.5}, {27.5, 136.5}, 1.2, kGround);
    }
    art.fillPolygon(hair, kBlack);
}

// Turned, looking back over her left shoulder: her face in profile to the left,
// her hair falling down her back on the right, her legs still mid-stride.
// Design units: 36 x 172.
void drawLookingBack(FramedCanvas& art)
{
    const bool details = art.frame().scale() >= kDetailScale;

    // Legs and boots.
    art.fillPolygon(Path{{13, 112}, {18, 112}, {17.5, 136}, {13.5, 136}}, kBlack);
    art.fillPolygon(Path{{20, 112}, {25, 112}, {24.5, 132}, {20.5, 132}}, kBlack);
    Path plantedBoot;
    plantedBoot.moveTo({12, 134});
    plantedBoot.lineTo({18.5, 134});
    plantedBoot.lineTo({18.5, 163});
    plantedBoot.lineTo({17.5, 172});
    plantedBoot.lineTo({12.5, 172});
    plantedBoot.lineTo({11.5, 163});
    art.fillPolygon(plantedBoot, kBlack);
    Path liftingBoot;
    liftingBoot.moveTo({19.5, 130});
    liftingBoot.lineTo({26, 130});
    liftingBoot.lineTo({26.5, 156});
    liftingBoot.lineTo({28, 164});
    liftingBoot.lineTo({20.5, 165});
    liftingBoot.lineTo({20, 156});
    art.fillPolygon(liftingBoot, kBlack);

    // The coat, her shoulders turned so that the left one comes forward.
    Path coat;
    coat.moveTo({13, 24});
    coat.quadTo({7, 26}, {6, 33});
    coat.quadTo({8, 52}, {10, 68});
    coat.quadTo({6, 92}, {5, 116});
    coat.quadTo({17, 120}, {30, 116});
    coat.quadTo({29, 92}, {27, 68});
    coat.quadTo({29, 50}, {29, 34});
    coat.quadTo({28, 27}, {23, 25});
    art.fillPolygon(coat, kBlack);

    // The left arm hangs in front of her; the right one is hidden behind her.
    if (details)
        art.line({7, 46}, {5.4, 90}, 1.4, kGround);
    art.strokePath(Path{{6.5, 32}, {4.8, 60}, {3.6, 90}}, 6, kBlack);
    art.fillEllipse(3.4, 95, 3, 4.5, kBlack);

    // Hair falling down her back, behind the head.
    Path hair;
    hair.moveTo({16, 2});
    hair.quadTo({28, 0}, {29, 14});
    hair.cubicTo({30, 30}, {34, 44}, {33.5, 62});
    hair.quadTo({28, 66}, {23, 60});
    hair.quadTo({21, 40}, {18, 24});
    if (details) {
        // A red line round the ends of her hair, where it lies over the coat.
        Path hairEdge;
        hairEdge.moveTo({32, 48});
        hairEdge.cubicTo({34.6, 54}, {34.6, 58}, {34.2, 62.5});
        hairEdge.quadTo({28, 67.5}, {22.2, 61});
        art.strokePath(hairEdge, 1.4, kGround);
    }
    art.fillPolygon(hair, kBlack);

    // Head turned over the shoulder: forehead, nose, lips and chin to the left.
    art.fillEllipse(20, 12, 8.5, 11.5, kBlack);
    Path face;
    face.moveTo({18, 0.6});
    face.quadTo({12, 1.5}, {11.5, 7});
    face.lineTo({10.8, 9.5});
    face.lineTo({8.2, 13.2});
    face.lineTo({10.6, 14.4});
    face.lineTo({9.9, 16});
    face.lineTo({10.8, 16.8});
    face.lineTo({10.3, 18});
    face.quadTo({10.8, 21}, {14, 21.8});
    face.lineTo({17, 24});
    face.lineTo({22, 24});
    art.fillPolygon(face, kBlack);
    if (details) {
        // Where her hair frames the cheek.
        art.strokePath(Path{{16.5, 4}, {15.5, 10}, {16.5, 17}, {19, 21}}, 1.1, kGround);
    }
}

forms::Bitmap drawWoman(const forms::Rect& figure, double designWidth, double designHeight, const Artwork& art)
{
    forms::Bitmap picture(kWoman.width, kWoman.height, kGround);
    stamp(picture, drawFitted(kWoman, figure, designWidth, designHeight, kGround, art));
    return picture;
}

}  // namespace

forms::Bitmap drawWomanWalking(int index)
{
    checkIndex(index);
    return drawWoman(kWomanWalkingFigure[std::size_t(index)], 40, 180, drawFromBehind);
}

forms::Bitmap drawWomanLookingBack(int index)
{
    checkIndex(index);
    return drawWoman(kWomanLookingBackFigure[std::size_t(index)], 36, 172, drawLookingBack);
}

}  // namespace assets
