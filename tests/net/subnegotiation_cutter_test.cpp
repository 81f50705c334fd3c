#include "net/subnegotiation_cutter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/telnet.h"

namespace bw {
namespace {

// The text outside subnegotiations, then each whole one in brackets, for `stream` fed in
// pieces of at most `piece` bytes.
std::string CutInPieces(const std::string& stream, std::size_t piece, std::size_t firstPiece) {
  SubnegotiationCutter cutter;
  std::string text, wholes;
  for (std::size_t pos = 0; pos < stream.size();) {
    const std::size_t n = std::min(pos == 0 ? firstPiece : piece, stream.size() - pos);
    cutter.Cut(std::string_view(stream).substr(pos, n), &text,
               [&](std::string_view command) { wholes += "[" + std::string(command) + "]"; });
    pos += n;
  }
  return text + wholes;
}

// However the stream is cut, the same text and the same subnegotiations come out.
TEST(SubnegotiationCutterTest, TextAndWholeSubnegotiationsAreTheSameAtEveryCut) {
  const std::string sb = "\xff\xfa\xc9" "Char {\"a\":\"\xff\xff\xf0\"}\xff\xf0";
  const std::string overlong = "\xff\xfa\x18" + std::string(kMaxSubnegotiation, 'p') + "\xff\xff\xf0" "x\xff\xf0";
  const struct {
    std::string stream;
    std::string expected;
  } cases[] = {
      {"ab" + sb + "cd", "abcd[" + sb + "]"},
      // Other commands, doubled IACs and a lone IAC stay in the text.
      {"a\xff\xfb\x01" "b\xff\xff" "c\xff\xf9", "a\xff\xfb\x01" "b\xff\xff" "c\xff\xf9"},
      {"\xff\xff\xfa" "x\xff\xf0", "\xff\xff\xfa" "x\xff\xf0"},
      // Too long: gone up to its own IAC SE, the doubled IAC before "\xf0" being data.
      {"a" + overlong + "b", "ab"},
      // Never closed: everything after it is held.
      {"a\xff\xfa\xc9" "open", "a"},
  };
  for (const auto& c : cases) {
    const std::size_t size = c.stream.size();
    EXPECT_EQ(CutInPieces(c.stream, size, size), c.expected);
    EXPECT_EQ(CutInPieces(c.stream, 1, 1), c.expected) << "byte by byte";
    for (std::size_t cut = 1; cut < size; cut += size > 100 ? 997 : 1) {
      EXPECT_EQ(CutInPieces(c.stream, size, cut), c.expected) << "cut at " << cut;
    }
    for (std::size_t cut : {size - 3, size - 2, size - 1}) EXPECT_EQ(CutInPieces(c.stream, size, cut), c.expected) << cut;
  }
}

TEST(SubnegotiationCutterTest, StopsAfterOneAndGivesBackWhatIsUnfinished) {
  SubnegotiationCutter cutter;
  std::string seen;
  const auto whole = [&](std::string_view command) { seen = std::string(command); };
  EXPECT_EQ(cutter.Cut("\xff\xfa\x01xy\xff\xf0rest", nullptr, whole, {}, true), 7u);
  EXPECT_EQ(seen, "\xff\xfa\x01xy\xff\xf0");
  EXPECT_EQ(cutter.Cut("\xff\xfa\x01x", nullptr, whole, {}, true), 4u);
  EXPECT_TRUE(cutter.inside());
  EXPECT_EQ(cutter.TakeUnfinished(), "\xff\xfa\x01x");
  EXPECT_FALSE(cutter.inside());
  // An IAC that ends a piece waits for the byte that says what it is.
  std::string text;
  cutter.Cut("ab\xff", &text, whole);
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(cutter.TakeUnfinished(), "\xff");
}

}  // namespace
}  // namespace bw
