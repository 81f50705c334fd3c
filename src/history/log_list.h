#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/trace_fn.h"

namespace bw {

// The names of the day logs ("H.*.txt", letter case aside) in `folder`, sorted by name, which
// for "H.yyyymmdd.txt" is by date. A folder that does not exist yet holds none.
std::vector<std::string> ListLogFiles(const std::filesystem::path& folder, const TraceFn& trace);

}  // namespace bw
