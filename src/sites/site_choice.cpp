/*
 * Keeps the selector, the bar's texts and the current site in step. Each choosing method sets the
 * current site first and then updates the bar, whose observer is notified during those calls. The
 * bar alone holds the selected index, which Selected turns back into a record.
 */
#include "sites/site_choice.h"

#include "sites/site_lookup.h"

namespace bw {

void SiteChoice::ShowList() {
  std::vector<std::string> names;
  names.reserve(sites_.size());
  for (const SiteRecord& site : sites_) names.push_back(site.name);
  bar_.SetEntries(std::move(names));
  // SetEntries has just cleared the selection, so the first site is chosen only after it.
  if (!sites_.empty()) Choose(0);
}

void SiteChoice::Choose(int index) {
  if (index < 0 || index >= static_cast<int>(sites_.size())) return;
  current_ = sites_[static_cast<std::size_t>(index)];
  bar_.SetSelected(index);
  bar_.SetTexts(current_.host, std::to_string(current_.port), std::to_string(current_.altPort));
}

void SiteChoice::ChooseByAddress(const std::string& host, std::uint16_t port) {
  // Several sites may share an address; without this check the search would move the user from a
  // later one to the first.
  if (const SiteRecord* selected = Selected(); selected != nullptr && SiteHasAddress(*selected, host, port)) return;
  const int found = FindSiteByAddress(sites_, host, port);
  if (found < 0) return;
  current_ = sites_[static_cast<std::size_t>(found)];
  trace_(host + ":" + std::to_string(port) + " is the saved site \"" + current_.name + "\"");
  bar_.SetSelected(found);
  // Only the alternate port comes from the site; the other two texts are passed back unchanged.
  bar_.SetTexts(bar_.site(), bar_.pport(), std::to_string(current_.altPort));
}

bool SiteChoice::ChooseByShortName(const std::string& shortName) {
  const int found = FindSiteByShortName(sites_, shortName);
  if (found < 0) {
    trace_("No saved site has the short name \"" + shortName + "\"");
    return false;
  }
  Choose(found);
  return true;
}

void SiteChoice::ChooseNone(const std::string& host, std::uint16_t port) {
  current_ = SiteRecord{};
  bar_.SetSelected(-1);
  bar_.SetTexts(host, std::to_string(port), bar_.sport());
}

const SiteRecord* SiteChoice::Selected() const {
  const int selected = bar_.selected();
  if (selected < 0 || selected >= static_cast<int>(sites_.size())) return nullptr;
  return &sites_[static_cast<std::size_t>(selected)];
}

}  // namespace bw
