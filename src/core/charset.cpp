/*
 * Converts between bytes and code points one for one, so lengths match in both directions. Only
 * 0x80 to 0x9F need the table; other values pass through unchanged.
 */
#include "core/charset.h"

#include <array>

namespace bw {
namespace {

// Bytes 0x80..0x9F; the rest of the charset is Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char32_t Cp1252ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

// Decoded bytes come back unchanged, but a character outside the charset is lost as '?'.
unsigned char UnicodeToCp1252(char32_t code) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<unsigned char>(code);
  // The position found gives the byte: U+2019 is at index 18, so it becomes 0x92. U+0081 finds
  // itself at index 1, whereas U+0080 is not in the table and becomes '?'.
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == code) return static_cast<unsigned char>(0x80 + i);
  }
  return '?';
}

std::u32string DecodeCp1252(std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  for (char c : bytes) out.push_back(Cp1252ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::string EncodeCp1252(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) out.push_back(static_cast<char>(UnicodeToCp1252(c)));
  return out;
}

}  // namespace bw
