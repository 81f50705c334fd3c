/*
 * Checks the text helpers for trimming, replacing, and picking or counting lines, where only CR LF
 * counts as a line break.
 */
#include "core/text.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(Trim, RemovesOnlyTheSpaceCharacter) {
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(Trim("\ta\t"), "\ta\t");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim(""), "");
}

TEST(Replace, ReplacesLeftToRightWithoutRescanning) {
  // The first two letters become one "a" and the third is copied; scanning the result again would
  // shrink it to "a". An empty search text changes nothing.
  EXPECT_EQ(Replace("aaa", "aa", "a"), "aa");
  EXPECT_EQ(Replace("x;;y;;", ";;", "\r\n"), "x\r\ny\r\n");
  EXPECT_EQ(Replace("abc", "", "z"), "abc");
}

struct LineCase {
  const char* text;
  int n;
  bool onlyOne;
  const char* line;
};

TEST(GetLine, TakesLineNOrEverythingFromIt) {
  // Lines count from 1, and a number below 1 or past the end gives an empty text.
  const LineCase cases[] = {
      {"a\r\nb\r\nc", 1, true, "a"},   {"a\r\nb\r\nc", 2, true, "b"},
      {"a\r\nb\r\nc", 3, true, "c"},   {"a\r\nb\r\nc", 4, true, ""},
      {"a\r\nb\r\nc", 2, false, "b\r\nc"},
      {"a\r\n", 2, true, ""},          {"", 1, true, ""},
      {"a\nb", 1, true, "a\nb"},       // a lone LF is no line break
      {"a\r\nb", 0, true, ""},         {"a\r\nb", -3, false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(getline(c.text, c.n, c.onlyOne), c.line) << "line " << c.n << " of \"" << c.text << "\"";
  }
}

TEST(Lignes, CountsCrLfPairsPlusOne) {
  EXPECT_EQ(lignes(""), 1);
  EXPECT_EQ(lignes("word"), 1);
  // A break at the very end still opens one more, empty line.
  EXPECT_EQ(lignes("a\r\nb\r\n"), 3);
  EXPECT_EQ(lignes("a\rb\nc"), 1);
  EXPECT_EQ(lignes("\r\n\r\n\r\n"), 4);
}

}  // namespace
}  // namespace bw
