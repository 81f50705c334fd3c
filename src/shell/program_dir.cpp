#include "shell/program_dir.h"

#include <cstdlib>
#include <system_error>

namespace bw {

EnvLookup ProcessEnvironment() {
  return [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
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
  if (std::filesystem::exists(dir, ec)) return true;
  std::filesystem::create_directories(dir, ec);
  for (const char* folder : {"logs", "triggers", "gtriggers", "macros"}) {
    if (ec) break;
    std::filesystem::create_directory(dir / folder, ec);
  }
  if (ec && error != nullptr) *error = dir.string() + ": " + ec.message();
  return !ec;
}

}  // namespace bw
