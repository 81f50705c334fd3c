/*
 * Declares the options to Qt's parser, copies what it found into a plain CommandLineArgs and
 * leaves the decision to DecideCommandLine. Nothing is printed and the program is not ended here;
 * help and version are passed on as flags.
 */
#include "shell/qt/command_line_reader.h"

#include <QCommandLineParser>

#include "core/charset.h"

namespace bw {
namespace {

// Site names and addresses become Windows-1252 bytes, whereas the home directory below stays
// UTF-8.
std::string Bytes(const QString& text) { return EncodeCp1252(text.toStdU32String()); }

}  // namespace

CommandLine ReadCommandLine(const QStringList& arguments, QString* usage) {
  QCommandLineParser parser;
  parser.setApplicationDescription("Client for text-based multi-user games (MUDs).");
  const QCommandLineOption home("home", "Use DIR as the program directory, ahead of $BRACKWATER_HOME.", "DIR");
  const QCommandLineOption help({"h", "help"}, "Print this usage and exit.");
  const QCommandLineOption version({"v", "version"}, "Print the version and exit.");
  const QCommandLineOption site("site", "Connect to the saved site with this short name after start-up.", "SHORTNAME");
  parser.addOption(home);
  parser.addOption(site);
  parser.addOption(help);
  parser.addOption(version);
  parser.addPositionalArgument("address",
                               "telnet://HOST[:PORT], or HOST [PORT]: connect there after start-up (port 23 when none is given); "
                               "the address of a saved site connects to that site.",
                               "[telnet://HOST[:PORT] | HOST [PORT]]");
  // Unlike process(), parse() returns on bad input instead of ending the program.
  const bool parsed = parser.parse(arguments);

  CommandLineArgs args;
  std::vector<std::string> written;
  for (const QString& argument : arguments.mid(1)) written.push_back(argument.toStdString());
  // Only the first is told, so only its spelling is looked for.
  if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty()) {
    // Qt gives the name without its dashes, so the raw arguments are passed along to recover what
    // was typed.
    args.unknownOptions.push_back(WrittenOptionName(written, unknown.front().toStdString()));
  }
  // An unknown option also makes the parse fail, so the parser's text is kept only for other
  // errors, such as --site without a value.
  if (!parsed && args.unknownOptions.empty()) args.syntaxError = parser.errorText().toStdString();
  if (parser.isSet(home)) args.home = parser.value(home).toStdString();
  if (parser.isSet(site)) args.site = Bytes(parser.value(site));
  args.help = parser.isSet(help);
  args.version = parser.isSet(version);
  for (const QString& word : parser.positionalArguments()) args.positional.push_back(Bytes(word));
  // Taken after all options are added, since the help text lists those known at the time; a null
  // `usage` skips it.
  if (usage != nullptr) *usage = parser.helpText();
  return DecideCommandLine(args);
}

}  // namespace bw
