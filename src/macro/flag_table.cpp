/*
 * Stores flag values and labels and tells the observers after each change, in the order they were
 * added.
 */
#include "macro/flag_table.h"

namespace bw {

// Any nonzero value is stored as 1; an out-of-range n throws before anyone is notified.
void FlagTable::SetValue(int n, int value) {
  values_.at(static_cast<std::size_t>(n)) = value != 0 ? 1 : 0;
  Notify(n);
}

void FlagTable::SetLabel(int n, std::string label) {
  labels_.at(static_cast<std::size_t>(n)) = std::move(label);
  Notify(n);
}

void FlagTable::Reset() {
  for (int n = kLowest; n <= kHighest; ++n) {
    values_[static_cast<std::size_t>(n)] = 0;
    labels_[static_cast<std::size_t>(n)] = std::to_string(n);
    Notify(n);
  }
}

void FlagTable::Notify(int n) {
  for (auto* observer : observers_) observer->OnFlagChanged(n);
}

}  // namespace bw
