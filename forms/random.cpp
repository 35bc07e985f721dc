#include "forms/random.h"

#include <ctime>
#include <stdexcept>

namespace forms {

Random::Random() { seed(0); }

void Random::seed(std::uint32_t value)
{
    // splitmix64 spreads the few bits of a time-of-day seed over the state.
    std::uint64_t z = value + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    state_ = (z ^ (z >> 31)) | 1;
}

void Random::seedFromTimeOfDay() { seedFromTimeOfDay(std::time(nullptr)); }

void Random::seedFromTimeOfDay(std::time_t now)
{
    std::tm local{};
    localtime_r(&now, &local);
    seed(std::uint32_t(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec));
}

float Random::draw()
{
    if (usingSequence_) {
        if (next_ >= sequence_.size())
            throw std::logic_error("the fixed sequence of random draws is used up");
        return sequence_[next_++];
    }
    // xorshift64*: 24 bits of the result make a float in [0, 1) exactly.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t bits = (state_ * 0x2545F4914F6CDD1Dull) >> 40;
    return float(bits) * (1.0f / 16777216.0f);
}

void Random::useSequence(std::vector<float> draws)
{
    usingSequence_ = true;
    sequence_ = std::move(draws);
    next_ = 0;
}

}  // namespace forms
