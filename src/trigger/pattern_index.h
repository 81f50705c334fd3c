#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

// Finds which of a fixed set of texts occur in an offered text, in one pass over it
// (an Aho-Corasick automaton over the bytes that the texts use). A set too large for the
// automaton's table is searched text by text instead, so memory stays near the texts' size.
class PatternIndex {
 public:
  // Texts are numbered in the order given; the empty text is not indexed (it always occurs).
  void Build(const std::vector<std::string>& texts);

  // The numbers of the texts that occur in `text`, each once, in ascending order.
  void FindAll(std::string_view text, std::vector<std::int32_t>& found) const;

  // Table entries the automaton may use (4 bytes each) before the plain search takes over.
  static constexpr std::size_t kMaxTableEntries = std::size_t{16} << 20;
  bool usesAutomaton() const { return plainTexts_.empty() && !delta_.empty(); }

 private:
  int classCount_ = 1;
  std::array<std::uint16_t, 256> byteClass_{};
  std::vector<std::int32_t> delta_;        // state * classCount_ + class -> next state
  std::vector<std::int32_t> terminal_;     // a text ending at this state, or -1
  std::vector<std::int32_t> sameText_;     // the next text equal to this one, or -1
  std::vector<std::int32_t> outputLink_;   // nearest proper suffix state that ends a text, or -1
  std::vector<std::uint8_t> hasOutput_;    // terminal or output link
  std::size_t textCount_ = 0;
  std::vector<std::string> plainTexts_;  // the texts, when they are searched one by one
};

}  // namespace bw
