#pragma once

#include <stdexcept>
#include <string>

namespace forms {

// The one error of the engine: a file that cannot be used, a device that is
// missing. Nothing in the game catches it; the program shows it and exits 1.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace forms
