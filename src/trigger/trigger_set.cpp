#include "trigger/trigger_set.h"

#include <algorithm>
#include <unordered_map>

#include "macro/flag_table.h"

namespace bw {
namespace {

// A flag number outside the table fails the pass when it is tested, so such records are
// always tested.
bool HasBadFlag(const TriggerRecord& record) {
  for (int g = 1; g <= record.flagGroupCount && g <= kMaxGroup; ++g) {
    for (auto flag : record.flagGroups[static_cast<std::size_t>(g)].flags) {
      if (!FlagTable::InRange(flag)) return true;
    }
  }
  return false;
}

}  // namespace

void TriggerSet::Assign(TriggerList records) {
  records_ = std::move(records);
  groupStart_.assign(1, 0);
  textStart_.assign(1, 0);
  groupTexts_.clear();
  alwaysTested_.clear();
  // The texts are looked at in place: the records stay as they are until the next Assign.
  std::vector<std::string_view> texts;
  std::unordered_map<std::string_view, std::int32_t> numbers;
  numbers.reserve(records_.size());
  std::vector<std::int32_t> lastOwner;  // per text: the last record that uses it
  std::vector<std::pair<std::int32_t, std::int32_t>> uses;  // (text, record), each pair once

  for (std::size_t r = 0; r < records_.size(); ++r) {
    const TriggerRecord& record = records_[r];
    const auto number = static_cast<std::int32_t>(r);
    bool always = record.patternGroupCount <= 0 || HasBadFlag(record);
    for (int g = 1; g <= record.patternGroupCount && g <= kMaxGroup; ++g) {
      bool allEmpty = true;
      for (const auto& text : record.patternGroups[static_cast<std::size_t>(g)].texts) {
        if (text.empty()) {
          groupTexts_.push_back(-1);
          continue;
        }
        allEmpty = false;
        const auto [it, added] = numbers.emplace(text, static_cast<std::int32_t>(texts.size()));
        if (added) {
          texts.push_back(text);
          lastOwner.push_back(-1);
        }
        const auto id = it->second;
        groupTexts_.push_back(id);
        if (lastOwner[static_cast<std::size_t>(id)] != number) {
          lastOwner[static_cast<std::size_t>(id)] = number;
          uses.emplace_back(id, number);
        }
      }
      // A group of empty texts (or none) holds on any text.
      always = always || allEmpty;
      textStart_.push_back(static_cast<std::uint32_t>(groupTexts_.size()));
    }
    groupStart_.push_back(static_cast<std::uint32_t>(textStart_.size() - 1));
    if (always) alwaysTested_.push_back(number);
  }

  // The owners of each text: a counting sort by text that keeps the records' order.
  ownerStart_.assign(texts.size() + 1, 0);
  for (const auto& use : uses) ++ownerStart_[static_cast<std::size_t>(use.first) + 1];
  for (std::size_t t = 0; t < texts.size(); ++t) ownerStart_[t + 1] += ownerStart_[t];
  ownerRecords_.assign(uses.size(), 0);
  std::vector<std::uint32_t> next(ownerStart_.begin(), ownerStart_.end() - 1);
  for (const auto& use : uses) ownerRecords_[next[static_cast<std::size_t>(use.first)]++] = use.second;

  index_.Build(texts);
}

void TriggerSet::Prepare(std::string_view text, Match& match) const {
  index_.FindAll(text, match.foundTexts);
  match.candidates = alwaysTested_;
  for (auto id : match.foundTexts) {
    const auto t = static_cast<std::size_t>(id);
    match.candidates.insert(match.candidates.end(), ownerRecords_.begin() + ownerStart_[t],
                            ownerRecords_.begin() + ownerStart_[t + 1]);
  }
  if (!match.foundTexts.empty()) {
    std::sort(match.candidates.begin(), match.candidates.end());
    match.candidates.erase(std::unique(match.candidates.begin(), match.candidates.end()), match.candidates.end());
  }
}

bool TriggerSet::TextHolds(std::size_t record, const Match& match) const {
  const auto occurs = [&](std::int32_t id) {
    return id < 0 || std::binary_search(match.foundTexts.begin(), match.foundTexts.end(), id);
  };
  const auto firstGroup = groupStart_[record];
  const auto endGroup = groupStart_[record + 1];
  if (firstGroup == endGroup) return true;
  for (auto g = firstGroup; g < endGroup; ++g) {
    if (std::all_of(groupTexts_.begin() + textStart_[g], groupTexts_.begin() + textStart_[g + 1], occurs)) return true;
  }
  return false;
}

std::size_t TriggerSet::IndexBytes() const {
  return index_.MemoryBytes() +
         (groupStart_.capacity() + textStart_.capacity() + groupTexts_.capacity() + ownerStart_.capacity() +
          ownerRecords_.capacity() + alwaysTested_.capacity()) *
             4;
}

}  // namespace bw
