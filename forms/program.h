#pragma once

#include <string>
#include <vector>

namespace forms {

// A face the game names, the free face that stands in for it and the package
// that brings that face, so that a missing one can be named to the player.
struct FontSubstitute {
    std::string face;
    std::string family;
    std::string package;
};

// What a program tells the engine about itself before anything opens: the
// engine knows no game, and an error that comes before the window exists is
// still titled with the program's caption.
struct ProgramInfo {
    std::string caption;
    // The folder name of the installed files, share/<dataFolder>/ beside the
    // program's bin/ folder.
    std::string dataFolder;
    // The fontconfig alias file, beside the program or in the installed folder.
    std::string fontAliasFile;
    std::vector<FontSubstitute> fontSubstitutes;
    // The environment variable that names a file for the benchmarks' timing
    // records; empty for none.
    std::string tickLogVariable;
};

}  // namespace forms
