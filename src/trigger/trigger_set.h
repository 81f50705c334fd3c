#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "trigger/pattern_index.h"
#include "trigger/trigger_record.h"

namespace bw {

// One trigger list with what is worked out once per reload to test it fast: which pattern
// texts occur in an offered text is found in one pass, so only the records that can fire on
// it are looked at. Every record looked at is decided exactly as testing them all in turn
// would decide it.
class TriggerSet {
 public:
  void Assign(TriggerList records);
  void Clear() { Assign({}); }
  const TriggerList& records() const { return records_; }
  std::size_t size() const { return records_.size(); }

  // What one offered text needs for the pass: the texts found in it and, in ascending order,
  // the records that can fire on it (and those that must be tested whatever the text).
  struct Match {
    std::vector<std::int32_t> foundTexts;
    std::vector<std::int32_t> candidates;
  };
  void Prepare(std::string_view text, Match& match) const;
  bool TextHolds(std::size_t record, const Match& match) const;

  // Bytes held by what Assign works out besides the records themselves.
  std::size_t IndexBytes() const;

 private:
  TriggerList records_;
  PatternIndex index_;
  // Flat tables, one allocation each however many records there are. The pattern groups
  // 1..patternGroupCount of record r are groups groupStart_[r] .. groupStart_[r + 1] - 1;
  // the texts of group g are the numbers groupTexts_[textStart_[g] .. textStart_[g + 1] - 1]
  // (-1: the empty text).
  std::vector<std::uint32_t> groupStart_;
  std::vector<std::uint32_t> textStart_;
  std::vector<std::int32_t> groupTexts_;
  // The records using text t, ascending: ownerRecords_[ownerStart_[t] .. ownerStart_[t + 1] - 1].
  std::vector<std::uint32_t> ownerStart_;
  std::vector<std::int32_t> ownerRecords_;
  std::vector<std::int32_t> alwaysTested_;
};

}  // namespace bw
