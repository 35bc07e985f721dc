#include "assets/pictures/lost.h"

#include "assets/canvas.h"
#include "assets/pictures/picture_layout.h"

namespace assets {

using namespace layout;

forms::Bitmap drawLost()
{
    forms::Bitmap picture(kLost.width, kLost.height, kGround);
    Canvas canvas(picture);

    // The letters stand on the baseline at y 74 (the first row below them);
    // the l and the t rise above the others.
    constexpr double kBaseline = 74;
    constexpr double kStroke = 9;

    // l: a plain stem, its foot turned a little to the right.
    Path l;
    l.moveTo({28, 20});
    l.lineTo({41, 20});
    l.lineTo({41, 62});
    l.quadTo({41, 66}, {46, 66});
    l.lineTo({46, kBaseline});
    l.lineTo({38, kBaseline});
    l.quadTo({28, kBaseline}, {28, 64});
    canvas.fillPolygon(l, kBlack);

    // o: a black ring, filled purple.
    canvas.fillEllipse(72, 56, 21, 18, kBlack);
    canvas.fillEllipse(72, 56, 12.5, 10, kPurple);

    // s: one stroke from its upper end round to its lower end.
    Path s;
    s.moveTo({126, 46});
    s.cubicTo({120, 40.5}, {104, 41}, {104, 49.5});
    s.cubicTo({104, 57}, {126, 54}, {126, 61.5});
    s.cubicTo({126, 69}, {108, 70}, {101, 63});
    canvas.strokePath(s, kStroke, kBlack);

    // t: a stem with a crossbar, its foot hooked up to the right.
    Path t;
    t.moveTo({150, 27});
    t.lineTo({162, 24});
    t.lineTo({162, 62});
    t.quadTo({162, 66}, {168, 66});
    t.quadTo({174, 66}, {179, 62});
    t.lineTo({184, 69});
    t.quadTo({177, kBaseline}, {166, kBaseline});
    t.quadTo({150, kBaseline}, {150, 62});
    canvas.fillPolygon(t, kBlack);
    canvas.fillRect(139, 40, 180, 48, kBlack);

    return picture;
}

}  // namespace assets
