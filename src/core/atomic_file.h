#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace bw {

// Replaces `file` with `content`: written beside it first, then renamed over it, so a crash
// mid-write leaves either the old file or the new one, never half of one. On failure returns
// false with the reason in `error`, and the old file is untouched.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content, std::string* error);

}  // namespace bw
