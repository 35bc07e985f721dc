#include "assets/pictures/ending.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "assets/canvas.h"
#include "assets/pictures/picture_layout.h"

namespace assets {

using namespace layout;

namespace {

// The head is drawn upright around the inner end of the notch that parts its
// lips, then bowed forward about that point: the forehead comes out over the
// face, the chin draws in toward the throat. The notch's end is pinned to the
// square of the picture that the frames replace.
constexpr PointF kMouthCorner{316, 224};
constexpr double kBowDegrees = 18;
// Picture pixels per unit of head coordinates: the crown keeps clear of the
// top rows, where the closing line is shown on plain red.
constexpr double kHeadScale = 0.74;
constexpr double kMouthLineWidth = 2;

const double kBow = kBowDegrees * std::numbers::pi / 180;
// Each frame opens a line from the notch back into the face, along the mouth,
// which the bow tilts up toward the back of the head.
const double kMouthRise = std::tan(kBow);  // pixels up for each pixel to the right

// Upright head coordinates (origin at the mouth's corner, facing left) to
// picture coordinates.
PointF bowed(double x, double y)
{
    const double c = std::cos(kBow) * kHeadScale, s = std::sin(kBow) * kHeadScale;
    return {kMouthCorner.x + x * c + y * s, kMouthCorner.y - x * s + y * c};
}

// Head and neck in profile, facing left, drawn upright in head coordinates.
Path bowedHead()
{
    Path p;
    auto line = [&](double x, double y) { p.lineTo(bowed(x, y)); };
    auto curve = [&](double cx, double cy, double x, double y) { p.quadTo(bowed(cx, cy), bowed(x, y)); };
    // Down the back of the neck, across, and up its front.
    line(178, 100);
    line(176, 330);
    line(60, 330);
    curve(44, 160, 40, 96);
    // The Adam's apple, the underside of the jaw, the chin.
    curve(26, 86, 38, 68);
    curve(16, 60, -6, 54);
    curve(-15, 46, -12, 33);
    curve(-10, 26, -7, 22);
    // The lower lip, the parted mouth, the upper lip.
    curve(-19, 17, -16, 5);
    line(-14, 2);
    line(0, 0);
    line(-15, -3);
    curve(-21, -10, -15, -22);
    // Under the nose, the nose, its bridge.
    curve(-14, -28, -22, -31);
    curve(-40, -32, -48, -44);
    curve(-50, -54, -40, -66);
    curve(-30, -78, -26, -88);
    // The eye socket, the brow, the forehead.
    curve(-20, -94, -27, -104);
    curve(-32, -112, -30, -124);
    curve(-26, -170, 14, -194);
    // Short hair standing up a little over the crown.
    line(28, -204);
    line(36, -201);
    line(54, -210);
    line(62, -206);
    line(82, -213);
    line(90, -208);
    line(112, -212);
    line(120, -206);
    line(142, -206);
    line(150, -200);
    line(168, -194);
    // The back of the head and the nape.
    p.cubicTo(bowed(236, -180), bowed(266, -90), bowed(238, -18));
    curve(220, 50, 178, 100);
    return p;
}

// The shoulders, hunched up around the neck, running off the bottom and the
// right edge; drawn straight in picture coordinates.
Path shoulders()
{
    Path p;
    p.moveTo({640, 236});
    p.quadTo({560, 240}, {500, 300});
    p.lineTo({430, 330});
    p.quadTo({400, 350}, {390, 400});
    p.quadTo({384, 440}, {380, 480});
    p.lineTo({640, 480});
    return p;
}

// The lips' square with the mouth line drawn in red across the black of the
// face: it runs on from the red notch that parts the lips, `length` columns
// into the black.
forms::Bitmap lipsFrame(const forms::Bitmap& square, int length)
{
    // Lay the line along the mouth from well inside the notch.
    forms::Bitmap line(square.width(), square.height(), kBlack);
    const double x1 = kMouthCorner.x - kLipsSquare.x - 12;
    const double x2 = square.width();
    const double y1 = kMouthCorner.y - kLipsSquare.y + 12 * kMouthRise;
    const double y2 = y1 - (x2 - x1) * kMouthRise;
    const double half = kMouthLineWidth / 2;
    Canvas(line).fillPolygon(Path{{x1, y1 - half}, {x2, y2 - half}, {x2, y2 + half}, {x1, y1 + half}}, kGround);

    // The line opens just past the last red it crosses, the inner end of the
    // notch, so that it carries the parting on without a break.
    int firstColumn = 0;
    for (int y = 0; y < square.height(); ++y)
        for (int x = 0; x < square.width(); ++x)
            if (line.at(x, y) == kGround && square.at(x, y) == kGround)
                firstColumn = std::max(firstColumn, x + 1);

    forms::Bitmap frame = square;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = firstColumn; x < std::min(firstColumn + length, frame.width()); ++x)
            if (line.at(x, y) == kGround)
                frame.set(x, y, kGround);
    return frame;
}

}  // namespace

forms::Bitmap drawEnding()
{
    forms::Bitmap picture(kScene.width, kScene.height, kGround);
    Canvas canvas(picture);
    canvas.fillPolygon(shoulders(), kBlack);
    canvas.fillPolygon(bowedHead(), kBlack);

    canvas.fillRect(0, 0, kStripRightTop, kStripTopRows, kWhite);
    canvas.fillRect(0, kStripTopRows, kStripRight, kScene.height, kWhite);

    const forms::Bitmap square = picture.cropped(kLipsSquare);
    for (std::size_t i = 0; i < kLipsFrames.size(); ++i) {
        const forms::Bitmap frame = lipsFrame(square, kLipsLineLengths[i]);
        picture.copyFrom(frame, frame.rect(), kLipsFrames[i].x, kLipsFrames[i].y);
    }
    return picture;
}

}  // namespace assets
