#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bw {

// A name taken from text may name one entry of its folder and nothing else: no path
// separator, no "." or "..", no wildcard, no NUL, not empty.
bool IsPlainFileName(std::string_view name);

// The entry of `dir` whose name equals `name` without regard to letter case (the exact
// spelling wins when both exist), or nothing.
std::optional<std::filesystem::path> FindNoCase(const std::filesystem::path& dir, std::string_view name);

}  // namespace bw
