/*
 * Turns a double into text, handling zero and the non-finite values first and leaving the rest to
 * to_chars, which ignores the locale.
 */
#include "core/number_format.h"

#include <charconv>
#include <cmath>

namespace bw {

std::string FormatGeneral(double value) {
  if (value == 0.0) return "0";  // also for -0
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  // Fifteen digits hide binary rounding noise: 0.1 + 0.2 gives "0.3". The result has no closing
  // NUL, hence the range below.
  const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  std::string out(buf, result.ptr);
  for (char& c : out) {
    if (c == 'e') c = 'E';
  }
  return out;
}

}  // namespace bw
