// The street scene on the game screen, drawn straight onto `pm` by copies from
// the built-in pictures and by boxes of ground red. Only what changes is drawn
// during play; a repaint draws it all from the game state.
#include "assets/pictures/picture_layout.h"
#include "chase/form1.h"

using forms::BitBlt;
using forms::SRCCOPY;

namespace layout = assets::layout;

namespace {

// Palette colour 12, the ground of every built-in picture, so a filled box
// blends into the street without a seam.
forms::Pixel ground() { return forms::paletteColor(12); }

// The same place of the scene from one of the street pictures.
void copyPlace(forms::PictureBox& pm, const forms::Rect& place, const forms::PictureBox& from)
{
    BitBlt(pm, place.x, place.y, place.width, place.height, from, place.x, place.y, SRCCOPY);
}

void fillPlace(forms::PictureBox& pm, const forms::Rect& place)
{
    forms::fillBox(pm, float(place.x), float(place.y), float(place.right()), float(place.bottom()), ground());
}

}  // namespace

void Form1::DrawWall(std::int16_t side, std::int16_t gone)
{
    if (side != 0 && side != 1)
        return;
    const forms::Rect& region = side == 0 ? layout::kLeftWallRegion : layout::kRightWallRegion;
    if (gone != 0)
        fillPlace(pm, region);
    else
        copyPlace(pm, region, bp0);
}

void Form1::DrawPlayer(std::int16_t place, std::int16_t erase)
{
    switch (place) {
    case 0:
        copyPlace(pm, layout::kPursuerLeftBox, state.wallGoneL != 0 ? bp2 : bp1);
        break;
    case 2:
        copyPlace(pm, layout::kPursuerRightBox, state.wallGoneR != 0 ? bp2 : bp1);
        break;
    case 1:
        // The centre has no wall: its figure always stands on open ground.
        if (erase != 0)
            fillPlace(pm, layout::kPursuerCentreBox);
        else
            copyPlace(pm, layout::kPursuerCentreBox, bp1);
        break;
    default:
        break;
    }
}

void Form1::DrawTarget(bool lookingBack)
{
    forms::PictureBox& picture = lookingBack ? ptn[state.dist] : pt[state.dist];
    BitBlt(pm, layout::kWomanPlace.x, layout::kWomanPlace.y, layout::kWoman.width, layout::kWoman.height, picture, 0,
           0, SRCCOPY);
}

void Form1::RedrawScene()
{
    // Each side figure lies inside its wall region, so the walls come first;
    // the woman is drawn walking even while she looks back.
    copyPlace(pm, {0, 0, layout::kScene.width, layout::kScene.height}, bp0);
    DrawWall(0, state.wallGoneL);
    DrawWall(1, state.wallGoneR);
    DrawTarget(false);
    DrawPlayer(state.pos, 0);
}

void Form1::pm_Paint() { RedrawScene(); }
