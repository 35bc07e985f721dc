/*
 * Checks the number helpers and the random source. Rounding, 16-bit conversion, floor and number
 * text are compared with fixed values; the generator is checked for range, repeatability and
 * variety, and then replaced by a scripted sequence.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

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

TEST(RandomTest, FixedSequenceReplacesTheGeneratorUntilItRunsOut)
{
    forms::Random random;
    random.useSequence({0.5f, 0.98f});
    random.seedFromTimeOfDay();  // leaves the sequence alone
    EXPECT_EQ(random.draw(), 0.5f);
    EXPECT_EQ(random.draw(), 0.98f);
    EXPECT_THROW(random.draw(), std::logic_error);
}
