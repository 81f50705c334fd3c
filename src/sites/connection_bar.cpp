/*
 * Holds the bar's state and tells the observer, if one is set, after each change is stored, so its
 * callback reads the new values.
 */
#include "sites/connection_bar.h"

namespace bw {

void ConnectionBar::SetEntries(std::vector<std::string> entries) {
  entries_ = std::move(entries);
  selected_ = -1;
  if (observer_ != nullptr) observer_->OnEntriesChanged();
}

void ConnectionBar::SetSelected(int index) {
  // Any index outside the entries becomes -1, meaning none.
  selected_ = index >= 0 && index < static_cast<int>(entries_.size()) ? index : -1;
  if (observer_ != nullptr) observer_->OnEntriesChanged();
}

void ConnectionBar::SetTexts(std::string site, std::string pport, std::string sport) {
  site_ = std::move(site);
  pport_ = std::move(pport);
  sport_ = std::move(sport);
  if (observer_ != nullptr) observer_->OnTextsChanged();
}

}  // namespace bw
