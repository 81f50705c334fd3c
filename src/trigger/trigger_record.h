#pragma once

#include <array>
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

// One part of a trigger file: fires when one of its flag groups holds (all flags set) and
// one of its pattern groups holds (all texts occur in the offered text).
struct TriggerRecord {
  std::string sourceFile;
  std::int32_t partNumber = 1;
  std::int32_t flagGroupCount = 0;
  std::array<FlagGroup, kMaxGroup + 1> flagGroups;
  std::int32_t patternGroupCount = 0;
  std::array<PatternGroup, kMaxGroup + 1> patternGroups;
  std::string action;
};

using TriggerList = std::vector<TriggerRecord>;

}  // namespace bw
