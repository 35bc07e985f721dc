#pragma once

#include <cstdint>
#include <ctime>
#include <vector>

namespace forms {

// The game's random draws: single precision, uniform in [0, 1). Tests replace
// the generator by a fixed sequence of draws.
class Random {
public:
    Random();

    float draw();

    void seed(std::uint32_t value);
    // Seeds from the seconds since local midnight, as the game does once at start.
    void seedFromTimeOfDay();
    // The same for the moment `now`: the seed is its local clock time in
    // seconds, whatever its date, so 00:00:05 of any day seeds with 5.
    void seedFromTimeOfDay(std::time_t now);

    // From now on `draw` returns these values in order; a draw past the end is a
    // fault in the test and throws std::logic_error. Seeding leaves them alone.
    void useSequence(std::vector<float> draws);
    std::size_t drawsLeft() const { return sequence_.size() - next_; }
    bool usesSequence() const { return usingSequence_; }

private:
    std::uint64_t state_ = 0;
    bool usingSequence_ = false;
    std::vector<float> sequence_;
    std::size_t next_ = 0;
};

}  // namespace forms
