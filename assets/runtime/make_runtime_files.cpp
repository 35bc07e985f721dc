// Writes the files that lie beside the game: the opening slides, the cursors
// and the cry. The build runs it with the game's folder, where the font alias
// file already lies.

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "assets/runtime/cry.h"
#include "assets/runtime/cursors.h"
#include "assets/runtime/file_writers.h"
#include "assets/runtime/slides.h"
#include "forms/sdl/fonts.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_runtime_files <folder>\n";
        return 2;
    }
    try {
        // Fontconfig reads a relative path from its own folder, so the alias
        // file's path must be absolute.
        const std::string folder = std::filesystem::absolute(argv[1]).string() + "/";
        forms::sdl::FontRenderer text(folder + "quinbell-fonts.conf");
        for (int number = 1; number <= assets::kSlideCount; ++number)
            assets::writeBmp(folder + "op" + std::to_string(number) + ".bmp", assets::drawSlide(number, text));

        assets::writeIco(folder + "l.ico", assets::drawCursor(assets::CursorShape::ArrowLeft));
        assets::writeIco(folder + "r.ico", assets::drawCursor(assets::CursorShape::ArrowRight));
        assets::writeIco(folder + "ue.ico", assets::drawCursor(assets::CursorShape::ArrowUp));
        assets::writeIco(folder + "cent.ico", assets::drawCursor(assets::CursorShape::CentreMark));

        assets::writeWav(folder + "UOH.WAV", assets::synthesizeCry(assets::kCrySampleRate), assets::kCrySampleRate);
    } catch (const std::exception& e) {
        std::cerr << "make_runtime_files: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
