#include "core/file_text.h"

#include <cstdio>

#include "core/charset.h"
#include "core/utf8.h"

namespace bw {

FileEncoding EncodingToOpen(std::string_view bytes, bool siteUtf8) {
  return siteUtf8 && IsValidUtf8(bytes) ? FileEncoding::kUtf8 : FileEncoding::kWindows1252;
}

std::string DecodeFileText(std::string_view bytes, FileEncoding encoding) {
  if (encoding == FileEncoding::kUtf8) return std::string(bytes);
  return EncodeUtf8(DecodeCp1252(bytes));
}

std::optional<char32_t> EncodeFileText(std::string_view text, FileEncoding encoding, std::string& out) {
  std::u32string chars;
  AppendDecodedUtf8(text, chars);
  if (encoding == FileEncoding::kUtf8) {
    out = EncodeUtf8(chars);
    return std::nullopt;
  }
  out.clear();
  out.reserve(chars.size());
  for (char32_t c : chars) {
    const unsigned char byte = UnicodeToCp1252(c);
    // The charset answers "?" for what it lacks; only a "?" typed as such is one.
    if (byte == '?' && c != U'?') return c;
    out.push_back(static_cast<char>(byte));
  }
  return std::nullopt;
}

std::string DescribeCharacter(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  // A control or a lone half of a pair would show as nothing or garble the message.
  const bool printable = c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && !(c >= 0xD800 && c <= 0xDFFF) && c <= 0x10FFFF;
  if (!printable) return code;
  return "\"" + EncodeUtf8(std::u32string(1, c)) + "\" (" + code + ")";
}

const char* EncodingName(FileEncoding encoding) { return encoding == FileEncoding::kUtf8 ? "UTF-8" : "Windows-1252"; }

}  // namespace bw
