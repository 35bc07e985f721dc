#pragma once

#include "forms/bitmap.h"

namespace assets {

// Pe: a large bowed profile on red, and at the left edge, on white, three
// frames of its lips, parted a little more in each.
forms::Bitmap drawEnding();

}  // namespace assets
