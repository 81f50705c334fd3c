#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bw {

// Groups are numbered 0..50 and hold at most 50 entries; group 0 can be filled but is never
// tested. Entries are kept sparsely, in the order of their lines.
inline constexpr int kMaxGroup = 50;
inline constexpr int kMaxGroupEntries = 50;

struct FlagGroup {
  std::vector<std::int32_t> flags;  // flag numbers; the entry count is flags.size()
  std::int32_t entryCount() const { return static_cast<std::int32_t>(flags.size()); }
};

struct PatternGroup {
  std::vector<std::string> texts;
  std::int32_t entryCount() const { return static_cast<std::int32_t>(texts.size()); }
};

// The groups of one kind of a record, numbered 0..kMaxGroup. Only the groups up to the highest
// one filled are held: most records use one or two groups, and a full table of 51 per kind made
// each record about 2.5 KB, most of it empty vectors.
template <typename Group>
class GroupList {
 public:
  // A group never filled reads as an empty one.
  const Group& operator[](std::size_t g) const { return g < groups_.size() ? groups_[g] : Empty(); }
  // Filling group g makes room for the groups up to it.
  Group& operator[](std::size_t g) {
    if (g >= groups_.size()) groups_.resize(g + 1);
    return groups_[g];
  }
  std::size_t held() const { return groups_.size(); }

 private:
  static const Group& Empty() {
    static const Group empty;
    return empty;
  }
  std::vector<Group> groups_;
};

// One part of a trigger file: fires when one of its flag groups holds (all flags set) and
// one of its pattern groups holds (all texts occur in the offered text).
struct TriggerRecord {
  std::string sourceFile;
  std::int32_t partNumber = 1;
  std::int32_t flagGroupCount = 0;
  GroupList<FlagGroup> flagGroups;
  std::int32_t patternGroupCount = 0;
  GroupList<PatternGroup> patternGroups;
  std::string action;
};

using TriggerList = std::vector<TriggerRecord>;

}  // namespace bw
