#include "core/rule_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/file_lookup.h"
#include "core/text.h"

namespace bw {

std::vector<std::string> ListRuleFiles(const std::filesystem::path& dir, std::string_view extension) {
  const std::string wanted = UpperCase(extension);
  std::vector<std::pair<std::string, std::string>> found;  // upper-cased name, name
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() < wanted.size()) continue;
    std::string upper = UpperCase(name);
    if (upper.compare(upper.size() - wanted.size(), wanted.size(), wanted) != 0) continue;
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

std::filesystem::path RuleFilePath(const std::filesystem::path& dir, std::string_view name) {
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
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < content.size()) {
    const LineEnd brk = NextFileLineEnd(content, pos);
    const std::size_t end = brk.at == std::string::npos ? content.size() : brk.at;
    lines.emplace_back(content, pos, end - pos);
    if (brk.at == std::string::npos) break;
    pos = end + brk.length;
  }
  return lines;
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content, const TraceFn& trace) {
  std::error_code ec;
  const auto dir = file.parent_path();
  if (!dir.empty() && !std::filesystem::is_directory(dir, ec)) {
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      trace("Folder " + dir.string() + " cannot be created (" + ec.message() + "); " + file.string() + " not saved");
      return false;
    }
    trace("Folder " + dir.string() + " created");
  }
  std::filesystem::path fresh = file;
  fresh += ".new";
  {
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    if (!out) {
      trace("File " + fresh.string() + " cannot be created; " + file.string() + " is unchanged");
      return false;
    }
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    if (out.fail()) {
      trace("File " + fresh.string() + " cannot be written; " + file.string() + " is unchanged");
      std::filesystem::remove(fresh, ec);
      return false;
    }
  }
  std::filesystem::rename(fresh, file, ec);
  if (ec) {
    trace("File " + file.string() + " cannot be replaced: " + ec.message());
    std::filesystem::remove(fresh, ec);
    return false;
  }
  return true;
}

}  // namespace bw
