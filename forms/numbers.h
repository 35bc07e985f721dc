#pragma once

#include <cstdint>
#include <string>

namespace forms {

// Converts to the nearest whole number, a tie going to the even neighbour:
// 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
double roundHalfEven(double value);

// Converts to a 16-bit integer the way the game stores whole numbers: rounded
// half to even. Throws std::overflow_error outside -32768 to 32767.
std::int16_t toInt16(double value);

// The integer part of a number is its floor: -1.5 gives -2.
double integerPart(double value);

// A number as the meters show it: a leading blank for 0 and up, a minus sign
// otherwise (" 0", " 12", "-5").
std::string numberText(long value);

}  // namespace forms
