// Writes the window icon as a PNG for the desktop's icon theme.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

#include "assets/pictures/builtin_pictures.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    forms::Bitmap icon = assets::builtinPicture(assets::BuiltinPicture::WindowIcon);
    // The surface borrows the bitmap's memory instead of copying it, so the icon must outlive it.
    // The pitch is in bytes, four for each pixel.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<forms::Pixel*>(icon.pixels().data()), icon.width(),
                                                              icon.height(), 32, icon.width() * 4, SDL_PIXELFORMAT_ARGB8888);
    // The null test must come first so that saving only runs on a real surface.
    if (surface == nullptr || IMG_SavePNG(surface, argv[1]) != 0) {
        std::fprintf(stderr, "%s: cannot write the icon: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    SDL_FreeSurface(surface);
    return 0;
}
