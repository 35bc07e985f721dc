#pragma once

#include "forms/bitmap.h"

namespace assets {

// pt(index): the woman walking away, seen from behind, at distance step 0 to 5.
forms::Bitmap drawWomanWalking(int index);
// ptn(index): the woman turned, looking back over her shoulder.
forms::Bitmap drawWomanLookingBack(int index);

}  // namespace assets
