/*
 * Rounding and text helpers; the 16-bit conversion rounds first and checks the range afterwards.
 */
#include "forms/numbers.h"

#include <cmath>
#include <stdexcept>

namespace forms {

double roundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5)
        return floor + 1;
    if (fraction < 0.5)
        return floor;
    // A tie: -3.5 has floor -4, which is even and stays.
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

std::int16_t toInt16(double value)
{
    const double rounded = roundHalfEven(value);
    // Negated so that NaN, which fails both comparisons, throws too; 32767.5 rounds to 32768 and
    // throws.
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        throw std::overflow_error("overflow: " + std::to_string(value) + " does not fit a 16-bit integer");
    return std::int16_t(rounded);
}

double integerPart(double value) { return std::floor(value); }

std::string numberText(long value)
{
    std::string text = std::to_string(value);
    if (value >= 0)
        text.insert(text.begin(), ' ');
    return text;
}

}  // namespace forms
