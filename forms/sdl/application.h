#pragma once

#include <functional>
#include <memory>

#include "forms/backend.h"
#include "forms/form.h"
#include "forms/program.h"

namespace forms::sdl {

// Runs the program on SDL: makes the backend and the form, runs the form's
// Load, opens its window where the form asks and runs the event loop until the
// user closes the window. Returns the exit status: 0 when the window was
// closed; 1 when there is no display, or when an error left a handler (or
// Load). Either way the message is written to standard error first, then
// shown in a message box titled with the program's caption (message_box.h),
// which waits for the user; where no box can be shown, standard error says so
// and why.
//
// The environment variable that program.tickLogVariable names gives a file for
// timing records of the benchmarks (tick_log.h).
int runApplication(const ProgramInfo& program,
                   const std::function<std::unique_ptr<forms::Form>(forms::Backend&)>& makeForm);

}  // namespace forms::sdl
