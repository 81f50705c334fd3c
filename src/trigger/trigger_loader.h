#pragma once

#include <filesystem>
#include <string>

#include "core/trace_fn.h"
#include "trigger/trigger_record.h"

namespace bw {

// A file's parts past this many are skipped, with a trace line.
inline constexpr std::size_t kMaxPartsPerFile = 10000;

// Appends the records of one trigger file. `folder` is how the folder is named in the trace.
void LoadTriggerFile(const std::filesystem::path& file, const std::string& folder, TriggerList& list,
                     const TraceFn& trace);

// Appends the records of every "*.trigger" file (any letter case) of `dir`, files in the
// order of their names. A missing folder adds nothing.
void LoadTriggerFolder(TriggerList& list, const std::filesystem::path& dir, const std::string& folder,
                       const TraceFn& trace);

}  // namespace bw
