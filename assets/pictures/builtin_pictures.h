#pragma once

#include "forms/bitmap.h"

namespace assets {

// The pictures the game window carries from its creation, and the window icon.
enum class BuiltinPicture {
    Street,            // bp0: the street with both wall blocks, 640x480
    Pursuer,           // bp1: the street with the pursuer at his three places, 640x480
    PursuerWallsGone,  // bp2: bp1 with the walls' blue front faces turned red, 640x480
    WomanWalking0,     // pt(0) to pt(5): the woman walking away, seen from behind, 100x200
    WomanWalking1,
    WomanWalking2,
    WomanWalking3,
    WomanWalking4,
    WomanWalking5,
    WomanLookingBack0,  // ptn(0) to ptn(5): the woman looking back over her shoulder, 100x200
    WomanLookingBack1,
    WomanLookingBack2,
    WomanLookingBack3,
    WomanLookingBack4,
    WomanLookingBack5,
    Lost,        // pov: the word lost, 200x100
    Ending,      // Pe: the ending picture, 640x480
    WindowIcon,  // 32x32, in the classic 16 colours
};

constexpr int kBuiltinPictureCount = int(BuiltinPicture::WindowIcon) + 1;
// The woman has a picture for each distance step 0 to 5.
constexpr int kWomanPictureCount = 6;

// Decodes one picture from the data the program carries; every pixel is opaque.
forms::Bitmap builtinPicture(BuiltinPicture which);
// Its size, known without decoding it.
forms::Size builtinPictureSize(BuiltinPicture which);

// The woman at distance step `index`, 0 to 5; std::out_of_range for any other index.
BuiltinPicture womanWalkingPicture(int index);
BuiltinPicture womanLookingBackPicture(int index);
forms::Bitmap womanWalking(int index);
forms::Bitmap womanLookingBack(int index);

}  // namespace assets
