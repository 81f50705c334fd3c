#pragma once

#include <cstdint>
#include <string_view>

namespace bw {

// The number a text stands for wherever the program reads text as a number (ports, trigger
// files, status fields, statement arguments). Blanks, tabs and line feeds are skipped wherever
// they stand; then the longest leading decimal number is read: optional sign, digits, optional
// "." and fraction, optional exponent. A text that does not begin with a number gives 0.
// Too large a number gives plus or minus infinity, too small a one 0.
double NumericValue(std::string_view text);

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0).
double RoundHalfEven(double value);

// RoundHalfEven clamped to the signed 32-bit range; NaN gives 0.
std::int32_t ToInt32(double value);

}  // namespace bw
