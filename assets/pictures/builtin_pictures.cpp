/*
 * Looks up a picture's encoded record and decodes it anew on each call, keeping no copy; the
 * woman's functions first turn a distance step into an enumerator.
 */
#include "assets/pictures/builtin_pictures.h"

#include <stdexcept>
#include <string>

#include "assets/pictures/encoded_pictures.h"
#include "assets/pictures/palette_picture.h"

namespace assets {

namespace {

BuiltinPicture womanPicture(BuiltinPicture first, int index)
{
    // Unchecked, step 6 from WomanWalking0 would land on WomanLookingBack0 and silently give the
    // wrong pose.
    if (index < 0 || index >= kWomanPictureCount)
        throw std::out_of_range("the woman has no picture for distance step " + std::to_string(index));
    // Needs each set's enumerators to stay consecutive and in step order: WomanLookingBack0 is 9,
    // so index 2 gives 11, WomanLookingBack2.
    return BuiltinPicture(int(first) + index);
}

}  // namespace

forms::Bitmap builtinPicture(BuiltinPicture which)
{
    const EncodedPicture& encoded = encodedBuiltinPicture(which);
    return decodePalettePicture(encoded.width, encoded.height, {encoded.palette, encoded.paletteSize},
                                {encoded.runs, encoded.runsSize});
}

forms::Size builtinPictureSize(BuiltinPicture which)
{
    const EncodedPicture& encoded = encodedBuiltinPicture(which);
    return {encoded.width, encoded.height};
}

BuiltinPicture womanWalkingPicture(int index) { return womanPicture(BuiltinPicture::WomanWalking0, index); }

BuiltinPicture womanLookingBackPicture(int index) { return womanPicture(BuiltinPicture::WomanLookingBack0, index); }

forms::Bitmap womanWalking(int index) { return builtinPicture(womanWalkingPicture(index)); }

forms::Bitmap womanLookingBack(int index) { return builtinPicture(womanLookingBackPicture(index)); }

}  // namespace assets
