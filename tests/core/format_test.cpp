/*
 * Checks number formatting to 15 significant digits, upper-casing of Windows-1252 bytes, and the
 * test that accepts only plain file names.
 */
#include <gtest/gtest.h>

#include "core/file_lookup.h"
#include "core/number_format.h"
#include "core/text.h"

namespace bw {
namespace {

TEST(FormatGeneral, WholeNumbersPlainUpToFifteenDigits) {
  // 0.1 + 0.2 is slightly more than 0.3 as a double, which 15 digits round away; 1e15 would need
  // 16 digits and so takes an exponent.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},          {-0.0, "0"},           {42, "42"},         {-7, "-7"},
      {2.5, "2.5"},      {0.1 + 0.2, "0.3"},    {1e15, "1E+15"},    {123456789012345.0, "123456789012345"},
      {1.0 / 3, "0.333333333333333"},           {0.0001, "0.0001"}, {1.5e-7, "1.5E-07"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.value), c.text) << c.value;
}

TEST(UpperCase, CoversTheCharsetsLetters) {
  EXPECT_EQ(UpperCase("abc xyz 09"), "ABC XYZ 09");
  EXPECT_EQ(UpperCase("\xe9\xff\x9a\xdf\xf7"), "\xc9\x9f\x8a\xdf\xf7");
}

TEST(IsPlainFileName, RefusesWhatCouldLeaveTheFolder) {
  for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "*", "a?", "a..b", "[x]"}) {
    EXPECT_FALSE(IsPlainFileName(bad)) << bad;
  }
  // The explicit length keeps the null byte in the string; without it the name would end after
  // "a".
  EXPECT_FALSE(IsPlainFileName(std::string("a\0b", 3)));
  EXPECT_TRUE(IsPlainFileName("heal.macro"));
  EXPECT_TRUE(IsPlainFileName("my macro"));
}

}  // namespace
}  // namespace bw
