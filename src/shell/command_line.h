#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/program_dir.h"
#include "sites/site_record.h"

namespace bw {

// What the option parser found on the command line, before anything is decided.
struct CommandLineArgs {
  std::vector<std::string> positional;
  std::optional<std::string> home;          // --home DIR
  std::optional<std::string> site;          // --site SHORTNAME
  bool help = false;
  bool version = false;
  std::vector<std::string> unknownOptions;  // as written, with their dashes ("--frob", "-x"); the first is told
  std::string syntaxError;                  // any other complaint of the parser (a missing value)
};

// What the program does with its command line.
struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kError };
  Action action = Action::kRun;
  std::optional<std::filesystem::path> home;
  std::string site;         // a saved site's short name to connect to, or empty
  std::string host;         // empty: start without connecting
  std::uint16_t port = 0;   // set with the host
  std::string error;        // one line for kError
};

inline constexpr std::uint16_t kDefaultTelnetPort = 23;
// The longest name the name system resolves.
inline constexpr std::size_t kMaxHostLength = 253;

// `brackwater [--home DIR] [--site SHORTNAME | telnet://HOST[:PORT][/] | HOST [PORT]]`. An
// IPv6 address is written in brackets ("[::1]"); the host passed on has none.
CommandLine DecideCommandLine(const CommandLineArgs& args);

// A --site naming no saved site is an error, found before any window opens.
CommandLine CheckSiteName(CommandLine line, const SiteList& sites);

// How an option the parser did not know was written on the command line: "--name" when an
// argument spells it long (also as "--name=value"), else "-name".
std::string WrittenOptionName(const std::vector<std::string>& arguments, std::string_view name);

// `text` with every control byte written as \xHH, so that printing it cannot act on a terminal.
std::string PrintableOnTerminal(std::string_view text);

// --home ahead of the environment's choice.
std::filesystem::path ProgramDirFor(const CommandLine& line, const EnvLookup& env);

// "Brackwater 2.1.293"
std::string VersionLine();

}  // namespace bw
