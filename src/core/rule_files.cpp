/*
 * Lists, names, reads and writes the rule files of a folder. Listing and path lookup ignore letter
 * case, and the two name checks return the reason for a refusal as a message, or nothing when the
 * name passes. Reading gives the lines without their ends. Writing goes through a temporary file
 * beside the target that is renamed over it at the last step, and it reports failures both to the
 * trace and to the caller.
 */
#include "core/rule_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include "core/file_lookup.h"
#include "core/text.h"

namespace bw {

std::vector<std::string> ListRuleFiles(const std::filesystem::path& dir, std::string_view extension) {
  const std::string wanted = UpperCase(extension);
  // The upper-cased name comes first in the pair, so sorting ignores case, and names that differ
  // only in case fall back on their real spelling for a fixed order.
  std::vector<std::pair<std::string, std::string>> found;  // upper-cased name, name
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() < wanted.size()) continue;
    std::string upper = UpperCase(name);
    if (upper.compare(upper.size() - wanted.size(), wanted.size(), wanted) != 0) continue;
    // A separate error code keeps one entry that cannot be examined from ending the loop, which
    // stops when `ec` is set.
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    found.emplace_back(std::move(upper), name);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  names.reserve(found.size());
  for (auto& entry : found) names.push_back(std::move(entry.second));
  return names;
}

std::optional<std::string> RefusedRuleFileName(std::string_view name) {
  if (name.empty()) return std::string("The name is empty.");
  if (name.find('\0') != std::string_view::npos) return std::string("The name holds a NUL character.");
  if (name.find_first_of("/\\") != std::string_view::npos) {
    return "The name \"" + std::string(name) + "\" holds a path separator (\"/\" or \"\\\").";
  }
  if (name.find("..") != std::string_view::npos) return "The name \"" + std::string(name) + "\" holds \"..\".";
  if (name == ".") return std::string("The name \".\" names the folder itself.");
  return std::nullopt;
}

std::optional<std::string> UnloadableRuleFileName(std::string_view name, std::string_view extension) {
  const std::string quoted = "\"" + std::string(name) + "\"";
  const std::string ext = "\"" + std::string(extension) + "\"";
  // The length is compared first because the subtraction in substr would wrap around for a name
  // shorter than the extension.
  if (name.size() < extension.size() ||
      UpperCase(name.substr(name.size() - extension.size())) != UpperCase(extension)) {
    return "The name " + quoted + " does not end in " + ext + ", so the file would never be listed or loaded.";
  }
  if (name.size() == extension.size()) {
    return "The name " + quoted + " has nothing before " + ext + ", so the file would never be listed or loaded.";
  }
  return std::nullopt;
}

std::filesystem::path RuleFilePath(const std::filesystem::path& dir, std::string_view name) {
  // An existing entry's own spelling is used, so saving "Foo.txt" where "foo.txt" lies writes to
  // that file instead of adding a second one.
  if (auto found = FindNoCase(dir, name)) return *found;
  return dir / std::string(name);
}

std::optional<std::vector<std::string>> ReadRuleFileLines(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  // An empty file gives an empty list, which callers can tell from the nothing returned for an
  // unreadable one.
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < content.size()) {
    const LineEnd brk = NextFileLineEnd(content, pos);
    // Without a further line end the rest of the content is the last line, so "a\nb" keeps its
    // "b".
    const std::size_t end = brk.at == std::string::npos ? content.size() : brk.at;
    lines.emplace_back(content, pos, end - pos);
    if (brk.at == std::string::npos) break;
    pos = end + brk.length;
  }
  return lines;
}

namespace {

std::string ErrnoText(int error) { return error != 0 ? std::strerror(error) : "unknown error"; }

// A name of a few bytes beside the file, hidden, and unlikely to meet another save's.
std::filesystem::path FreshNameBeside(const std::filesystem::path& file) {
  char name[32];
  std::snprintf(name, sizeof name, ".bw-%08x.tmp", static_cast<unsigned>(std::random_device{}()));
  return file.parent_path() / name;
}

}  // namespace

// The steps must keep their order: write the fresh file, close it, then rename it. Until the
// rename `file` is not touched, so a failure on the way leaves the old content whole. The fresh
// file lies in the same folder because a rename cannot cross file systems. `why` receives the bare
// reason for a message box and the trace the full sentence; on success `why` is not changed.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content, const TraceFn& trace,
                         std::string* why) {
  const auto fail = [&](const std::string& reason, const std::string& message) {
    if (why != nullptr) *why = reason;
    trace(message);
    return false;
  };
  std::error_code ec;
  const auto dir = file.parent_path();
  if (!dir.empty() && !std::filesystem::is_directory(dir, ec)) {
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      return fail("the folder " + dir.string() + " cannot be created (" + ec.message() + ")",
                  "Folder " + dir.string() + " cannot be created (" + ec.message() + "); " + file.string() + " not saved");
    }
    trace("Folder " + dir.string() + " created");
  }
  std::filesystem::path fresh;
  std::FILE* out = nullptr;
  // Another random name is tried only when the last one was taken; any other error, such as a
  // folder without write permission, would meet each name alike and ends the loop.
  for (int attempt = 0; out == nullptr && attempt < 8; ++attempt) {
    fresh = FreshNameBeside(file);
    errno = 0;
    out = std::fopen(fresh.c_str(), "wbx");  // never one that is there already
    if (out == nullptr && errno != EEXIST) break;
  }
  if (out == nullptr) {
    const std::string reason = ErrnoText(errno);
    return fail(reason, "File " + fresh.string() + " cannot be created (" + reason + "); " + file.string() + " is unchanged");
  }
  errno = 0;
  const bool written = std::fwrite(content.data(), 1, content.size(), out) == content.size();
  int error = written ? 0 : errno;
  // Buffered bytes may reach the disk only at the close, so a full disk can show up here after
  // fwrite has succeeded. An error from fwrite is kept as the earlier cause, and EIO stands in
  // when errno says nothing.
  if (std::fclose(out) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  if (!written || error != 0) {
    std::filesystem::remove(fresh, ec);
    const std::string reason = ErrnoText(error);
    return fail(reason, "File " + fresh.string() + " cannot be written (" + reason + "); " + file.string() + " is unchanged");
  }
  std::filesystem::rename(fresh, file, ec);
  if (ec) {
    // The reason is copied first because remove overwrites `ec`.
    const std::string reason = ec.message();
    std::filesystem::remove(fresh, ec);
    return fail(reason, "File " + file.string() + " cannot be replaced: " + reason);
  }
  return true;
}

}  // namespace bw
