/*
 * Opens the log once, at construction, and stamps only the first present; a null file_ turns later
 * calls into no-ops.
 */
#include "forms/sdl/tick_log.h"

#include <time.h>

#include <cstdlib>

namespace forms::sdl {

TickLog::TickLog(const std::string& variable)
{
    if (variable.empty())
        return;
    // An unset or empty variable, or a failed open, leaves file_ null; an existing file is
    // emptied.
    const char* path = std::getenv(variable.c_str());
    if (path && *path)
        file_.reset(std::fopen(path, "w"));
}

void TickLog::firstPresent()
{
    if (!file_ || presented_)
        return;
    presented_ = true;
    timespec wall{};
    timespec monotonic{};
    clock_gettime(CLOCK_REALTIME, &wall);
    clock_gettime(CLOCK_MONOTONIC, &monotonic);
    // Division drops part microseconds: 2 s and 1999 ns print as 2000001.
    std::fprintf(file_.get(), "first-present-realtime-us %lld monotonic-us %lld\n",
                 static_cast<long long>(wall.tv_sec) * 1'000'000 + wall.tv_nsec / 1000,
                 static_cast<long long>(monotonic.tv_sec) * 1'000'000 + monotonic.tv_nsec / 1000);
}

}  // namespace forms::sdl
