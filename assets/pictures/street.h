#pragma once

#include "forms/bitmap.h"

namespace assets {

// bp0: red ground with a wall block in perspective at each side.
forms::Bitmap drawStreet();
// bp1: the street with the pursuer at his three places.
forms::Bitmap drawPursuer();
// bp2: bp1 with the walls' blue front faces turned to ground red.
forms::Bitmap drawPursuerWallsGone();

}  // namespace assets
