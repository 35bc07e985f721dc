#pragma once

#include <span>
#include <string_view>

#include "assets/pictures/builtin_pictures.h"
#include "forms/bitmap.h"

namespace assets {

// How each built-in picture is drawn, in the order of BuiltinPicture.
struct PictureRecipe {
    BuiltinPicture which;
    std::string_view enumerator;  // its name in BuiltinPicture, for generated code
    forms::Bitmap (*draw)();
};

std::span<const PictureRecipe> pictureRecipes();

// Draws one picture from its shapes (slow; the game decodes the carried copy).
forms::Bitmap drawPicture(BuiltinPicture which);

}  // namespace assets
