/*
 * Measures the samples of the synthesized cry instead of comparing them with stored ones. peakOf()
 * gives the loudness of a range for the fades and the clipping limit. pitchAround() gives the
 * pitch of a short window, taken at three places to follow its fall and rise.
 */
#include "assets/runtime/cry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The strongest period between 80 and 400 Hz in the window of `seconds`
// starting at `start`, by autocorrelation, as a pitch in Hz.
double pitchAround(const std::vector<std::int16_t>& samples, int rate, double start, double seconds)
{
    // The samples must go on for rate / 80 beyond the window, since each is multiplied by the one
    // a lag later.
    const auto from = std::size_t(start * rate);
    const auto length = std::size_t(seconds * rate);
    double bestScore = -1;
    int bestLag = 0;
    // At 22050 samples a second the lags run from 55 to 275.
    for (int lag = rate / 400; lag <= rate / 80; ++lag) {
        double score = 0;
        for (std::size_t i = from; i < from + length; ++i)
            score += double(samples[i]) * double(samples[i + std::size_t(lag)]);
        // On equal scores the shorter lag, and so the higher pitch, stays.
        if (score > bestScore) {
            bestScore = score;
            bestLag = lag;
        }
    }
    return double(rate) / bestLag;
}

int peakOf(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to)
{
    int peak = 0;
    for (std::size_t i = from; i < to; ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    return peak;
}

TEST(Cry, LastsAboutSevenTenthsOfASecondAtAnyRate)
{
    for (const int rate : {22050, 11025, 44100}) {
        SCOPED_TRACE(rate);
        const double seconds = double(assets::synthesizeCry(rate).size()) / rate;
        EXPECT_GE(seconds, 0.5);
        EXPECT_LE(seconds, 0.9);
    }
}

TEST(Cry, FadesInAndOutAndIsLoudWithoutClipping)
{
    const int rate = assets::kCrySampleRate;
    const std::vector<std::int16_t> cry = assets::synthesizeCry(rate);
    const std::size_t edge = rate / 200;  // 5 ms
    EXPECT_LT(peakOf(cry, 0, edge), 1500);
    EXPECT_LT(peakOf(cry, cry.size() - edge, cry.size()), 1500);
    const int peak = peakOf(cry, 0, cry.size());
    EXPECT_GT(peak, 20000);
    // A peak under the 16-bit maximum means that no sample was cut off at it.
    EXPECT_LT(peak, 32767);
}

TEST(Cry, PitchFallsThenRises)
{
    const int rate = assets::kCrySampleRate;
    const std::vector<std::int16_t> cry = assets::synthesizeCry(rate);
    const double seconds = double(cry.size()) / rate;
    const double early = pitchAround(cry, rate, 0.08 * seconds, 0.05);
    const double middle = pitchAround(cry, rate, 0.42 * seconds, 0.05);
    const double late = pitchAround(cry, rate, 0.75 * seconds, 0.05);
    EXPECT_LT(middle, early * 0.85) << early << " " << middle;
    EXPECT_GT(late, middle * 1.2) << middle << " " << late;
}

TEST(Cry, IsTheSameAtEveryBuild)
{
    EXPECT_EQ(assets::synthesizeCry(22050), assets::synthesizeCry(22050));
}

}  // namespace
