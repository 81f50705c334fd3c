/*
 * Gathers the regular files of one folder whose names pass a fixed pattern test and returns them
 * in byte order, using error codes for the directory calls.
 */
#include "history/log_list.h"

#include <algorithm>
#include <system_error>

namespace bw {
namespace {

bool IsLogName(const std::string& name) {
  // With five characters "H.txt" would pass both tests below, its one dot counted in head and tail
  // alike.
  if (name.size() < 6) return false;  // "H." + ".txt"
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  const std::string_view head(name.data(), 2);
  const std::string_view tail(name.data() + name.size() - 4, 4);
  return lower(head[0]) == 'h' && head[1] == '.' && tail[0] == '.' && lower(tail[1]) == 't' && lower(tail[2]) == 'x' &&
         lower(tail[3]) == 't';
}

}  // namespace

std::vector<std::string> ListLogFiles(const std::filesystem::path& folder, const TraceFn& trace) {
  std::vector<std::string> names;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return names;
  std::filesystem::directory_iterator it(folder, ec), end;
  // A failing step sets ec and ends the loop; the names found before it are still sorted and
  // returned.
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    std::string name = it->path().filename().string();
    if (IsLogName(name)) names.push_back(std::move(name));
  }
  if (ec) trace("Log list of " + folder.string() + ": " + ec.message());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace bw
