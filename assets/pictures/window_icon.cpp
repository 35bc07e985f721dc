#include "assets/pictures/window_icon.h"

#include "assets/canvas.h"
#include "assets/pictures/picture_layout.h"

namespace assets {

using namespace layout;

forms::Bitmap drawWindowIcon()
{
    const forms::Pixel black = forms::paletteColor(0);
    const forms::Pixel red = forms::paletteColor(12);
    forms::Bitmap icon(kIcon.width, kIcon.height, black);
    Canvas canvas(icon);

    // He faces right, his back bent forward, his head low ahead of his hips.
    constexpr PointF kHip{11.5, 19};
    constexpr PointF kShoulder{18, 12};
    canvas.line(kHip, kShoulder, 4, red);
    canvas.fillEllipse(22.5, 8.5, 3.2, 3.2, red);

    // The leading arm stretched out ahead, the other hanging back.
    canvas.strokePath(Path{kShoulder, {24, 12.5}, {30, 12}}, 2.2, red);
    canvas.strokePath(Path{kShoulder, {14, 16.5}, {9.5, 18}}, 2.2, red);

    // Mid-stride: the front leg reaching forward, the back leg pushing off.
    canvas.strokePath(Path{kHip, {17.5, 23.5}, {20, 29.5}}, 2.8, red);
    canvas.strokePath(Path{kHip, {8, 25}, {3.5, 29}}, 2.8, red);
    canvas.line({20, 29.5}, {23.5, 29.5}, 2, red);
    canvas.line({3.5, 29}, {1.5, 28}, 2, red);
    return icon;
}

}  // namespace assets
