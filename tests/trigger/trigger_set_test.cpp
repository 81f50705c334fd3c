#include "trigger/trigger_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "macro/flag_table.h"

namespace bw {
namespace {

// The text condition tested the plain way: groups 1..patternGroupCount, each holding when
// every one of its texts occurs.
bool TextConditionHolds(const TriggerRecord& record, const std::string& text) {
  if (record.patternGroupCount <= 0) return true;
  for (int g = 1; g <= record.patternGroupCount && g <= kMaxGroup; ++g) {
    const auto& texts = record.patternGroups[static_cast<std::size_t>(g)].texts;
    if (std::all_of(texts.begin(), texts.end(), [&](const std::string& t) { return text.find(t) != std::string::npos; })) {
      return true;
    }
  }
  return false;
}

// Every record whose text condition holds is a candidate, and is decided as the plain test
// decides it; a record with a flag number outside the table is always a candidate, since
// testing it must fail the pass.
TEST(TriggerSet, CandidatesAndTextsAgreeWithTestingEveryRecord) {
  const std::vector<std::string> words = {"", "a", "ab", "b", "orc", "orc hits", "hits", "\xe9t\xe9", std::string("\0x", 2)};
  std::mt19937 rng(31);
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  for (int round = 0; round < 20; ++round) {
    TriggerList records(1 + pick(60));
    for (auto& record : records) {
      record.patternGroupCount = static_cast<std::int32_t>(pick(4));
      // Group 0 and the groups past the count are filled too: they must never count.
      for (std::size_t g = 0; g <= static_cast<std::size_t>(record.patternGroupCount) + 1; ++g) {
        for (std::size_t e = pick(4); e > 0; --e) record.patternGroups[g].texts.push_back(words[pick(words.size())]);
      }
      if (pick(10) == 0) {
        record.flagGroupCount = 1;
        record.flagGroups[1].flags = {2, pick(2) == 0 ? 99 : 5};
      }
    }
    TriggerSet set;
    set.Assign(records);
    for (int i = 0; i < 50; ++i) {
      std::string text;
      for (std::size_t w = pick(5); w > 0; --w) text += words[pick(words.size())] + (pick(2) == 0 ? " " : "");
      TriggerSet::Match match;
      set.Prepare(text, match);
      ASSERT_TRUE(std::is_sorted(match.candidates.begin(), match.candidates.end()));
      ASSERT_EQ(std::adjacent_find(match.candidates.begin(), match.candidates.end()), match.candidates.end());
      for (std::size_t r = 0; r < records.size(); ++r) {
        const bool holds = TextConditionHolds(records[r], text);
        const bool badFlag = records[r].flagGroupCount == 1 && !FlagTable::InRange(records[r].flagGroups[1].flags[1]);
        const bool candidate = std::binary_search(match.candidates.begin(), match.candidates.end(), static_cast<std::int32_t>(r));
        ASSERT_EQ(candidate && set.TextHolds(r, match), holds) << "round " << round << " record " << r << " text " << text;
        if (holds || badFlag) {
          ASSERT_TRUE(candidate) << "round " << round << " record " << r << " text " << text;
        }
      }
    }
  }
}

}  // namespace
}  // namespace bw
