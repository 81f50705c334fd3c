#pragma once

#include <functional>
#include <string_view>

#include "core/trace_fn.h"
#include "core/work_budget.h"
#include "macro/command_text.h"
#include "macro/flag_table.h"
#include "trigger/trigger_set.h"

namespace bw {

// Offers `text` to every record of the list in order: flags first (read as each record is
// tested, so an earlier action's flag changes count), then the texts; a record that holds
// runs its action, "$*" replaced by a blank, the text and a blank, before the next record is
// tested. The text put in is marked as received: it is data in the command, never a command
// of its own. Building an action is charged to `budget` when there is one; once it is spent
// nothing more fires. A flag number outside the table throws BrackwaterError.
void FireTriggers(const TriggerSet& list, std::string_view text, const FlagTable& flags, const TraceFn& trace,
                  const std::function<void(const CommandText&)>& runCommandLines, WorkBudget* budget = nullptr);

// The action with every "$*" replaced by a blank, `text` (marked as received) and a blank.
CommandText BuildTriggerCommand(std::string_view action, std::string_view text);

}  // namespace bw
