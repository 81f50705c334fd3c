/*
 * Finds saved sites by address or short name with linear scans in which the first match wins.
 * Addresses are compared by port and by a normalised host key, short names byte for byte.
 */
#include "sites/site_lookup.h"

#include <string>

namespace bw {
namespace {

std::string HostKey(std::string_view host) {
  while (!host.empty() && host.front() == ' ') host.remove_prefix(1);
  while (!host.empty() && host.back() == ' ') host.remove_suffix(1);
  // Runs after the blanks are gone, so " [FE80::1] " also loses its brackets and ends as
  // "fe80::1".
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  std::string key(host);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

}  // namespace

bool SiteHasAddress(const SiteRecord& site, std::string_view host, int port) {
  return site.port == port && HostKey(site.host) == HostKey(host);
}

int FindSiteByAddress(const SiteList& sites, std::string_view host, int port) {
  const std::string key = HostKey(host);
  // A blank host or bare "[]" would otherwise match a site whose host is empty.
  if (key.empty()) return -1;
  for (std::size_t i = 0; i < sites.size(); ++i) {
    if (sites[i].port == port && HostKey(sites[i].host) == key) return static_cast<int>(i);
  }
  return -1;
}

int FindSiteByShortName(const SiteList& sites, std::string_view shortName) {
  if (shortName.empty()) return -1;
  for (std::size_t i = 0; i < sites.size(); ++i) {
    if (sites[i].shortName == shortName) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace bw
