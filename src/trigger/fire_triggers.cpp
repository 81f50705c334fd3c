#include "trigger/fire_triggers.h"

#include <string>

#include "core/brackwater_error.h"

namespace bw {
namespace {

constexpr int kBadFlagNumber = 9;
// Work units of testing one record, and of firing one (its trace line and its dispatch).
constexpr std::uint64_t kTestCost = 4;
constexpr std::uint64_t kFireCost = 256;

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

CommandText BuildTriggerCommand(std::string_view action, std::string_view text) {
  CommandText command;
  std::size_t pos = 0;
  while (true) {
    const auto hit = action.find("$*", pos);
    if (hit == std::string_view::npos) break;
    command.AppendOwn(action.substr(pos, hit - pos));
    command.AppendOwn(" ");
    command.AppendData(text);
    command.AppendOwn(" ");
    pos = hit + 2;
  }
  command.AppendOwn(action.substr(pos));
  return command;
}

void FireTriggers(const TriggerSet& list, std::string_view text, const FlagTable& flags, const TraceFn& trace,
                  const std::function<void(const CommandText&)>& runCommandLines, WorkBudget* budget) {
  if (list.size() == 0) return;
  if (budget != nullptr && budget->spent()) return;
  TriggerSet::Match match;  // local: an action may inject text and re-enter here
  list.Prepare(text, match);
  // Records without texts are tested on every line: thousands of them against a block of
  // empty lines would otherwise cost their product.
  if (budget != nullptr && !budget->Charge(match.candidates.size() * kTestCost)) return;
  for (auto index : match.candidates) {
    const auto r = static_cast<std::size_t>(index);
    const TriggerRecord& record = list.records()[r];
    if (!FlagsHold(record, flags) || !list.TextHolds(r, match)) continue;
    if (budget != nullptr) {
      std::uint64_t marks = 0;
      for (auto hit = record.action.find("$*"); hit != std::string::npos; hit = record.action.find("$*", hit + 2)) ++marks;
      if (!budget->Charge(kFireCost + record.action.size() + marks * (text.size() + 2))) return;
    }
    const CommandText command = BuildTriggerCommand(record.action, text);
    trace("Fired trigger " + std::to_string(index) + " :" + record.sourceFile + " Part " + std::to_string(record.partNumber));
    runCommandLines(command);
  }
}

}  // namespace bw
