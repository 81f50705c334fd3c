#pragma once

#include <array>
#include <string>

namespace bw {

struct BoxChar {
  unsigned char byte;
  char32_t code;
};

// Code page 437 line-drawing bytes and the characters shown for them with Graphics on, in the
// order their replacement passes run. 0xB1 shows as the light shade.
inline constexpr std::array<BoxChar, 23> BoxCharTable{{
    {0xC4, 9472}, {0xB3, 9474}, {0xC5, 9532}, {0xDD, 9612}, {0xDE, 9616}, {0xCD, 9552},
    {0xB1, 9617}, {0xE8, 934},  {0xDA, 9484}, {0xBF, 9488}, {0xC0, 9492}, {0xD9, 9496},
    {0xC9, 9556}, {0xBB, 9559}, {0xBA, 9553}, {0xB9, 9571}, {0xCC, 9568}, {0xC8, 9562},
    {0xBC, 9565}, {0xC3, 9500}, {0xC2, 9516}, {0xB4, 9508}, {0xC1, 9524},
}};

// The line-drawing character of a byte, or 0 when the byte is not in the table.
char32_t BoxCharFor(unsigned char byte);

// With Graphics off received text gets ASCII stand-ins: lines become "-" and "|", corners and
// crossings "*". The shades and 0xE8 have none and stay.
void ApplyAsciiFallback(std::string& text);

}  // namespace bw
