#pragma once

#include <ostream>

#include "sites/site_record.h"

namespace bw {

// Lets a failed comparison show the record's fields instead of its bytes.
inline void PrintTo(const SiteRecord& s, std::ostream* os) {
  *os << "{name=\"" << s.name << "\" shortName=\"" << s.shortName << "\" host=\"" << s.host << "\" altHost=\""
      << s.altHost << "\" port=" << s.port << " altPort=" << s.altPort << " initString=\"" << s.initString
      << "\" description=\"";
  for (char c : s.description) {
    if (c == '\r') *os << "\\r";
    else if (c == '\n') *os << "\\n";
    else *os << c;
  }
  *os << "\"}";
}

}  // namespace bw
