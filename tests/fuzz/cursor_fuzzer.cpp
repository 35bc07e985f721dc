// Feeds any bytes to the loader of cursor files, as a file named like the
// game's cursors, of one image or of several. Refusing the file with the engine's error is a good outcome;
// any other exception, a crash, a hang or a huge allocation is a finding.
#include <cstdint>
#include <string>

#include "forms/error.h"
#include "file_messages.h"
#include "forms/sdl/picture_files.h"
#include "input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static InputFile file(".ico");
    const std::string& path = file.write(data, size);
    try {
        const forms::CursorPicture cursor = forms::sdl::loadCursorFile(path);
        const forms::Bitmap& image = cursor.image;
        if (image.width() < 1 || image.height() < 1 || image.width() > forms::sdl::kMaxCursorSide ||
            image.height() > forms::sdl::kMaxCursorSide)
            brokenPromise();
        if (cursor.hotSpot.x != image.width() / 2 || cursor.hotSpot.y != image.height() / 2)
            brokenPromise();
        for (const forms::Pixel pixel : image.pixels())
            if (forms::alphaOf(pixel) == 0 && pixel != forms::kTransparent)
                brokenPromise();
    } catch (const forms::Error& error) {
        if (!namesTheFile(error.what(), path))
            brokenPromise();
    }
    return 0;
}
