#include "trigger/pattern_index.h"

#include <algorithm>
#include <cstring>

namespace bw {
namespace {

// The texts that share one trie state's prefix: a range of the sorted texts.
struct Span {
  std::uint32_t begin;
  std::uint32_t end;
  std::uint32_t depth;
};

}  // namespace

void PatternIndex::Build(const std::vector<std::string>& texts) {
  Build(std::vector<std::string_view>(texts.begin(), texts.end()));
}

void PatternIndex::Build(const std::vector<std::string_view>& texts) {
  AssignClasses(texts);
  BuildTrie(texts);
  LinkFailures();
  BuildRows();
  // The root's children are the bytes that start a text.
  startsText_.fill(false);
  for (std::size_t b = 0; b < 256; ++b) startsText_[b] = byteClass_[b] != 0 && rows_[byteClass_[b]] != 0;
  const auto starts = firstChild_[1] - firstChild_[0];
  skipAtRoot_ = starts <= kMaxSkippedStarts;
  BuildGramFilter(texts);
  onlyStart_ = starts == 1 ? static_cast<int>(std::find(startsText_.begin(), startsText_.end(), true) - startsText_.begin()) : -1;
  seen_.assign(texts.size(), 0);
  scan_ = 0;
}

namespace {

std::uint64_t LoadGram(const char* p) {
  std::uint64_t gram;
  std::memcpy(&gram, p, sizeof gram);
  return gram;
}

}  // namespace

void PatternIndex::BuildGramFilter(const std::vector<std::string_view>& texts) {
  static_assert(kGram == sizeof(std::uint64_t));
  gramBits_.clear();
  std::size_t count = 0;
  std::size_t shortest = SIZE_MAX;
  for (const auto& text : texts) {
    if (text.empty()) continue;
    ++count;
    shortest = std::min(shortest, text.size());
  }
  // With a few starting bytes the root's own skip is cheaper; with short texts there is no gram.
  gramFilter_ = count > 0 && shortest >= kGram && !skipAtRoot_;
  if (!gramFilter_) return;
  // About 16 bits a text keeps false hits near one position in a thousand for the
  // usual few hundred texts; at most 2 MiB.
  unsigned bits = 16;
  while (bits < 24 && (std::size_t{1} << bits) < count * 16) ++bits;
  gramShift_ = 64 - bits;
  gramBits_.assign((std::size_t{1} << bits) / 64, 0);
  for (const auto& text : texts) {
    if (text.empty()) continue;
    const auto h = (LoadGram(text.data()) * 0x9E3779B97F4A7C15ull) >> gramShift_;
    gramBits_[h >> 6] |= std::uint64_t{1} << (h & 63);
  }
}

bool PatternIndex::MayStart(const char* p) const {
  const auto h = (LoadGram(p) * 0x9E3779B97F4A7C15ull) >> gramShift_;
  return (gramBits_[h >> 6] >> (h & 63) & 1) != 0;
}

// Classes follow byte order, so children sorted by byte are sorted by class.
void PatternIndex::AssignClasses(const std::vector<std::string_view>& texts) {
  byteClass_.fill(0);
  std::array<bool, 256> used{};
  for (const auto& text : texts) {
    for (char c : text) used[static_cast<unsigned char>(c)] = true;
  }
  classCount_ = 1;
  for (std::size_t b = 0; b < 256; ++b) {
    if (used[b]) byteClass_[b] = static_cast<std::uint16_t>(classCount_++);
  }
}

// States are numbered breadth first: a state's span of the sorted texts splits by the next
// byte into its children's spans, which are numbered one after the other.
void PatternIndex::BuildTrie(const std::vector<std::string_view>& texts) {
  // Equal texts end up side by side, in the order given.
  struct Sorted {
    std::string_view text;
    std::uint32_t id;
  };
  std::vector<Sorted> sorted;
  sorted.reserve(texts.size());
  for (std::size_t id = 0; id < texts.size(); ++id) {
    if (!texts[id].empty()) sorted.push_back({texts[id], static_cast<std::uint32_t>(id)});
  }
  std::sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
    const int c = a.text.compare(b.text);
    return c < 0 || (c == 0 && a.id < b.id);
  });
  // The sorted texts side by side, so the breadth-first walk below reads them in order, and
  // how many bytes each shares with the one before: texts of one state's span that share one
  // byte more belong to the same child.
  std::size_t total = 0;
  for (const auto& entry : sorted) total += entry.text.size();
  std::string bytes;
  bytes.reserve(total);
  std::vector<std::size_t> start(sorted.size());
  std::vector<std::uint32_t> shared(sorted.size(), 0);
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    start[i] = bytes.size();
    bytes += sorted[i].text;
    if (i == 0) continue;
    const auto a = sorted[i - 1].text;
    const auto b = sorted[i].text;
    const auto stop = std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(std::min(a.size(), b.size())), b.begin());
    shared[i] = static_cast<std::uint32_t>(stop.first - a.begin());
  }

  firstChild_.assign(1, 0);
  label_.assign(1, 0);
  terminal_.assign(1, kNone);
  sameText_.assign(texts.size(), kNone);
  std::vector<Span> spans{{0, static_cast<std::uint32_t>(sorted.size()), 0}};
  for (std::size_t s = 0; s < spans.size(); ++s) {
    const Span span = spans[s];
    std::uint32_t i = span.begin;
    for (std::int32_t* link = &terminal_[s]; i < span.end && sorted[i].text.size() == span.depth; ++i) {
      *link = static_cast<std::int32_t>(sorted[i].id);
      link = &sameText_[sorted[i].id];
    }
    firstChild_[s] = static_cast<std::uint32_t>(spans.size());
    while (i < span.end) {
      std::uint32_t j = i + 1;
      while (j < span.end && shared[j] > span.depth) ++j;
      spans.push_back({i, j, span.depth + 1});
      label_.push_back(byteClass_[static_cast<unsigned char>(bytes[start[i] + span.depth])]);
      terminal_.push_back(kNone);
      i = j;
    }
    firstChild_.push_back(static_cast<std::uint32_t>(spans.size()));
  }
}

