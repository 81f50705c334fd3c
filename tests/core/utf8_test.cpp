/*
 * Checks UTF-8 decoding, encoding, and the count of bytes at the end of a text that may be an
 * unfinished character.
 */
#include "core/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace bw {
namespace {

TEST(Utf8Test, DecodesWellFormedTextAndMarksEachStrayByte) {
  // Each byte of a malformed sequence gives its own U+FFFD, so the cut-off E2 82 gives two. The
  // literal before "b" is split because b would be read as a further hex digit.
  const struct {
    const char* name;
    std::string bytes;
    std::u32string text;
  } cases[] = {
      {"ascii", "abc", U"abc"},
      {"two bytes", "caf\xC3\xA9", U"caf\u00E9"},
      {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
      {"four bytes", "\xF0\x9F\x99\x82", U"\U0001F642"},
      {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"overlong three", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"stray continuation", "a\x80" "b", U"a\uFFFDb"},
      {"lead without its rest", "\xE2\x82" "x", U"\uFFFD\uFFFDx"},
      {"windows-1252 text", "caf\xE9!", U"caf\uFFFD!"},
  };
  for (const auto& c : cases) {
    std::u32string out;
    // The decoder appends to its output, so each case starts with an empty string.
    AppendDecodedUtf8(c.bytes, out);
    EXPECT_EQ(out, c.text) << c.name;
  }
}

TEST(Utf8Test, AnIncompleteTailIsOnlyAValidBeginning) {
  EXPECT_EQ(Utf8IncompleteTail("abc"), 0u);
  // C3 opens a two-byte character and may still be completed, so it counts as 1. In "\xE2x" below,
  // the x has already broken the sequence, so nothing is pending.
  EXPECT_EQ(Utf8IncompleteTail("a\xC3"), 1u);
  EXPECT_EQ(Utf8IncompleteTail("a\xE2\x82"), 2u);
  EXPECT_EQ(Utf8IncompleteTail("\xF0\x9F\x99"), 3u);
  EXPECT_EQ(Utf8IncompleteTail("\xE2\x82\xAC"), 0u);  // complete
  EXPECT_EQ(Utf8IncompleteTail("\xE0\x80"), 0u);      // overlong: nothing can complete it
  EXPECT_EQ(Utf8IncompleteTail("\xE2x"), 0u);
  EXPECT_EQ(Utf8IncompleteTail("\x80"), 0u);
}

TEST(Utf8Test, EncodesWhatItDecodes) {
  const std::u32string text = U"a\u00E9\u20AC\U0001F642";
  std::u32string back;
  AppendDecodedUtf8(EncodeUtf8(text), back);
  EXPECT_EQ(back, text);
  EXPECT_EQ(EncodeUtf8(U"\u00E9"), "\xC3\xA9");
}

}  // namespace
}  // namespace bw
