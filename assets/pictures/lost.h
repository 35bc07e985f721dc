#pragma once

#include "forms/bitmap.h"

namespace assets {

// pov: the word lost in black lower-case letters on red, its o filled purple.
forms::Bitmap drawLost();

}  // namespace assets
