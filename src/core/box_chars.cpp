/*
 * Builds two 256-entry tables at compile time, so each lookup is a plain index by byte value. Zero
 * marks a byte without an entry.
 */
#include "core/box_chars.h"

namespace bw {
namespace {

struct Tables {
  std::array<char32_t, 256> box{};
  std::array<char, 256> ascii{};
  constexpr Tables() {
    for (const auto& entry : BoxCharTable) box[entry.byte] = entry.code;
    for (unsigned char b : {0xC4, 0xCD}) ascii[b] = '-';
    for (unsigned char b : {0xB3, 0xBA}) ascii[b] = '|';
    for (unsigned char b : {0xC2, 0xDA, 0xBF, 0xC3, 0xC0, 0xC5, 0xB4, 0xC1, 0xD9, 0xC9, 0xBB, 0xB9, 0xC8, 0xCC, 0xBC}) {
      ascii[b] = '*';
    }
  }
};
constexpr Tables kTables;

}  // namespace

char32_t BoxCharFor(unsigned char byte) { return kTables.box[byte]; }

void ApplyAsciiFallback(std::string& text) {
  for (char& c : text) {
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed. 0xC9
    // turns into '*', while 0xB1 finds 0 and stays.
    const char stand = kTables.ascii[static_cast<unsigned char>(c)];
    if (stand != 0) c = stand;
  }
}

}  // namespace bw