// Breadth first, so a state's failure, a shallower state, is always linked before it.
void PatternIndex::LinkFailures() {
  const std::size_t states = terminal_.size();
  fail_.assign(states, 0);
  firstOutput_.assign(states, kNone);
  for (std::uint32_t s = 0; s < states; ++s) {
    if (s != 0) {
      firstOutput_[s] = terminal_[s] != kNone ? static_cast<std::int32_t>(s) : firstOutput_[fail_[s]];
    }
    for (std::uint32_t t = firstChild_[s]; t < firstChild_[s + 1]; ++t) fail_[t] = s == 0 ? 0 : Next(fail_[s], label_[t]);
  }
}

// Full rows for the first states, the shallowest, where a scan spends nearly all its time.
void PatternIndex::BuildRows() {
  const std::size_t states = terminal_.size();
  rowCount_ = static_cast<std::uint32_t>(std::min(states, std::max<std::size_t>(1, kMaxRowEntries / classCount_)));
  firstPlain_ = rowCount_ * classCount_;
  rows_.assign(firstPlain_, 0);
  for (std::uint32_t s = 0; s < rowCount_; ++s) {
    std::uint32_t* row = &rows_[static_cast<std::size_t>(s) * classCount_];
    for (std::uint32_t c = 0; c < classCount_; ++c) row[c] = Encode(Next(s, c));
  }
}

std::uint32_t PatternIndex::Next(std::uint32_t state, std::uint32_t cls) const {
  if (cls == 0) return 0;
  for (;;) {
    const auto begin = label_.begin() + firstChild_[state];
    const auto end = label_.begin() + firstChild_[state + 1];
    const auto it = end - begin > 8 ? std::lower_bound(begin, end, cls) : std::find(begin, end, cls);
    if (it != end && *it == cls) return static_cast<std::uint32_t>(it - label_.begin());
    if (state == 0) return 0;
    state = fail_[state];
  }
}

