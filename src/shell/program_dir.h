#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bw {

// Reads one environment variable; empty when unset.
using EnvLookup = std::function<std::optional<std::string>(const char*)>;
EnvLookup ProcessEnvironment();

// $BRACKWATER_HOME, else $XDG_DATA_HOME/brackwater, else ~/.local/share/brackwater.
std::filesystem::path ResolveProgramDir(const EnvLookup& env);

// Creates the program directory when it does not exist yet (its folders come with the
// client's start). Returns false with a reason when the directory cannot be made.
bool InstallProgramDir(const std::filesystem::path& dir, std::string* error);

// Creates whichever of "logs", "triggers", "gtriggers" and "macros" is missing in `dir`, as an
// installer would; run at every start, so a folder removed by hand comes back. Returns one
// line per folder that could not be made, saying why.
std::vector<std::string> CreateMissingFolders(const std::filesystem::path& dir);

}  // namespace bw
