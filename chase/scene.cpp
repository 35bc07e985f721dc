// The street scene on the game screen, drawn straight onto `pm` by copies from
// the built-in pictures and by boxes of ground red. Only what changes is drawn
// during play; a repaint draws it all from the game state.
#include "chase/form1.h"

using forms::BitBlt;
using forms::SRCCOPY;

namespace {

// Palette colour 12, the ground of every built-in picture, so a filled box
// blends into the street without a seam.
forms::Pixel ground() { return forms::paletteColor(12); }

}  // namespace

void Form1::DrawWall(std::int16_t side, std::int16_t gone)
{
    if (side == 0) {
        if (gone != 0)
            forms::fillBox(pm, 0, 75, 215, 480, ground());
        else
            BitBlt(pm, 0, 75, 215, 405, bp0, 0, 75, SRCCOPY);
    } else if (side == 1) {
        if (gone != 0)
            forms::fillBox(pm, 407, 150, 640, 480, ground());
        else
            BitBlt(pm, 407, 150, 233, 330, bp0, 407, 150, SRCCOPY);
    }
}

void Form1::DrawPlayer(std::int16_t place, std::int16_t erase)
{
    switch (place) {
    case 0:
        BitBlt(pm, 42, 127, 102, 353, state.wallGoneL != 0 ? bp2 : bp1, 42, 127, SRCCOPY);
        break;
    case 2:
        BitBlt(pm, 465, 169, 175, 311, state.wallGoneR != 0 ? bp2 : bp1, 465, 169, SRCCOPY);
        break;
    case 1:
        // The centre has no wall: its figure always stands on open ground.
        if (erase != 0)
            forms::fillBox(pm, 238, 338, 391, 480, ground());
        else
            BitBlt(pm, 238, 338, 153, 142, bp1, 238, 338, SRCCOPY);
        break;
    default:
        break;
    }
}

void Form1::DrawTarget(bool lookingBack)
{
    forms::PictureBox& picture = lookingBack ? ptn[state.dist] : pt[state.dist];
    BitBlt(pm, 270, 140, 100, 200, picture, 0, 0, SRCCOPY);
}

void Form1::RedrawScene()
{
    // Each side figure lies inside its wall region, so the walls come first;
    // the woman is drawn walking even while she looks back.
    BitBlt(pm, 0, 0, 640, 480, bp0, 0, 0, SRCCOPY);
    DrawWall(0, state.wallGoneL);
    DrawWall(1, state.wallGoneR);
    DrawTarget(false);
    DrawPlayer(state.pos, 0);
}

void Form1::pm_Paint() { RedrawScene(); }
