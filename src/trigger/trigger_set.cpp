#include "trigger/trigger_set.h"

#include <algorithm>
#include <unordered_map>

#include "macro/flag_table.h"

namespace bw {

void TriggerSet::Assign(TriggerList records) {
  records_ = std::move(records);
  groupTexts_.assign(records_.size(), {});
  recordsOfText_.clear();
  alwaysTested_.clear();
  std::vector<std::string> texts;
  std::unordered_map<std::string, std::int32_t> numbers;

  for (std::size_t r = 0; r < records_.size(); ++r) {
    const TriggerRecord& record = records_[r];
    bool always = record.patternGroupCount <= 0;
    // A flag number outside the table fails the pass when it is tested, so such records are
    // always tested.
    for (int g = 1; g <= record.flagGroupCount && g <= kMaxGroup; ++g) {
      for (auto flag : record.flagGroups[static_cast<std::size_t>(g)].flags) always = always || !FlagTable::InRange(flag);
    }
    auto& groups = groupTexts_[r];
    for (int g = 1; g <= record.patternGroupCount && g <= kMaxGroup; ++g) {
      std::vector<std::int32_t> ids;
      for (const auto& text : record.patternGroups[static_cast<std::size_t>(g)].texts) {
        if (text.empty()) {
          ids.push_back(-1);
          continue;
        }
        auto [it, added] = numbers.emplace(text, static_cast<std::int32_t>(texts.size()));
        if (added) {
          texts.push_back(text);
          recordsOfText_.emplace_back();
        }
        ids.push_back(it->second);
        auto& owners = recordsOfText_[static_cast<std::size_t>(it->second)];
        if (owners.empty() || owners.back() != static_cast<std::int32_t>(r)) owners.push_back(static_cast<std::int32_t>(r));
      }
      // A group of empty texts (or none) holds on any text.
      always = always || std::all_of(ids.begin(), ids.end(), [](std::int32_t id) { return id < 0; });
      groups.push_back(std::move(ids));
    }
    if (always) alwaysTested_.push_back(static_cast<std::int32_t>(r));
  }
  index_.Build(texts);
}

void TriggerSet::Prepare(std::string_view text, Match& match) const {
  index_.FindAll(text, match.foundTexts);
  match.candidates = alwaysTested_;
  for (auto id : match.foundTexts) {
    const auto& owners = recordsOfText_[static_cast<std::size_t>(id)];
    match.candidates.insert(match.candidates.end(), owners.begin(), owners.end());
  }
  if (!match.foundTexts.empty()) {
    std::sort(match.candidates.begin(), match.candidates.end());
    match.candidates.erase(std::unique(match.candidates.begin(), match.candidates.end()), match.candidates.end());
  }
}

bool TriggerSet::TextHolds(std::size_t record, const Match& match) const {
  const auto& groups = groupTexts_[record];
  if (groups.empty()) return true;
  const auto occurs = [&](std::int32_t id) {
    return id < 0 || std::binary_search(match.foundTexts.begin(), match.foundTexts.end(), id);
  };
  return std::any_of(groups.begin(), groups.end(),
                     [&](const std::vector<std::int32_t>& ids) { return std::all_of(ids.begin(), ids.end(), occurs); });
}

std::size_t TriggerSet::IndexBytes() const {
  std::size_t bytes = index_.MemoryBytes() + alwaysTested_.capacity() * 4;
  for (const auto& groups : groupTexts_) {
    bytes += sizeof groups + groups.capacity() * sizeof groups[0];
    for (const auto& ids : groups) bytes += ids.capacity() * 4;
  }
  for (const auto& owners : recordsOfText_) bytes += sizeof owners + owners.capacity() * 4;
  return bytes;
}

}  // namespace bw
