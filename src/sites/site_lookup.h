#pragma once

#include <string_view>

#include "sites/site_record.h"

namespace bw {

// Whether `site` is the server at `host`:`port`. Host names compare without regard to letter
// case, as the name system does; blanks around them and an IPv6 address's brackets do not count.
bool SiteHasAddress(const SiteRecord& site, std::string_view host, int port);

// The first site of the list, in file order, at that address, or -1.
int FindSiteByAddress(const SiteList& sites, std::string_view host, int port);

// The first site with exactly this short name, or -1. An empty name finds nothing.
int FindSiteByShortName(const SiteList& sites, std::string_view shortName);

}  // namespace bw
