/*
 * Searches bytes without regard to case by means of two static fold tables, one of which each
 * searcher points to. The constructor folds the needle and notes both case forms of its first and
 * last bytes. Find over a flat text uses those two bytes to pick candidates, which MatchesAt then
 * compares in full. Find over a history buffer runs the flat search on each piece, then on a copy
 * of the bytes around the join to the next.
 */
#include "history/no_case_search.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bw {
namespace {

struct FoldTable {
  std::array<unsigned char, 256> lower{};
  std::array<unsigned char, 256> upper{};
  explicit FoldTable(bool asciiOnly) {
    for (int b = 0; b < 256; ++b) {
      lower[static_cast<std::size_t>(b)] = static_cast<unsigned char>(b);
      upper[static_cast<std::size_t>(b)] = static_cast<unsigned char>(b);
    }
    // Bytes never paired keep mapping to themselves, so both of their case forms are equal.
    auto pair = [this](int up, int low) {
      lower[static_cast<std::size_t>(up)] = static_cast<unsigned char>(low);
      upper[static_cast<std::size_t>(low)] = static_cast<unsigned char>(up);
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
    if (asciiOnly) return;
    // Latin-1 letters of the charset; 0xD7 and 0xF7 are the multiplication and division signs.
    for (int c = 0xC0; c <= 0xDE; ++c) {
      if (c != 0xD7) pair(c, c + 32);
    }
    // These pairs break the distance of 32. 0xFF belongs to 0x9F, which is why the loop above
    // stops at 0xDE and leaves 0xDF unpaired.
    pair(0x8A, 0x9A);  // S caron
    pair(0x8C, 0x9C);  // OE
    pair(0x8E, 0x9E);  // Z caron
    pair(0x9F, 0xFF);  // Y diaeresis
  }
};
const FoldTable kFold(false);
const FoldTable kAsciiFold(true);

}  // namespace

unsigned char FoldCase(unsigned char byte) { return kFold.lower[byte]; }

NoCaseSearch::NoCaseSearch(std::string_view needle, bool utf8) {
  const FoldTable& fold = utf8 ? kAsciiFold : kFold;
  lower_ = &fold.lower;
  needle_.resize(needle.size());
  for (std::size_t i = 0; i < needle.size(); ++i) needle_[i] = static_cast<char>(fold.lower[static_cast<unsigned char>(needle[i])]);
  // An empty needle has no front or back to read; both Find methods deal with it before they need
  // first_ and last_.
  if (needle_.empty()) return;
  const auto f = static_cast<unsigned char>(needle_.front());
  const auto l = static_cast<unsigned char>(needle_.back());
  first_[0] = f;
  first_[1] = fold.upper[f];
  last_[0] = l;
  last_[1] = fold.upper[l];
}

// The caller guarantees that as many bytes as the needle has can be read from `at`.
bool NoCaseSearch::MatchesAt(const unsigned char* at) const {
  for (std::size_t k = 0; k < needle_.size(); ++k) {
    if ((*lower_)[at[k]] != static_cast<unsigned char>(needle_[k])) return false;
  }
  return true;
}

std::size_t NoCaseSearch::Find(std::string_view haystack, std::size_t from, std::size_t to) const {
  to = std::min(to, haystack.size());
  const std::size_t m = needle_.size();
  if (m == 0) return from <= to ? from : std::string_view::npos;
  // The order matters: with from past to, the unsigned subtraction would wrap to a huge number.
  if (from > to || to - from < m) return std::string_view::npos;
  const auto* h = reinterpret_cast<const unsigned char*>(haystack.data());
  const std::size_t lastStart = to - m;  // the last place a match may begin
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i f0 = _mm_set1_epi8(static_cast<char>(first_[0]));
  const __m128i f1 = _mm_set1_epi8(static_cast<char>(first_[1]));
  const __m128i l0 = _mm_set1_epi8(static_cast<char>(last_[0]));
  const __m128i l1 = _mm_set1_epi8(static_cast<char>(last_[1]));
  // All sixteen starts must be at most lastStart, which also keeps the second load inside the
  // range. With to = 20 and m = 5, lastStart is 15: one round runs, and b covers bytes 4 to 19.
  for (; i + 16 <= lastStart + 1; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
    // Place k of b holds the byte where a match starting at place k of a would end.
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + m - 1));
    const __m128i firstHit = _mm_or_si128(_mm_cmpeq_epi8(a, f0), _mm_cmpeq_epi8(a, f1));
    const __m128i lastHit = _mm_or_si128(_mm_cmpeq_epi8(b, l0), _mm_cmpeq_epi8(b, l1));
    auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(firstHit, lastHit)));
    // The lowest bit is the earliest place, so taking bits from the bottom returns the first
    // match.
    while (bits != 0) {
      const auto k = static_cast<std::size_t>(__builtin_ctz(bits));
      if (MatchesAt(h + i + k)) return i + k;
      bits &= bits - 1;
    }
  }
#endif
  // Takes the starts left over from the blocks, or all of them without SSE2.
  for (; i <= lastStart; ++i) {
    if ((h[i] == first_[0] || h[i] == first_[1]) && MatchesAt(h + i)) return i;
  }
  return std::string_view::npos;
}

std::size_t NoCaseSearch::Find(const HistoryBuffer& haystack, std::size_t from, std::size_t to) const {
  const std::size_t m = needle_.size();
  std::size_t found = std::string_view::npos;
  std::string seam;
  haystack.ForEachRun(from, to, [&](std::size_t at, std::string_view run) {
    const std::size_t inRun = Find(run, 0, run.size());
    if (inRun != std::string_view::npos) {
      found = at + inRun;
      return false;
    }
    // A match that begins in this run and ends in the next one.
    const std::size_t runEnd = at + run.size();
    if (m > 1 && runEnd < std::min(to, haystack.size())) {
      // m - 1 bytes on either side are too few to hold a match alone, so one found here crosses
      // the join. With m = 4 and a run ending at 100, the seam is bytes 97 to 102.
      const std::size_t seamStart = std::max(at, runEnd - (m - 1));
      seam = haystack.Copy(seamStart, std::min(to, runEnd + (m - 1)));
      const std::size_t inSeam = Find(seam, 0, seam.size());
      if (inSeam != std::string_view::npos && seamStart + inSeam < runEnd) {
        found = seamStart + inSeam;
        return false;
      }
    }
    return true;
  });
  // Covers an empty needle when no run was visited, such as in an empty range.
  if (m == 0 && found == std::string_view::npos && from <= to) return from;
  return found;
}

}  // namespace bw
