#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

// Finds which of a fixed set of texts occur in an offered text, in one pass over it: an
// Aho-Corasick automaton over the bytes that the texts use. The states nearest the root,
// where a scan spends nearly all its time, have full rows of next states;
// every other state keeps only its own sorted children and its failure link. Memory therefore grows with the
// total length of the texts, and a scan costs the same per byte whatever their number.
class PatternIndex {
 public:
  // Texts are numbered in the order given; the empty text is not indexed (it always occurs).
  void Build(const std::vector<std::string_view>& texts);
  void Build(const std::vector<std::string>& texts);

  // The numbers of the texts that occur in `text`, each once, in ascending order.
  void FindAll(std::string_view text, std::vector<std::int32_t>& found) const;

  // Bytes held by the index's tables.
  std::size_t MemoryBytes() const;

  // Entries of the full rows at most (4 bytes each): enough rows for the shallow states, and
  // small enough to stay in the processor's cache.
  static constexpr std::size_t kMaxRowEntries = std::size_t{1} << 16;
  // At most this many distinct bytes start a text for the scan to skip ahead at the root.
  static constexpr int kMaxSkippedStarts = 8;

 private:
  static constexpr std::int32_t kNone = -1;
  static constexpr std::uint32_t kOutputBit = std::uint32_t{1} << 31;

  void AssignClasses(const std::vector<std::string_view>& texts);
  void BuildTrie(const std::vector<std::string_view>& texts);
  void LinkFailures();
  void BuildRows();
  // The state reached from trie state `state` on byte class `cls`, following failure links.
  std::uint32_t Next(std::uint32_t state, std::uint32_t cls) const;
  // A state as the scan carries it: the offset of its full row (with kOutputBit when it or a
  // suffix ends a text), or firstPlain_ + its number. Far fewer than 2^31 states fit in memory.
  std::uint32_t Encode(std::uint32_t state) const;
  void Report(std::uint32_t state, std::vector<std::int32_t>& found) const;
  void BuildGramFilter(const std::vector<std::string_view>& texts);
  // Whether some text may start with the kGram bytes at `p`.
  bool MayStart(const char* p) const;
  enum class RootSkip { kNone, kStarts, kGrams };
  template <RootSkip kSkip>
  void Scan(std::string_view text, std::vector<std::int32_t>& found) const;

  std::array<std::uint16_t, 256> byteClass_{};  // 0: a byte no text uses
  std::uint32_t classCount_ = 1;
  // Trie states are numbered breadth first, so the children of a state are consecutive.
  std::vector<std::uint32_t> firstChild_;  // children of s: firstChild_[s] .. firstChild_[s + 1] - 1
  std::vector<std::uint16_t> label_;       // the byte class that leads into a state
  std::vector<std::uint32_t> fail_;        // longest proper suffix that is also a state
  std::vector<std::int32_t> terminal_;     // the first text ending at a state, or kNone
  std::vector<std::int32_t> firstOutput_;  // the state itself or nearest suffix state ending a text, or kNone
  std::vector<std::int32_t> sameText_;     // the next text equal to this one, or kNone
  std::uint32_t rowCount_ = 0;             // states 0 .. rowCount_ - 1 have a full row
  std::vector<std::uint32_t> rows_;        // state * classCount_ + class -> encoded next state
  std::uint32_t firstPlain_ = 0;           // encoded values from here on are states without a full row
  // When few bytes start a text, the scan looks for the next of them while at the root
  // instead of stepping byte by byte (one byte: memchr).
  bool skipAtRoot_ = false;
  int onlyStart_ = -1;
  std::array<bool, 256> startsText_{};
  // When every text is at least kGram bytes long: one bit per hash of a text's first kGram
  // bytes. At the root the scan steps over every position whose kGram bytes start no text,
  // which is nearly all of them, at a hash and a bit test each instead of a walk of the tables.
  static constexpr std::size_t kGram = 8;
  bool gramFilter_ = false;
  unsigned gramShift_ = 64;
  std::vector<std::uint64_t> gramBits_;
  // The texts already reported by the scan in progress (a scan never runs inside another),
  // so a text that occurs many times is reported, and its suffixes walked, only once.
  mutable std::vector<std::uint32_t> seen_;
  mutable std::uint32_t scan_ = 0;
};

}  // namespace bw
