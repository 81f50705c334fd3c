#include "core/utf8.h"

namespace bw {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

unsigned char At(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// The length of the character a lead byte starts (0: not a lead) and the range its second
// byte must be in, which rules out overlong forms, surrogates and code points past U+10FFFF.
struct Lead {
  int length;
  unsigned char low, high;
};
Lead LeadOf(unsigned char b) {
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

// The number of bytes from `i` that fit the character the lead at `i` starts, up to `length`.
int FittingBytes(std::string_view s, std::size_t i, const Lead& lead) {
  int n = 1;
  while (n < lead.length && i + static_cast<std::size_t>(n) < s.size()) {
    const unsigned char b = At(s, i + static_cast<std::size_t>(n));
    const bool fits = n == 1 ? (b >= lead.low && b <= lead.high) : (b >= 0x80 && b <= 0xBF);
    if (!fits) break;
    ++n;
  }
  return n;
}

}  // namespace

void AppendDecodedUtf8(std::string_view s, std::u32string& out) {
  // Never more characters than bytes: written in place, then cut to what was written.
  const std::size_t start = out.size();
  out.resize(start + s.size());
  char32_t* to = out.data() + start;
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = At(s, i);
    if (b < 0x80) {
      *to++ = b;
      ++i;
      continue;
    }
    const Lead lead = LeadOf(b);
    if (lead.length == 0 || FittingBytes(s, i, lead) < lead.length) {
      *to++ = kReplacement;
      ++i;
      continue;
    }
    char32_t code = b & (0xFF >> (lead.length + 1));
    for (int k = 1; k < lead.length; ++k) code = (code << 6) | (At(s, i + static_cast<std::size_t>(k)) & 0x3F);
    *to++ = code;
    i += static_cast<std::size_t>(lead.length);
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
}

std::size_t Utf8IncompleteTail(std::string_view s) {
  const std::size_t from = s.size() > 3 ? s.size() - 3 : 0;
  for (std::size_t i = from; i < s.size(); ++i) {
    const Lead lead = LeadOf(At(s, i));
    if (lead.length == 0) continue;
    const int fit = FittingBytes(s, i, lead);
    // Every byte to the end fits, and the character still wants more.
    if (i + static_cast<std::size_t>(fit) == s.size() && fit < lead.length) return s.size() - i;
  }
  return 0;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c >= 0xD800 && c <= 0xDFFF) c = kReplacement;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c <= 0x10FFFF) {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out += "\xEF\xBF\xBD";
    }
  }
  return out;
}

bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    if (At(s, i) < 0x80) {
      ++i;
      continue;
    }
    const Lead lead = LeadOf(At(s, i));
    if (lead.length == 0 || FittingBytes(s, i, lead) < lead.length) return false;
    i += static_cast<std::size_t>(lead.length);
  }
  return true;
}

}  // namespace bw
