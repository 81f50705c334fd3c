#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bw {

// One saved server, fields in the order of the site file's lines.
struct SiteRecord {
  std::string name;
  std::string shortName;  // names the site's log folder under "logs"
  std::string host;
  std::string altHost;
  std::int32_t port = 0;
  std::int32_t altPort = 0;
  std::string initString;  // sent after connecting when not empty
  std::string description;
  bool operator==(const SiteRecord&) const = default;
};

using SiteList = std::vector<SiteRecord>;

}  // namespace bw
