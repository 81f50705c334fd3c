#include "trigger/fire_triggers.h"

#include <string>

#include "core/brackwater_error.h"
#include "core/text.h"

namespace bw {
namespace {

constexpr int kBadFlagNumber = 9;

bool FlagsHold(const TriggerRecord& record, const FlagTable& flags) {
  if (record.flagGroupCount <= 0) return true;
  for (int g = 1; g <= record.flagGroupCount && g <= kMaxGroup; ++g) {
    // Every entry of a tested group is looked at, so a flag number that names no flag
    // fails the test whatever the other flags are.
    bool holds = true;
    for (auto flag : record.flagGroups[static_cast<std::size_t>(g)].flags) {
      if (!FlagTable::InRange(flag)) {
        throw BrackwaterError(kBadFlagNumber, "Flag " + std::to_string(flag) + " out of range in " + record.sourceFile,
                              "FireTriggers");
      }
      holds = holds && flags.Value(flag) == 1;
    }
    if (holds) return true;
  }
  return false;
}

}  // namespace

void FireTriggers(const TriggerSet& list, std::string_view text, const FlagTable& flags, const TraceFn& trace,
                  const std::function<void(std::string_view)>& runCommandLines) {
  if (list.size() == 0) return;
  TriggerSet::Match match;  // local: an action may inject text and re-enter here
  list.Prepare(text, match);
  for (auto index : match.candidates) {
    const auto r = static_cast<std::size_t>(index);
    const TriggerRecord& record = list.records()[r];
    if (!FlagsHold(record, flags) || !list.TextHolds(r, match)) continue;
    const std::string command = Replace(record.action, "$*", " " + std::string(text) + " ");
    trace("Fired trigger " + std::to_string(index) + " :" + record.sourceFile + " Part " + std::to_string(record.partNumber));
    runCommandLines(command);
  }
}

}  // namespace bw
