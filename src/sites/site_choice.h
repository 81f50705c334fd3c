#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/trace_fn.h"
#include "sites/connection_bar.h"
#include "sites/site_record.h"

namespace bw {

// Which saved site the connection bar shows and the connection uses: entry i of the selector is
// entry i of the site list, and the chosen one is copied into the current site. The list and
// the current site stay the program's own state; this keeps them and the bar in step.
class SiteChoice {
 public:
  SiteChoice(const SiteList& sites, SiteRecord& current, ConnectionBar& bar, TraceFn trace)
      : sites_(sites), current_(current), bar_(bar), trace_(std::move(trace)) {}

  // The selector's entries become the list's names; the first site is chosen. With no sites the
  // boxes and the current site keep what they hold.
  void ShowList();
  // Entry `index` of the selector; out of range does nothing.
  void Choose(int index);
  // An address that is a saved site's is that site, with its options and init string: the
  // chosen site when it is at that address, else the first one in file order. The host and
  // port boxes keep what was typed.
  void ChooseByAddress(const std::string& host, std::uint16_t port);
  // The saved site of this short name; false (and a trace line) when there is none.
  bool ChooseByShortName(const std::string& shortName);
  // An address from outside that belongs to no choice yet: no site is chosen.
  void ChooseNone(const std::string& host, std::uint16_t port);
  // The selector's site, or nullptr when none is chosen.
  const SiteRecord* Selected() const;

 private:
  const SiteList& sites_;
  SiteRecord& current_;
  ConnectionBar& bar_;
  TraceFn trace_;
};

}  // namespace bw
