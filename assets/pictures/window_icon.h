#pragma once

#include "forms/bitmap.h"

namespace assets {

// The window icon, 32x32 in the classic 16 colours: a red man stepping
// forward, bent, one arm stretched out ahead, on black.
forms::Bitmap drawWindowIcon();

}  // namespace assets
