/*
 * Reads text as a double and brings doubles to whole numbers. NumericValue walks the text once
 * through a Cursor that hides blanks, collects the accepted characters in a string and hands that
 * to from_chars. RoundHalfEven and ToInt32 work on any double, the second clamping what the first
 * returns.
 */
#include "core/numeric_value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace bw {
namespace {

bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Walks the text with the skipped characters left out, so "2 3" reads as "23".
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) { SkipBlanks(); }
  bool AtEnd() const { return pos_ >= text_.size(); }
  // The NUL given at the end is no digit, sign, point or "e", so the reading loops stop without a
  // test of their own.
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  void Advance() {
    ++pos_;
    SkipBlanks();
  }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size() && IsSkipped(text_[pos_])) ++pos_;
  }
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

// For example "- 1 2.5 e 1x" collects "12.5e1", stops at "x" and gives -125.
double NumericValue(std::string_view text) {
  Cursor cur(text);
  std::string number;  // the number's characters without blanks, ready for from_chars
  bool negative = false;
  // The sign is kept apart because from_chars does not accept a leading "+".
  if (cur.Peek() == '+' || cur.Peek() == '-') {
    negative = cur.Peek() == '-';
    cur.Advance();
  }
  bool mantissaDigits = false;
  bool nonZeroInteger = false;
  while (IsDigit(cur.Peek())) {
    nonZeroInteger = nonZeroInteger || cur.Peek() != '0';
    number += cur.Peek();
    mantissaDigits = true;
    cur.Advance();
  }
  if (cur.Peek() == '.') {
    number += '.';
    cur.Advance();
    while (IsDigit(cur.Peek())) {
      number += cur.Peek();
      mantissaDigits = true;
      cur.Advance();
    }
  }
  // A lone sign or point ends here, so "-" and "." both give 0.
  if (!mantissaDigits) return 0.0;

  // An exponent counts only when at least one digit follows "E" and its sign.
  bool negativeExponent = false;
  if (cur.Peek() == 'e' || cur.Peek() == 'E') {
    // The exponent is gathered separately and joined only once it has a digit: "2e+" still reads
    // as 2, where the half exponent is dropped.
    std::string exponent = "e";
    cur.Advance();
    if (cur.Peek() == '+' || cur.Peek() == '-') {
      negativeExponent = cur.Peek() == '-';
      exponent += cur.Peek();
      cur.Advance();
    }
    bool exponentDigits = false;
    while (IsDigit(cur.Peek())) {
      exponent += cur.Peek();
      exponentDigits = true;
      cur.Advance();
    }
    if (exponentDigits) number += exponent;
    else negativeExponent = false;
  }

  double value = 0.0;
  const char* first = number.data();
  const char* last = first + number.size();
  auto [end, ec] = std::from_chars(first, last, value);
  if (ec == std::errc::result_out_of_range) {
    const bool overflow = nonZeroInteger && !negativeExponent;
    value = overflow ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (ec != std::errc()) {
    value = 0.0;
  }
  (void)end;
  return negative ? -value : value;
}

double RoundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  const double floor = std::floor(value);
  const double diff = value - floor;
  if (diff < 0.5) return floor;
  if (diff > 0.5) return floor + 1.0;
  // On an exact half the even neighbour is chosen: 2.5 has floor 2 and stays 2, while -2.5 has
  // floor -3, which is odd, and becomes -2.
  return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

std::int32_t ToInt32(double value) {
  // NaN would fail both range tests below and reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  const double rounded = RoundHalfEven(value);
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  // The limits are tested after rounding and before the cast, since converting a double outside
  // the range is undefined. 2147483647.5 rounds up to 2147483648 and is clamped here.
  if (rounded <= kMin) return std::numeric_limits<std::int32_t>::min();
  if (rounded >= kMax) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(rounded);
}

}  // namespace bw
