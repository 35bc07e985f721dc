/*
 * Scales points by 96/72 and rounds to nearest: 10 gives 13.
 */
#include "forms/text.h"

#include <cmath>

namespace forms {

int pointsToPixels(double points) { return int(std::lround(points * 96.0 / 72.0)); }

}  // namespace forms
