#pragma once

#include <string>

namespace bw {

// A number as the program writes it in messages and variables: whole values without a
// decimal point, at most 15 significant digits, exponent form for very large or small values
// ("1E+15", "1.5E-07"). Independent of the locale.
std::string FormatGeneral(double value);

}  // namespace bw
