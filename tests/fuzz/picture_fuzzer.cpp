// Feeds any bytes to the loader of picture files, as a file named like the
// game's slides. Refusing the file with the engine's error is a good outcome;
// any other exception, a crash, a hang or a huge allocation is a finding.
#include <cstdint>
#include <string>

#include "forms/error.h"
#include "file_messages.h"
#include "forms/sdl/picture_files.h"
#include "input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static InputFile file(".bmp");
    const std::string& path = file.write(data, size);
    try {
        const forms::Bitmap picture = forms::sdl::loadPictureFile(path);
        if (picture.width() < 1 || picture.height() < 1 || picture.width() > forms::sdl::kMaxPictureSide ||
            picture.height() > forms::sdl::kMaxPictureSide)
            brokenPromise();
        for (const forms::Pixel pixel : picture.pixels())
            if (forms::alphaOf(pixel) != 255)
                brokenPromise();
    } catch (const forms::Error& error) {
        if (!namesTheFile(error.what(), path))
            brokenPromise();
    }
    return 0;
}
