#pragma once

#include <string>
#include <string_view>

namespace bw {

// The single-byte charset of every text the program handles: Windows-1252, with its five
// undefined bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) standing for the C1 controls of the same
// value so that every byte has a character and every such character its byte.
char32_t Cp1252ToUnicode(unsigned char byte);

// The byte of a character, or '?' when the charset has none for it.
unsigned char UnicodeToCp1252(char32_t code);

std::u32string DecodeCp1252(std::string_view bytes);
std::string EncodeCp1252(std::u32string_view text);

}  // namespace bw
