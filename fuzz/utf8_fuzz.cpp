// UTF-8 decoding checked against a plain decoder written here from the encoding's definition,
// whole and at every cut of the input: a write holds back the tail that Utf8IncompleteTail
// names and decodes it with the next write, so the two halves must give what the whole gives.
// Also: the input is called well formed exactly when the reference finds no bad byte, and then
// what the decoder gives encodes back to the input.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/utf8.h"
#include "fuzz_files.h"

namespace {

// The reference: take the bits the lead byte announces, then judge the value by the rules of
// the encoding (shortest form, no surrogate, nothing past U+10FFFF). Any byte that does not
// begin a well-formed character is one U+FFFD, and decoding goes on with the next byte.
std::u32string Reference(std::string_view s, bool* wellFormed) {
  *wellFormed = true;
  std::u32string out;
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned b = static_cast<unsigned char>(s[i]);
    std::size_t length = 0;
    char32_t code = 0;
    if (b < 0x80) length = 1, code = b;
    else if ((b & 0xE0) == 0xC0) length = 2, code = b & 0x1F;
    else if ((b & 0xF0) == 0xE0) length = 3, code = b & 0x0F;
    else if ((b & 0xF8) == 0xF0) length = 4, code = b & 0x07;
    bool ok = length != 0 && i + length <= s.size();
    for (std::size_t k = 1; ok && k < length; ++k) {
      const unsigned c = static_cast<unsigned char>(s[i + k]);
      ok = (c & 0xC0) == 0x80;
      code = (code << 6) | (c & 0x3F);
    }
    if (ok) {
      const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
      ok = code >= smallest[length] && !(code >= 0xD800 && code <= 0xDFFF) && code <= 0x10FFFF;
    }
    if (ok) {
      out += code;
      i += length;
    } else {
      out += char32_t{0xFFFD};
      *wellFormed = false;
      ++i;
    }
  }
  return out;
}

void Check(bool holds, const char* what, std::size_t at) {
  if (holds) return;
  std::fprintf(stderr, "utf-8: %s (cut at %zu)\n", what, at);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Every cut decodes the whole input again, so the cost grows with the square of its length:
  // 1 KiB holds every shape of character and cut many times over.
  const std::string_view input = bw::fuzz::AsText(data, std::min<std::size_t>(size, 1024));
  bool wellFormed = false;
  const std::u32string expected = Reference(input, &wellFormed);

  std::u32string whole;
  bw::AppendDecodedUtf8(input, whole);
  Check(whole == expected, "the decoder differs from the reference", input.size());
  Check(bw::IsValidUtf8(input) == wellFormed, "the validity check differs from the reference", input.size());
  if (wellFormed) {
    Check(bw::EncodeUtf8(whole) == input, "encoding the decoded text does not give the input back", input.size());
  }

  for (std::size_t cut = 0; cut <= input.size(); ++cut) {
    const std::string_view first = input.substr(0, cut);
    const std::size_t tail = bw::Utf8IncompleteTail(first);
    Check(tail <= 3 && tail <= first.size(), "the incomplete tail is longer than a character", cut);
    std::u32string out;
    bw::AppendDecodedUtf8(first.substr(0, first.size() - tail), out);
    bw::AppendDecodedUtf8(input.substr(first.size() - tail), out);
    Check(out == expected, "decoding in two writes differs from decoding whole", cut);
  }
  return 0;
}
