/*
 * Checks the mapping between Windows-1252 bytes and Unicode in both directions, for single
 * characters and whole strings.
 */
#include "core/charset.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(Charset, EveryByteRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(UnicodeToCp1252(Cp1252ToUnicode(static_cast<unsigned char>(b))), b) << "byte " << b;
  }
}

TEST(Charset, HighBytesAreWindows1252) {
  EXPECT_EQ(Cp1252ToUnicode(0x80), U'\u20AC');
  EXPECT_EQ(Cp1252ToUnicode(0x9F), U'\u0178');
  EXPECT_EQ(Cp1252ToUnicode(0xE9), U'\u00E9');
  // Windows-1252 assigns no character to these five bytes; mapping each to its own number keeps
  // the round trip complete.
  for (unsigned char undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
    EXPECT_EQ(Cp1252ToUnicode(undefined), static_cast<char32_t>(undefined));
  }
}

TEST(Charset, CharactersOutsideTheCharsetBecomeQuestionMarks) {
  EXPECT_EQ(EncodeCp1252(U"caf\u00E9 \u20AC \u2500 \u4E2D"), "caf\xE9 \x80 ? ?");
  // U+0080 has no byte: 0x80 is the euro sign.
  EXPECT_EQ(UnicodeToCp1252(0x80), '?');
  // The letter A is written as \x41 because a hex escape would swallow a plain A as another digit.
  EXPECT_EQ(DecodeCp1252("\x80\x41"), U"\u20ACA");
}

}  // namespace
}  // namespace bw
