#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "sites/site_record.h"

namespace bw {

// Where a site-file routine writes its diagnostic lines; the program hands it the debug trace.
using SiteFileTrace = std::function<void(std::string_view)>;

// CONN.VOR in the program directory: the one store of saved sites.
std::filesystem::path SiteFilePath(const std::filesystem::path& programDir);

// Replaces `list` with the records of the file, creating an empty file first when there is
// none. When the file cannot be created or read, `list` is left as it was and the failure is
// traced.
void LoadSiteList(const std::filesystem::path& file, SiteList& list, const SiteFileTrace& trace);

// Rewrites the file from `list`. The new content goes to a file beside it that then replaces
// the old one, so a crash mid-save leaves either the old file or the new one, never half of
// one. Returns false, with a trace line and the old file untouched, when that fails.
bool SaveSiteList(const std::filesystem::path& file, const SiteList& list, const SiteFileTrace& trace);

}  // namespace bw
