// Writes the window icon as a PNG for the desktop's icon theme.
#include <cstdio>

#include "assets/pictures/builtin_pictures.h"
#include "assets/pictures/png_file.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    const forms::Bitmap icon = assets::builtinPicture(assets::BuiltinPicture::WindowIcon);
    if (!assets::writePng(argv[1], icon)) {
        std::fprintf(stderr, "%s: cannot write the icon\n", argv[1]);
        return 1;
    }
    return 0;
}
