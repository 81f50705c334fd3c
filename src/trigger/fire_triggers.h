#pragma once

#include <functional>
#include <string_view>

#include "core/trace_fn.h"
#include "macro/flag_table.h"
#include "trigger/trigger_set.h"

namespace bw {

// Offers `text` to every record of the list in order: flags first (read as each record is
// tested, so an earlier action's flag changes count), then the texts; a record that holds
// runs its action, "$*" replaced by a blank, the text and a blank, before the next record is
// tested. A flag number outside the table throws BrackwaterError.
void FireTriggers(const TriggerSet& list, std::string_view text, const FlagTable& flags, const TraceFn& trace,
                  const std::function<void(std::string_view)>& runCommandLines);

}  // namespace bw
