#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "forms/sdl/sdl_owners.h"

namespace forms::sdl {

// Timing records for the benchmarks, written only when the environment
// variable that the program names (ProgramInfo::tickLogVariable) names a file;
// otherwise every call is a test of one pointer. Lines:
//   first-present-realtime-us T monotonic-us M
//                   the first present, on the wall clock (to compare with the
//                   time the program was started) and on the monotonic one
//   tick D L        a timer deadline D (monotonic µs) served L µs late
class TickLog {
public:
    // No records without a variable.
    explicit TickLog(const std::string& variable);
    bool isOn() const { return file_ != nullptr; }

    void firstPresent();
    void tick(std::int64_t deadline, std::int64_t lateness)
    {
        if (file_)
            std::fprintf(file_.get(), "tick %lld %lld\n", static_cast<long long>(deadline),
                         static_cast<long long>(lateness));
    }

private:
    Owned<std::FILE> file_;
    bool presented_ = false;
};

}  // namespace forms::sdl
