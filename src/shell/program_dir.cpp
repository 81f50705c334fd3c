/*
 * Picks the directory the client keeps its data in, then makes it and its folders, reporting
 * filesystem errors as text through error codes rather than exceptions.
 */
#include "shell/program_dir.h"

#include <cstdlib>
#include <system_error>

namespace bw {

EnvLookup ProcessEnvironment() {
  return [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset: an empty XDG_DATA_HOME falls through to HOME
    // instead of giving the relative path "brackwater".
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
  };
}

std::filesystem::path ResolveProgramDir(const EnvLookup& env) {
  if (auto home = env("BRACKWATER_HOME")) return *home;
  if (auto data = env("XDG_DATA_HOME")) return std::filesystem::path(*data) / "brackwater";
  const auto home = env("HOME").value_or(".");
  return std::filesystem::path(home) / ".local" / "share" / "brackwater";
}

bool InstallProgramDir(const std::filesystem::path& dir, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) std::filesystem::create_directories(dir, ec);
  // A successful create_directories clears the code, so one left by the lookup of a missing path
  // is not taken for a failure.
  if (ec) {
    if (error != nullptr) *error = dir.string() + ": " + ec.message();
    return false;
  }
  return true;
}

std::vector<std::string> CreateMissingFolders(const std::filesystem::path& dir) {
  std::vector<std::string> problems;
  for (const char* name : {"logs", "triggers", "gtriggers", "macros"}) {
    const auto folder = dir / name;
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) continue;
    // Makes one level only, so `dir` must exist already; a failure is noted and the loop goes on.
    std::filesystem::create_directory(folder, ec);
    // create_directory gives no error for a file of that name; the folder is still not there.
    if (!ec && !std::filesystem::is_directory(folder, ec)) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) problems.push_back(folder.string() + ": " + ec.message());
  }
  return problems;
}

}  // namespace bw
