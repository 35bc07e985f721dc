#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <set>
#include <stdexcept>
#include <vector>

#include "forms/numbers.h"
#include "forms/random.h"

TEST(NumbersTest, RoundingGoesHalfToEven)
{
    const struct {
        double value;
        double rounded;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.5001, 3}, {-0.4, 0}, {7, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(forms::roundHalfEven(c.value), c.rounded) << c.value;
}

TEST(NumbersTest, SixteenBitConversionRoundsAndRefusesWhatDoesNotFit)
{
    // Rounding comes before the range check: 32767.4 becomes 32767 and fits, while the tie 32767.5
    // goes to the even 32768 and throws. At the other end the tie -32768.5 goes to -32768 and
    // still fits.
    EXPECT_EQ(forms::toInt16(1502.5), 1502);
    EXPECT_EQ(forms::toInt16(32767.4), 32767);
    EXPECT_EQ(forms::toInt16(-32768.5), -32768);
    EXPECT_THROW(forms::toInt16(32767.5), std::overflow_error);
    EXPECT_THROW(forms::toInt16(-32769), std::overflow_error);
}

TEST(NumbersTest, IntegerPartIsTheFloorAndNumberTextLeavesRoomForTheSign)
{
    EXPECT_EQ(forms::integerPart(8.67), 8);
    EXPECT_EQ(forms::integerPart(-1.5), -2);
    EXPECT_EQ(forms::numberText(0), " 0");
    EXPECT_EQ(forms::numberText(1500), " 1500");
    EXPECT_EQ(forms::numberText(-5), "-5");
}

TEST(RandomTest, DrawsAreInTheUnitIntervalAndRepeatForOneSeed)
{
    forms::Random a, b;
    a.seed(12345);
    b.seed(12345);
    std::set<float> seen;
    for (int i = 0; i < 10000; ++i) {
        const float r = a.draw();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        ASSERT_EQ(r, b.draw());
        seen.insert(r);
    }
    // Floats may repeat by chance, so a few duplicates among the 10000 draws are allowed.
    EXPECT_GT(seen.size(), 9900u);
}

// Every threshold of the game (0.2, 0.5, 0.98, 0.99) relies on draws spread
// evenly over the whole interval. With a fixed seed the counts are always the
// same; the bound is some ten standard deviations wide.
TEST(RandomTest, DrawsSpreadEvenlyOverTheWholeInterval)
{
    constexpr int kBins = 20;
    constexpr int kDraws = 200000;
    constexpr int kExpected = kDraws / kBins;
    for (const std::uint32_t seed : {0u, 5u, 86399u}) {
        SCOPED_TRACE(seed);
        forms::Random random;
        random.seed(seed);
        std::array<int, kBins> counts{};
        for (int i = 0; i < kDraws; ++i)
            ++counts.at(std::size_t(random.draw() * kBins));
        for (int bin = 0; bin < kBins; ++bin)
            EXPECT_NEAR(counts[std::size_t(bin)], kExpected, kExpected / 10)
                << "draws in [" << bin / double(kBins) << ", " << (bin + 1) / double(kBins) << ")";
    }
}

namespace {

// The moment of a local clock time on a date.
std::time_t localMoment(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

std::vector<float> firstDraws(forms::Random& random)
{
    std::vector<float> draws;
    for (int i = 0; i < 8; ++i)
        draws.push_back(random.draw());
    return draws;
}

}  // namespace

// The date plays no part: the same clock time on any day seeds alike.
TEST(RandomTest, TimeOfDaySeedIsTheSecondsSinceLocalMidnight)
{
    const struct {
        int year, month, day, hour, minute, second;
        std::uint32_t seed;
    } cases[] = {
        {2024, 3, 1, 0, 0, 5, 5},          {1999, 11, 20, 0, 0, 5, 5},        {2031, 7, 14, 0, 0, 0, 0},
        {2024, 3, 1, 12, 34, 56, 45296},   {2010, 1, 31, 12, 34, 56, 45296},  {2024, 3, 1, 23, 59, 59, 86399},
        {2016, 2, 29, 23, 59, 59, 86399},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute
                                        << ":" << c.second);
        forms::Random fromClock, expected;
        fromClock.seedFromTimeOfDay(localMoment(c.year, c.month, c.day, c.hour, c.minute, c.second));
        expected.seed(c.seed);
        EXPECT_EQ(firstDraws(fromClock), firstDraws(expected));
    }
}

TEST(RandomTest, FixedSequenceReplacesTheGeneratorUntilItRunsOut)
{
    forms::Random random;
    random.useSequence({0.5f, 0.98f});
    random.seedFromTimeOfDay();  // leaves the sequence alone
    EXPECT_EQ(random.draw(), 0.5f);
    EXPECT_EQ(random.draw(), 0.98f);
    EXPECT_THROW(random.draw(), std::logic_error);
}
