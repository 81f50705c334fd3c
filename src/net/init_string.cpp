/*
 * Expands markers in four passes, each over the last one's result.
 */
#include "net/init_string.h"

#include "core/text.h"

namespace bw {

std::string ExpandInitString(std::string_view initString) {
  // A # shared by two markers goes to the earlier pass: "#10#24#" becomes "#10" and byte 24.
  std::string out = Replace(initString, "#24#", std::string(1, '\x18'));
  out = Replace(out, "#25#", std::string(1, '\x19'));
  out = Replace(out, "#26#", std::string(1, '\x1A'));
  return Replace(out, "#10#", std::string(1, '\n'));
}

}  // namespace bw
