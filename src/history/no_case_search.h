#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "history/history_buffer.h"

namespace bw {

// The lower-case form of a byte of the single-byte charset (Windows-1252).
unsigned char FoldCase(unsigned char byte);

// Finds one text in others without regard to letter case. The text's first and last bytes are
// looked for sixteen places at a time and only where both fit is the rest compared, so a search
// over a long buffer runs near the speed of memory.
class NoCaseSearch {
 public:
  // With `utf8` the text and the buffer are UTF-8, where only A to Z are folded: a byte of
  // 128 or more is part of a character of several bytes, and folding it as a Windows-1252
  // letter would make one character match another ("Ê" would find "Ú").
  explicit NoCaseSearch(std::string_view needle, bool utf8 = false);

  bool empty() const { return needle_.empty(); }
  std::size_t size() const { return needle_.size(); }

  // Start of the first occurrence lying wholly in [from, to) of `haystack`, or npos.
  std::size_t Find(std::string_view haystack, std::size_t from, std::size_t to) const;
  // The same over the held text of a history buffer, matches across its pieces included.
  std::size_t Find(const HistoryBuffer& haystack, std::size_t from, std::size_t to) const;

 private:
  bool MatchesAt(const unsigned char* at) const;

  const std::array<unsigned char, 256>* lower_;
  std::string needle_;  // folded
  unsigned char first_[2]{};
  unsigned char last_[2]{};
};

}  // namespace bw
