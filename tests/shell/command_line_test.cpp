/*
 * Checks how parsed arguments become a decision to run, show help, show the version or stop with
 * an exact error text. Most tests fill a CommandLineArgs by hand and pass it to DecideCommandLine,
 * so no option parser runs. The decision can then go to CheckSiteName, which compares it with the
 * saved sites, or to ProgramDirFor, which picks the home directory. WrittenOptionName works on the
 * raw words instead, to recover how an option was typed.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

using Action = CommandLine::Action;

// A row gives the whole result, so an error row also demands an empty host and port 0, and a run
// row demands an empty error.
struct Case {
  const char* what;
  CommandLineArgs args;
  Action action;
  std::string host;
  std::uint16_t port;
  std::string error;  // for kError
};

// Leaves the other fields at their defaults, so a test adds just the option it is about.
CommandLineArgs Positional(std::vector<std::string> words) {
  CommandLineArgs args;
  args.positional = std::move(words);
  return args;
}

TEST(CommandLine, ArgumentsGiveTheirDecision) {
  CommandLineArgs home = Positional({"mud.example.org"});
  home.home = "/tmp/bw";
  CommandLineArgs emptyHome;
  // An empty value differs from an absent one: leaving home unset is fine, but setting it to "" is
  // an error.
  emptyHome.home = "";
  CommandLineArgs unknown = Positional({"mud.example.org"});
  unknown.unknownOptions = {"--frobnicate"};
  CommandLineArgs unknownShort;
  unknownShort.unknownOptions = {"-x"};
  CommandLineArgs controlBytes;
  // The expected text shows each control byte as a backslash, an x and two hex digits, so ESC
  // comes out as the four characters \x1B.
  controlBytes.unknownOptions = {"--\x1b]0;owned\x07"};
  CommandLineArgs missingValue;
  // The parser's own message is expected back word for word.
  missingValue.syntaxError = "Missing value after '--home'.";
  // 99999 is no valid port, so this row passes only if help is decided before the address is
  // looked at.
  CommandLineArgs help = Positional({"mud.example.org", "99999"});
  help.help = true;
  CommandLineArgs version;
  version.version = true;

  const Case cases[] = {
      {"no argument", {}, Action::kRun, "", 0, ""},
      {"host", Positional({"mud.example.org"}), Action::kRun, "mud.example.org", 23, ""},
      {"host and port", Positional({"127.0.0.1", "4201"}), Action::kRun, "127.0.0.1", 4201, ""},
      {"telnet URL", Positional({"telnet://mud.example.org"}), Action::kRun, "mud.example.org", 23, ""},
      {"telnet URL with port", Positional({"telnet://127.0.0.1:4201"}), Action::kRun, "127.0.0.1", 4201, ""},
      {"as a browser hands it over", Positional({"TELNET://Mud.Example.org:4000/"}), Action::kRun, "Mud.Example.org", 4000, ""},
      {"IPv6 URL", Positional({"telnet://[::1]:4000"}), Action::kRun, "::1", 4000, ""},
      {"IPv6 URL without port", Positional({"telnet://[fe80::1]"}), Action::kRun, "fe80::1", 23, ""},
      {"IPv6 host and port", Positional({"[::1]", "7"}), Action::kRun, "::1", 7, ""},
      {"--home", home, Action::kRun, "mud.example.org", 23, ""},
      {"help wins over a bad port", help, Action::kHelp, "", 0, ""},
      {"version", version, Action::kVersion, "", 0, ""},
      {"port out of range", Positional({"h", "65536"}), Action::kError, "", 0,
       "the port \"65536\" is not a whole number in 1..65535"},
      {"port zero", Positional({"telnet://h:0"}), Action::kError, "", 0, "the port \"0\" is not a whole number in 1..65535"},
      {"port not a number", Positional({"h", "23x"}), Action::kError, "", 0, "the port \"23x\" is not a whole number in 1..65535"},
      {"colon without port", Positional({"telnet://h:"}), Action::kError, "", 0, "\"telnet://h:\" has a colon but no port"},
      {"unknown option", unknown, Action::kError, "", 0, "unknown option --frobnicate"},
      {"unknown short option", unknownShort, Action::kError, "", 0, "unknown option -x"},
      {"option without its value", missingValue, Action::kError, "", 0, "Missing value after '--home'."},
      {"empty --home", emptyHome, Action::kError, "", 0, "--home needs a directory"},
      {"too many arguments", Positional({"h", "23", "x"}), Action::kError, "", 0,
       "too many arguments: give HOST [PORT] or one telnet://HOST[:PORT]"},
      {"URL and a port", Positional({"telnet://h", "23"}), Action::kError, "", 0,
       "a telnet:// address carries its port after a colon, not as a second argument"},
      {"empty host", Positional({""}), Action::kError, "", 0, "the host name is empty"},
      {"empty URL host", Positional({"telnet://:23"}), Action::kError, "", 0, "the host name is empty"},
      {"host with a blank", Positional({"mud example"}), Action::kError, "", 0, "\"mud example\" is not a host name"},
      {"host:port without the scheme", Positional({"mud.org:4000"}), Action::kError, "", 0, "\"mud.org:4000\" is not a host name"},
      {"user in URL", Positional({"telnet://me:secret@h"}), Action::kError, "", 0,
       "\"telnet://me:secret@h\": a user name in the address is not supported"},
      {"path in URL", Positional({"telnet://h/x"}), Action::kError, "", 0, "\"telnet://h/x\" is not a telnet://HOST[:PORT] address"},
      {"unclosed bracket", Positional({"telnet://[::1:23"}), Action::kError, "", 0, "\"[::1\" is not an IPv6 address"},
      // Far more digits than any number type holds: refused, never summed.
      {"port of 19 digits", Positional({"h", "9223372036854775808"}), Action::kError, "", 0,
       "the port \"9223372036854775808\" is not a whole number in 1..65535"},
      {"URL port of 40 digits", Positional({"telnet://h:" + std::string(40, '9')}), Action::kError, "", 0,
       "the port \"" + std::string(40, '9') + "\" is not a whole number in 1..65535"},
      {"host of 253 bytes", Positional({std::string(253, 'a')}), Action::kRun, std::string(253, 'a'), 23, ""},
      {"host of 254 bytes", Positional({std::string(254, 'a')}), Action::kError, "", 0,
       "the host name is longer than 253 bytes"},
      {"IPv6 host of 256 bytes", Positional({"telnet://[" + std::string(254, ':') + "]"}), Action::kError, "", 0,
       "the host name is longer than 253 bytes"},
      // A terminal would act on ESC and BEL printed as they are.
      {"ESC and BEL in a host", Positional({"\x1b[2Jmud\x07"}), Action::kError, "", 0,
       "\"\\x1B[2Jmud\\x07\" is not a host name"},
      {"ESC and BEL in an option", controlBytes, Action::kError, "", 0, "unknown option --\\x1B]0;owned\\x07"},
  };
  for (const Case& c : cases) {
    // Names the row in a failure; the EXPECT checks let the remaining fields and rows run on.
    SCOPED_TRACE(c.what);
    const CommandLine line = DecideCommandLine(c.args);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.host, c.host);
    EXPECT_EQ(line.port, c.port);
    EXPECT_EQ(line.error, c.error);
  }
}

TEST(CommandLine, SiteOptionNamesASavedSite) {
  CommandLineArgs args;
  args.site = "mud";
  const CommandLine line = DecideCommandLine(args);
  EXPECT_EQ(line.action, Action::kRun);
  EXPECT_EQ(line.site, "mud");
  // The host stays empty because the decision is made without the saved sites; CheckSiteName needs
  // a second call once they are known.
  EXPECT_EQ(line.host, "");

  SiteList sites(2);
  sites[0].shortName = "other";
  // The match is the second entry, so a check that looked only at the first would fail.
  sites[1].shortName = "mud";
  EXPECT_EQ(CheckSiteName(line, sites).action, Action::kRun);
  EXPECT_EQ(CheckSiteName(line, {}).error, "no saved site has the short name \"mud\"");
  // The name is repeated in the error, so its control bytes must be escaped there as well.
  args.site = "M\x1b[2J";
  EXPECT_EQ(CheckSiteName(DecideCommandLine(args), sites).error, "no saved site has the short name \"M\\x1B[2J\"");

  CommandLineArgs empty;
  empty.site = "";
  EXPECT_EQ(DecideCommandLine(empty).error, "--site needs a short name");
  CommandLineArgs withAddress = Positional({"mud.example.org"});
  // A site already stands for an address, so giving both is refused, not settled by precedence.
  withAddress.site = "mud";
  EXPECT_EQ(DecideCommandLine(withAddress).error, "--site and an address cannot be given together");
}

TEST(CommandLine, UnknownOptionIsNamedAsWritten) {
  const struct {
    std::vector<std::string> arguments;
    const char* name;
    const char* written;
  } cases[] = {
      {{"--x=1"}, "x", "--x"},
      {{"--x"}, "x", "--x"},
      {{"-x"}, "x", "-x"},
      {{"-xyz"}, "y", "-y"},
      {{"--xy=2", "-x"}, "x", "-x"},
      {{"--", "--x"}, "x", "-x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    EXPECT_EQ(WrittenOptionName(c.arguments, c.name), c.written);
  }
}

TEST(CommandLine, HomeOptionComesBeforeTheEnvironment) {
  // Answers for this one variable only, so a lookup under another name finds nothing and the last
  // check fails.
  const EnvLookup env = [](const char* name) -> std::optional<std::string> {
    if (std::string(name) == "BRACKWATER_HOME") return "/from/env";
    return std::nullopt;
  };
  CommandLineArgs args;
  args.home = "/from/option";
  // The variable is set here too, so the result proves that the option wins.
  EXPECT_EQ(ProgramDirFor(DecideCommandLine(args), env), std::filesystem::path("/from/option"));
  // With no option given, the environment decides.
  EXPECT_EQ(ProgramDirFor(DecideCommandLine({}), env), std::filesystem::path("/from/env"));
}

}  // namespace
}  // namespace bw
