#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bw {

// UTF-8 for sites that speak it. Decoding never loses a byte silently: each byte that does not
// belong to a well-formed character (an overlong form, a surrogate, a stray continuation, a
// lead without its continuations) shows as U+FFFD, and decoding goes on with the next byte.
void AppendDecodedUtf8(std::string_view bytes, std::u32string& out);

// How many bytes at the end of `bytes` begin a character that the next bytes may still
// complete (0 to 3). A write holds them back instead of showing U+FFFD for a split character.
std::size_t Utf8IncompleteTail(std::string_view bytes);

std::string EncodeUtf8(std::u32string_view text);

// Whether every byte belongs to a well-formed character (no overlong form, surrogate, stray
// continuation or cut-off character).
bool IsValidUtf8(std::string_view bytes);

}  // namespace bw
