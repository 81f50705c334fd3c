/*
 * Checks names taken from text and finds a folder's entry whatever its letter case. FindNoCase
 * tries the exact spelling first and walks the folder only when that is missing.
 */
#include "core/file_lookup.h"

#include <system_error>

#include "core/text.h"

namespace bw {

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Two dots are refused anywhere in the name, so "a..b" fails too.
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0' || c == '*' || c == '?' || c == '[' || c == ']') return false;
  }
  return true;
}

std::optional<std::filesystem::path> FindNoCase(const std::filesystem::path& dir, std::string_view name) {
  std::error_code ec;
  const auto exact = dir / std::string(name);
  if (std::filesystem::exists(exact, ec)) return exact;
  const std::string wanted = UpperCase(name);
  // A folder that cannot be read ends the loop at once and gives nothing, like a name without a
  // match.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (UpperCase(entry) == wanted) return it->path();
  }
  return std::nullopt;
}

}  // namespace bw
