#pragma once

#include <functional>
#include <string_view>

namespace bw {

// Where a parser writes its diagnostic lines; the program hands it the debug trace.
using TraceFn = std::function<void(std::string_view)>;

}  // namespace bw