std::uint32_t PatternIndex::Encode(std::uint32_t state) const {
  if (state >= rowCount_) return firstPlain_ + state;
  const auto offset = state * classCount_;
  return firstOutput_[state] == kNone ? offset : offset | kOutputBit;
}

void PatternIndex::Report(std::uint32_t state, std::vector<std::int32_t>& found) const {
  for (auto s = firstOutput_[state]; s != kNone; s = firstOutput_[fail_[static_cast<std::uint32_t>(s)]]) {
    const auto first = terminal_[static_cast<std::uint32_t>(s)];
    // Reported before: so was every text ending in it.
    if (seen_[static_cast<std::uint32_t>(first)] == scan_) return;
    for (auto id = first; id != kNone; id = sameText_[static_cast<std::uint32_t>(id)]) {
      seen_[static_cast<std::uint32_t>(id)] = scan_;
      found.push_back(id);
    }
  }
}

template <PatternIndex::RootSkip kSkip>
void PatternIndex::Scan(std::string_view text, std::vector<std::int32_t>& found) const {
  const std::uint32_t* rows = rows_.data();
  const std::uint32_t firstPlain = firstPlain_;
  const char* p = text.data();
  const char* const end = p + text.size();
  std::uint32_t at = 0;  // the root's row
  while (p != end) {
    if constexpr (kSkip == RootSkip::kGrams) {
      // At the root no text is under way, so one that occurs from here on starts at a
      // position whose first bytes pass the filter; a text cannot fit in the last few bytes.
      if (at == 0) {
        if (static_cast<std::size_t>(end - p) < kGram) return;
        const char* const last = end - kGram;
        while (!MayStart(p)) {
          if (p == last) return;
          ++p;
        }
      }
    }
    if constexpr (kSkip == RootSkip::kStarts) {
      if (at == 0) {
        if (onlyStart_ >= 0) {
          p = static_cast<const char*>(std::memchr(p, onlyStart_, static_cast<std::size_t>(end - p)));
          if (p == nullptr) return;
        } else {
          while (!startsText_[static_cast<unsigned char>(*p)]) {
            if (++p == end) return;
          }
        }
      }
    }
    const std::uint32_t cls = byteClass_[static_cast<unsigned char>(*p++)];
    if (at < firstPlain) {
      at = rows[at + cls];
    } else {
      at = Encode(Next(at - firstPlain, cls));
    }
    if (at >= firstPlain) {
      if ((at & kOutputBit) != 0) {
        at &= ~kOutputBit;
        Report(at / classCount_, found);
      } else if (const std::uint32_t state = at - firstPlain; firstOutput_[state] != kNone) {
        Report(state, found);
      }
    }
  }
}

void PatternIndex::FindAll(std::string_view text, std::vector<std::int32_t>& found) const {
  found.clear();
  if (firstChild_.size() <= 2) return;  // no text indexed: the root alone
  if (++scan_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    scan_ = 1;
  }
  if (gramFilter_) {
    Scan<RootSkip::kGrams>(text, found);
  } else if (skipAtRoot_) {
    Scan<RootSkip::kStarts>(text, found);
  } else {
    Scan<RootSkip::kNone>(text, found);
  }
  std::sort(found.begin(), found.end());
}

std::size_t PatternIndex::MemoryBytes() const {
  return firstChild_.capacity() * 4 + label_.capacity() * 2 + fail_.capacity() * 4 + terminal_.capacity() * 4 +
         firstOutput_.capacity() * 4 + sameText_.capacity() * 4 + rows_.capacity() * 4 +
         seen_.capacity() * 4 + gramBits_.capacity() * 8;
}

}  // namespace bw
