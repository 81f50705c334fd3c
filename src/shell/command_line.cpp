/*
 * Turns the option parser's findings into one decision: run, show help, show the version or report
 * an error. DecideCommandLine settles parser complaints first, then help and version, then the
 * directory, and last the saved site or the address. The address helpers return an empty optional
 * or false on failure and leave the reason in *error, which Error() makes printable and wraps in a
 * fresh CommandLine. CheckSiteName is a second pass over that result, for when the saved sites are
 * at hand. Nothing here keeps state between calls.
 */
#include "shell/command_line.h"

#include <string_view>

#include "core/version.h"
#include "sites/site_lookup.h"

namespace bw {
namespace {

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_';
}

bool IsIpv6Char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

// True for an empty text, so ParseHost rules that case out by length.
bool AllOf(std::string_view text, bool (*pred)(char)) {
  for (char c : text) {
    if (!pred(c)) return false;
  }
  return true;
}

// A host name, a dotted address, or an IPv6 address in brackets (returned without them).
// Anything else could not be a host and is more likely a mistyped argument.
std::optional<std::string> ParseHost(std::string_view text, std::string* error) {
  if (text.empty()) {
    *error = "the host name is empty";
    return std::nullopt;
  }
  // Brackets and all: no IPv6 address comes near the limit of a name.
  if (text.size() > kMaxHostLength) {
    *error = "the host name is longer than " + std::to_string(kMaxHostLength) + " bytes";
    return std::nullopt;
  }
  if (text.front() == '[') {
    // The length is guarded because a lone "[" has size 1, and size - 2 would wrap around.
    const std::string_view inner = text.substr(1, text.size() >= 2 ? text.size() - 2 : 0);
    if (text.size() < 4 || text.back() != ']' || !AllOf(inner, IsIpv6Char) || inner.find(':') == inner.npos) {
      *error = "\"" + std::string(text) + "\" is not an IPv6 address";
      return std::nullopt;
    }
    return std::string(inner);
  }
  // A colon is not a name character, so an IPv6 address without brackets is refused here.
  if (!AllOf(text, IsNameChar) || text.front() == '-' || text.front() == '.') {
    *error = "\"" + std::string(text) + "\" is not a host name";
    return std::nullopt;
  }
  return std::string(text);
}

std::optional<std::uint16_t> ParsePort(std::string_view text, std::string* error) {
  // Five digits at most are read, so no port text, however long, overflows the sum.
  bool ok = !text.empty() && text.size() <= 5;
  long value = 0;
  for (std::size_t i = 0; ok && i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') ok = false;
    else value = value * 10 + (text[i] - '0');
  }
  // Catches what five digits still let through: "0" and "65536" to "99999". Leading zeros are
  // accepted, so "00023" gives 23.
  if (!ok || value < 1 || value > 65535) {
    *error = "the port \"" + std::string(text) + "\" is not a whole number in 1..65535";
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

bool StartsWithTelnetScheme(std::string_view text) {
  constexpr std::string_view kScheme = "telnet://";
  if (text.size() < kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != kScheme[i]) return false;
  }
  return true;
}

// telnet://HOST[:PORT][/]: the host and the port, or the port text empty when none is given.
bool SplitTelnetUrl(std::string_view url, std::string_view* host, std::string_view* port, std::string* error) {
  std::string_view rest = url.substr(9);
  // Only one closing slash is dropped; a second one is refused below as a path.
  if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  if (rest.find('@') != rest.npos) {
    *error = "\"" + std::string(url) + "\": a user name in the address is not supported";
    return false;
  }
  if (rest.find('/') != rest.npos || rest.find('?') != rest.npos || rest.find('#') != rest.npos) {
    *error = "\"" + std::string(url) + "\" is not a telnet://HOST[:PORT] address";
    return false;
  }
  // The port's colon is the last one outside an IPv6 address's brackets.
  const std::size_t close = rest.rfind(']');
  const std::size_t colon = rest.rfind(':');
  // In "[::1]:4000" the last colon (5) lies past the bracket (4), so the port is "4000". In
  // "[::1]" it lies at 2, inside the brackets, and the whole text is the host.
  if (colon != rest.npos && (close == rest.npos || colon > close)) {
    *host = rest.substr(0, colon);
    *port = rest.substr(colon + 1);
    // Refused here because an empty port means "none given" to the caller, which would quietly use
    // the default.
    if (port->empty()) {
      *error = "\"" + std::string(url) + "\" has a colon but no port";
      return false;
    }
  } else {
    *host = rest;
    *port = {};
  }
  return true;
}

// The error line quotes what was typed; control bytes in it (ESC, BEL ...) would act on the
// terminal it is printed on, so they are written out instead.
CommandLine Error(std::string_view text) {
  // Starts from an empty line, so a home or site already read is not carried into an error.
  CommandLine line;
  line.action = CommandLine::Action::kError;
  line.error = PrintableOnTerminal(text);
  return line;
}

}  // namespace

std::string PrintableOnTerminal(std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Unsigned, so that bytes from 0x80 up compare as large values and pass through unchanged,
    // keeping UTF-8 text readable. ESC (0x1B) fails the test and comes out as "\x1B".
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      out.push_back(c);
      continue;
    }
    out += "\\x";
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 0x0F]);
  }
  return out;
}

