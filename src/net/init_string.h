#pragma once

#include <string>
#include <string_view>

namespace bw {

// The init string as it goes out after connecting: "#24#", "#25#", "#26#" and "#10#" (in
// that order, case-sensitive) become the bytes 24, 25, 26 and 10. Nothing is appended.
std::string ExpandInitString(std::string_view initString);

}  // namespace bw
