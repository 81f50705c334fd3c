#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace bw {

// Reads one environment variable; empty when unset.
using EnvLookup = std::function<std::optional<std::string>(const char*)>;
EnvLookup ProcessEnvironment();

// $BRACKWATER_HOME, else $XDG_DATA_HOME/brackwater, else ~/.local/share/brackwater.
std::filesystem::path ResolveProgramDir(const EnvLookup& env);

// On the very first start (no program directory yet) creates it with the folders "logs",
// "triggers", "gtriggers" and "macros", as an installer would. An existing directory is left
// as it is. Returns false with a reason when the directory cannot be made.
bool InstallProgramDir(const std::filesystem::path& dir, std::string* error);

}  // namespace bw
