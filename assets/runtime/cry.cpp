#include "assets/runtime/cry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace assets {

namespace {

constexpr double kSeconds = 0.72;
constexpr double kPi = std::numbers::pi;

// Eases from a to b as t goes from 0 to 1, flat at both ends.
double ease(double a, double b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return a + (b - a) * (0.5 - 0.5 * std::cos(kPi * t));
}

// The pitch in Hz at the fraction u of the cry: a sigh down, then a lift.
double pitchAt(double u)
{
    if (u < 0.45)
        return ease(235, 165, u / 0.45);
    return ease(165, 250, (u - 0.45) / 0.4);
}

struct Formants {
    std::array<double, 3> frequency;
    std::array<double, 3> bandwidth;
};

// A rounded "u" moving to an open "o".
Formants vowelAt(double u)
{
    const double t = std::clamp((u - 0.2) / 0.35, 0.0, 1.0);
    return {{ease(330, 530, t), ease(780, 920, t), ease(2250, 2450, t)}, {70, 90, 140}};
}

// One glottal cycle at phase 0..1: the folds open slowly and shut quickly.
double glottalFlow(double phase)
{
    constexpr double kOpening = 0.45;
    constexpr double kClosing = 0.2;
    if (phase < kOpening)
        return 0.5 - 0.5 * std::cos(kPi * phase / kOpening);
    if (phase < kOpening + kClosing)
        return std::cos(0.5 * kPi * (phase - kOpening) / kClosing);
    return 0;
}

// A two-pole resonator whose centre may move from one sample to the next.
class Resonator {
public:
    double step(double input, double frequency, double bandwidth, double sampleRate)
    {
        const double r = std::exp(-kPi * bandwidth / sampleRate);
        const double b = 2 * r * std::cos(2 * kPi * frequency / sampleRate);
        const double c = -r * r;
        const double out = (1 - b - c) * input + b * y1_ + c * y2_;
        y2_ = y1_;
        y1_ = out;
        return out;
    }

private:
    double y1_ = 0;
    double y2_ = 0;
};

// A fixed noise source, so that the file is the same at every build.
class Noise {
public:
    double next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return double(state_ >> 8) / double(1u << 24) * 2 - 1;
    }

private:
    std::uint32_t state_ = 20240611u;
};

}  // namespace

std::vector<std::int16_t> synthesizeCry(int sampleRate)
{
    const double rate = sampleRate;
    const auto count = std::size_t(std::lround(kSeconds * rate));
    std::vector<double> voice(count);
    std::array<Resonator, 3> tract;
    Noise noise;
    double phase = 0;
    double previousFlow = 0;
    for (std::size_t n = 0; n < count; ++n) {
        const double time = double(n) / rate;
        const double u = time / kSeconds;
        const double vibrato = 1 + 0.018 * std::sin(2 * kPi * 5.5 * time);
        phase += pitchAt(u) * vibrato / rate;
        phase -= std::floor(phase);

        // The mouth passes on the change of the flow, not the flow itself.
        const double flow = glottalFlow(phase);
        const double voiced = flow - previousFlow;
        previousFlow = flow;

        // Voicing gives way to breath over the last quarter: the "h".
        const double breath = ease(0.04, 0.5, (u - 0.7) / 0.3);
        const double voicing = ease(1.0, 0.15, (u - 0.72) / 0.28);
        double sample = voicing * voiced + breath * 0.08 * noise.next();

        const Formants f = vowelAt(u);
        for (std::size_t k = 0; k < tract.size(); ++k)
            sample = tract[k].step(sample, f.frequency[k], f.bandwidth[k], rate);

        const double attack = ease(0, 1, time / 0.06);
        const double release = ease(1, 0, (time - (kSeconds - 0.22)) / 0.22);
        voice[n] = sample * attack * release;
    }

    double peak = 0;
    for (const double v : voice)
        peak = std::max(peak, std::abs(v));
    const double gain = peak > 0 ? 0.85 * 32767 / peak : 0;
    std::vector<std::int16_t> samples(count);
    for (std::size_t n = 0; n < count; ++n)
        samples[n] = std::int16_t(std::lround(voice[n] * gain));
    return samples;
}

}  // namespace assets
