/*
 * Ties each built-in picture to the function that draws it, through one constant table indexed by
 * the enumerator's value. Callers either walk the whole table as a span or ask for one picture,
 * which runs that row's function. The row order is checked at compile time, so the lookup needs no
 * search.
 */
#include "assets/pictures/picture_recipes.h"

#include <array>
#include <stdexcept>

#include "assets/pictures/ending.h"
#include "assets/pictures/lost.h"
#include "assets/pictures/street.h"
#include "assets/pictures/window_icon.h"
#include "assets/pictures/woman.h"

namespace assets {

namespace {

// Fixing the index as a template argument yields a function without parameters, as the table's
// draw pointer requires: walking<3> calls drawWomanWalking(3).
template <int Index>
forms::Bitmap walking()
{
    return drawWomanWalking(Index);
}

template <int Index>
forms::Bitmap lookingBack()
{
    return drawWomanLookingBack(Index);
}

constexpr std::array<PictureRecipe, kBuiltinPictureCount> kRecipes{{
    {BuiltinPicture::Street, "Street", drawStreet},
    {BuiltinPicture::Pursuer, "Pursuer", drawPursuer},
    {BuiltinPicture::PursuerWallsGone, "PursuerWallsGone", drawPursuerWallsGone},
    {BuiltinPicture::WomanWalking0, "WomanWalking0", walking<0>},
    {BuiltinPicture::WomanWalking1, "WomanWalking1", walking<1>},
    {BuiltinPicture::WomanWalking2, "WomanWalking2", walking<2>},
    {BuiltinPicture::WomanWalking3, "WomanWalking3", walking<3>},
    {BuiltinPicture::WomanWalking4, "WomanWalking4", walking<4>},
    {BuiltinPicture::WomanWalking5, "WomanWalking5", walking<5>},
    {BuiltinPicture::WomanLookingBack0, "WomanLookingBack0", lookingBack<0>},
    {BuiltinPicture::WomanLookingBack1, "WomanLookingBack1", lookingBack<1>},
    {BuiltinPicture::WomanLookingBack2, "WomanLookingBack2", lookingBack<2>},
    {BuiltinPicture::WomanLookingBack3, "WomanLookingBack3", lookingBack<3>},
    {BuiltinPicture::WomanLookingBack4, "WomanLookingBack4", lookingBack<4>},
    {BuiltinPicture::WomanLookingBack5, "WomanLookingBack5", lookingBack<5>},
    {BuiltinPicture::Lost, "Lost", drawLost},
    {BuiltinPicture::Ending, "Ending", drawEnding},
    {BuiltinPicture::WindowIcon, "WindowIcon", drawWindowIcon},
}};

// A row left out at the end is caught too: it would be zero-filled, so its `which` would be 0
// instead of its own position.
constexpr bool recipesInOrder()
{
    for (int i = 0; i < kBuiltinPictureCount; ++i)
        if (int(kRecipes[std::size_t(i)].which) != i)
            return false;
    return true;
}
static_assert(recipesInOrder(), "the recipes must follow the order of BuiltinPicture");

}  // namespace

std::span<const PictureRecipe> pictureRecipes() { return kRecipes; }

forms::Bitmap drawPicture(BuiltinPicture which)
{
    // An enum can hold a value cast from any int, so the range is checked before indexing.
    const int index = int(which);
    if (index < 0 || index >= kBuiltinPictureCount)
        throw std::out_of_range("no such built-in picture");
    return kRecipes[std::size_t(index)].draw();
}

}  // namespace assets
