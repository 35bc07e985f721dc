#pragma once

#include <time.h>

#include <cerrno>
#include <cstdint>

namespace forms::sdl {

// Microseconds on the system's monotonic clock, the one clock that the loop
// keeps its deadlines on and sleeps against.
inline std::int64_t monotonicMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

// Sleeps until the monotonic clock reads `deadline`; returns at once if it has
// passed already.
inline void sleepUntil(std::int64_t deadline)
{
    const timespec until{time_t(deadline / 1'000'000), long(deadline % 1'000'000) * 1000};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

}  // namespace forms::sdl
