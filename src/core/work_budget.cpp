/*
 * Meters the work of one event: a Scope saves the budget's state, installs a fresh allowance and
 * puts the old state back on destruction, so nested scopes must end in reverse order.
 */
#include "core/work_budget.h"

namespace bw {

WorkBudget::Scope::Scope(WorkBudget& budget, std::size_t inputSize)
    : budget_(budget), savedLeft_(budget.left_), savedActive_(budget.active_), savedSpent_(budget.spent_) {
  budget_.left_ = kBase + kPerInputByte * static_cast<std::uint64_t>(inputSize);
  budget_.active_ = true;
  budget_.spent_ = false;
}

WorkBudget::Scope::~Scope() {
  budget_.left_ = savedLeft_;
  budget_.active_ = savedActive_;
  budget_.spent_ = savedSpent_;
}

bool WorkBudget::Charge(std::uint64_t units) {
  if (!active_) return true;
  if (spent_) return false;
  if (units <= left_) {
    left_ -= units;
    return true;
  }
  // Latched: even a small later charge in this scope fails, without another trace line.
  spent_ = true;
  left_ = 0;
  trace_("Work stopped: this line, block or tick started more work than one event may do; the rest of it is dropped");
  return false;
}

}  // namespace bw
