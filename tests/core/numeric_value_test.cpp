/*
 * Checks the way from text to whole number: NumericValue reads the number a text starts with,
 * RoundHalfEven rounds it, and ToInt32 brings it into the 32-bit range.
 */
#include "core/numeric_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace bw {
namespace {

struct NumericCase {
  const char* text;
  double value;
};

TEST(NumericValue, ReadsTheLongestLeadingNumber) {
  const double inf = std::numeric_limits<double>::infinity();
  // Spaces are skipped even inside a number, so "2 3" reads as 23, while a leading CR stops the
  // reading at once and gives 0. An exponent without digits is ignored, so "1e-" is 1.
  const NumericCase cases[] = {
      {"2 3", 23},         {"4000abc", 4000},   {"23.5", 23.5},     {"22.5", 22.5},
      {"-0.5", -0.5},      {"1E3", 1000},       {"1e", 1},          {".5", 0.5},
      {"abc", 0},          {"", 0},             {"\t 7\n", 7},      {"- 5", -5},
      {"+3", 3},           {"1e+2", 100},       {"1.5e-1", 0.15},   {"1 e 2", 100},
      {"1e2.5", 100},      {"12.34.5", 12.34},  {".", 0},           {"-", 0},
      {"0x10", 0},         {"\r7", 0},          {"007", 7},         {"1e-", 1},
      {"1e999", inf},      {"-1e999", -inf},    {"1e-999", 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(NumericValue(c.text), c.value) << "text \"" << c.text << "\"";
  }
}

TEST(NumericValue, RoundsHalvesToTheEvenNeighbour) {
  // A half goes to the even side: 22.5 down to 22, 23.5 up to 24. For "-0.5" a negative zero would
  // pass too, since it compares equal to 0.
  const NumericCase cases[] = {
      {"23.5", 24}, {"22.5", 22}, {"0.5", 0},   {"1.5", 2},      {"2.5", 2},
      {"-1.5", -2}, {"-2.5", -2}, {"-0.5", 0},  {"2.4999", 2},   {"2.5001", 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundHalfEven(NumericValue(c.text)), c.value) << "text \"" << c.text << "\"";
  }
}

TEST(NumericValue, WholeNumbersAreClampedToThe32BitRange) {
  EXPECT_EQ(ToInt32(NumericValue("4000abc")), 4000);
  EXPECT_EQ(ToInt32(NumericValue("22.5")), 22);
  EXPECT_EQ(ToInt32(1e20), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(ToInt32(-1e20), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(ToInt32(std::nan("")), 0);
  EXPECT_EQ(ToInt32(2147483647.4), 2147483647);
}

}  // namespace
}  // namespace bw