std::string WrittenOptionName(const std::vector<std::string>& arguments, std::string_view name) {
  for (const std::string& argument : arguments) {
    if (argument == "--") break;  // what follows is positional
    const std::string_view word = argument;
    if (word.substr(0, 2) != "--") continue;
    // For "--home=/x" the '=' is at 6, so four bytes, "home", are compared. The word starts with
    // two dashes, so the '=' is never before 2 and the subtraction cannot wrap.
    const std::string_view written = word.substr(2, word.find('=') == word.npos ? word.npos : word.find('=') - 2);
    if (written == name) return "--" + std::string(name);
  }
  return "-" + std::string(name);
}

// The order of the tests is the order of precedence: an unknown option is an error even beside
// --help, while --help wins over a bad address.
CommandLine DecideCommandLine(const CommandLineArgs& args) {
  if (!args.unknownOptions.empty()) return Error("unknown option " + args.unknownOptions.front());
  if (!args.syntaxError.empty()) return Error(args.syntaxError);

  CommandLine line;
  if (args.help) {
    line.action = CommandLine::Action::kHelp;
    return line;
  }
  if (args.version) {
    line.action = CommandLine::Action::kVersion;
    return line;
  }
  // Read before the site and the address, so every kRun result below carries it.
  if (args.home) {
    if (args.home->empty()) return Error("--home needs a directory");
    line.home = std::filesystem::path(*args.home);
  }

  const auto& pos = args.positional;
  // Tests whether the option was given, not its text, so an empty --site is an error rather than a
  // plain start.
  if (args.site) {
    if (args.site->empty()) return Error("--site needs a short name");
    if (!pos.empty()) return Error("--site and an address cannot be given together");
    line.site = *args.site;
    return line;
  }
  if (pos.empty()) return line;
  if (pos.size() > 2) return Error("too many arguments: give HOST [PORT] or one telnet://HOST[:PORT]");

  std::string error;
  std::string_view hostText = pos[0];
  std::string_view portText = pos.size() == 2 ? std::string_view(pos[1]) : std::string_view();
  if (StartsWithTelnetScheme(pos[0])) {
    if (pos.size() == 2) return Error("a telnet:// address carries its port after a colon, not as a second argument");
    if (!SplitTelnetUrl(pos[0], &hostText, &portText, &error)) return Error(error);
  }
  const auto host = ParseHost(hostText, &error);
  if (!host) return Error(error);
  line.host = *host;
  line.port = kDefaultTelnetPort;
  // The count matters as well as the text: an empty second argument must reach ParsePort and be
  // refused, not fall back to the default port.
  if (!portText.empty() || pos.size() == 2) {
    const auto port = ParsePort(portText, &error);
    if (!port) return Error(error);
    line.port = *port;
  }
  return line;
}

// Help, version and error results pass through untouched, as does a run without --site.
CommandLine CheckSiteName(CommandLine line, const SiteList& sites) {
  if (line.action != CommandLine::Action::kRun || line.site.empty()) return line;
  if (FindSiteByShortName(sites, line.site) >= 0) return line;
  return Error("no saved site has the short name \"" + line.site + "\"");
}

std::filesystem::path ProgramDirFor(const CommandLine& line, const EnvLookup& env) {
  return line.home ? *line.home : ResolveProgramDir(env);
}

std::string VersionLine() { return std::string(kProgramTitle) + " " + kVersionText; }

}  // namespace bw
