#pragma once

#include "forms/bitmap.h"

namespace assets {

// Draws the pursuer at his three places onto a 640x480 scene: in profile by the
// left wall, from behind at the bottom centre, bent forward by the right wall.
// Each figure spans exactly its figure bounds of picture_layout.h.
void stampPursuerFigures(forms::Bitmap& scene);

}  // namespace assets
