/*
 * Turns a command text into macro runs, host statements and text for the server. RunCommandLines
 * opens a budget scope for an outermost text and leaves the work to RunLines, which cuts the text
 * at the player's own line breaks and dispatches on a line's first byte. RunMacro reads a file,
 * fills the call's words into it and hands the result back to RunCommandLines, so a macro's lines
 * pass the same limits as typed ones. The count of nested runs is shared by them and is reset when
 * a text starts at nesting 0.
 */
#include "macro/command_runner.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "core/charset.h"
#include "core/file_lookup.h"
#include "core/utf8.h"
#include "core/depth_guard.h"
#include "core/text.h"

namespace bw {
namespace {

// Spaces, and the punctuation that separates a macro call's words.
CommandText CleanArguments(CommandText args) {
  // One byte replaces one byte, so the marks in `data` still line up with the text.
  for (char& c : args.text) {
    if (c == '.' || c == '?' || c == '!' || c == ',' || c == ';') c = ' ';
  }
  // Each pass halves a run of spaces, rounding up: eight become 4, 2, 1, while nine become 5, 3,
  // 2. A space left over makes an empty word in RunMacro, which still takes a parameter number.
  const CommandText space(" ");
  for (int pass = 0; pass < 3; ++pass) args = ReplaceCommand(args, "  ", space);
  return TrimCommand(args);
}

}  // namespace

// ownBudget_ is built from trace_, and budget_ may refer to ownBudget_, so the three members must
// stay declared in that order.
CommandRunner::CommandRunner(CommandHost& host, VariableTable& variables, std::filesystem::path macrosDir,
                             TraceFn trace, WorkBudget* budget)
    : host_(host),
      variables_(variables),
      macrosDir_(std::move(macrosDir)),
      trace_(std::move(trace)),
      ownBudget_(trace_),
      budget_(budget != nullptr ? *budget : ownBudget_) {}

void CommandRunner::RunCommandLines(const CommandText& text) {
  // A text started while a budget is active charges that budget; a fresh scope here would give
  // each nested text a new allowance.
  if (nesting_ == 0 && !budget_.active()) {
    WorkBudget::Scope scope(budget_, text.size());
    RunLines(text);
    return;
  }
  RunLines(text);
}

void CommandRunner::RunLines(const CommandText& text) {
  if (nesting_ == 0) {
    nestedRuns_ = 0;
    budgetReported_ = false;
  } else if (++nestedRuns_ > kMaxNestedRuns) {
    // Traced once per outermost text, because the texts still waiting at outer levels may run into
    // the same limit.
    if (!budgetReported_) trace_("Command stopped: it started more than " + std::to_string(kMaxNestedRuns) + " nested commands");
    budgetReported_ = true;
    return;
  } else if (nesting_ >= kMaxNesting) {
    trace_("Command not run: commands nested deeper than " + std::to_string(kMaxNesting));
    return;
  }
  if (!budget_.Charge(text.size() + kLineCost)) return;
  DepthGuard nesting(nesting_);
  // A loop, not a recursion on the rest: each line with everything it starts completes
  // before the next, and a text of any length runs in constant stack depth. Only the
  // player's own line breaks end a line; received text inside a line stays in it.
  const CommandText all = text;
  // Trailing spaces are cut first, so "look" with a line break and spaces after it does not yield
  // a last line of its own.
  const auto last = all.text.find_last_not_of(' ');
  if (last == std::string::npos) return;
  const std::size_t end = last + 1;
  std::size_t pos = 0;
  while (true) {
    while (pos < end && all.text[pos] == ' ') ++pos;
    if (pos >= end) return;
    const auto brk = FindOwnLineBreak(all, pos, end);
    const std::size_t lineEnd = brk == std::string::npos ? end : brk;
    CommandText line = all.Sub(pos, lineEnd - pos);
    // Both bytes of the break are skipped. A break at the very end makes pos equal to end and the
    // loop stops, but two breaks in a row do give an empty line, which is sent.
    pos = brk == std::string::npos ? end : brk + kCrLf.size();

    if (!budget_.Charge(kLineCost)) return;
    const bool own = !line.IsData(0);
    // A prefix with nothing after it is no macro call and goes to the server as text.
    if (own && line.size() >= 2 && line.text[0] == macroPrefix) {
      if (!budget_.Charge(kMacroCallCost)) return;
      trace_("Running Macro : " + line.text);
      RunMacro(line);
    } else if (own && !line.empty() && line.text[0] == '#') {
      host_.RunStatement(std::move(line));
    } else {
      SendCommandLine(line);
    }
  }
}

void CommandRunner::SendCommandLine(const CommandText& line) {
  // The host takes plain text, so the marks end here; an empty line is sent as ";;".
  std::string text = variables_.Substitute(Trim(line.text)) + ";;";
  if (!budget_.Charge(text.size() * WorkBudget::kShownByteCost)) return;
  host_.S_SendData(text);
}

// Tries the override folder with each spelling before the macros folder, so an override file wins
// even under the second spelling. When nothing is found, the path returned names no existing file;
// RunMacro finds that out and uses it in its trace.
std::filesystem::path CommandRunner::ChooseMacroFile(const std::string& name) const {
  std::vector<std::string> fileNames{name + ".macro"};
  if (!utf8Text) {
    std::string spelt = EncodeUtf8(DecodeCp1252(name)) + ".macro";
    if (spelt != fileNames.front()) fileNames.insert(fileNames.begin(), std::move(spelt));
  }
  if (!macroOverrideDir.empty() && IsPlainFileName(macroOverrideDir)) {
    if (auto dir = FindNoCase(macrosDir_, macroOverrideDir)) {
      for (const auto& fileName : fileNames) {
        if (auto file = FindNoCase(*dir, fileName)) return *file;
      }
    }
  }
  for (const auto& fileName : fileNames) {
    if (auto file = FindNoCase(macrosDir_, fileName)) return *file;
  }
  return macrosDir_ / fileNames.front();
}

// Drops lines that are empty or only spaces and ends each kept line with CR LF, even a last line
// that had no break, since RunLines splits at nothing else. A file that cannot be opened gives an
// empty body.
std::string CommandRunner::ReadMacroBody(const std::filesystem::path& file) const {
  std::ifstream in(file, std::ios::binary);
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string body;
  std::size_t pos = 0;
  while (pos < content.size()) {
    // Files from any editor: a line ends at CR LF, LF CR, a lone CR or a lone LF.
    const LineEnd brk = NextFileLineEnd(content, pos);
    const std::size_t end = brk.at == std::string::npos ? content.size() : brk.at;
    const std::string_view line = std::string_view(content).substr(pos, end - pos);
    if (line.find_first_not_of(' ') != std::string_view::npos) {
      body.append(line);
      body.append(kCrLf);
    }
    pos = end + brk.length;
    if (brk.at == std::string::npos) break;
  }
  return body;
}

void CommandRunner::RunMacro(std::string& line) {
  CommandText text(std::move(line));
  RunMacro(text);
  line = std::move(text.text);
}

void CommandRunner::RunMacro(CommandText& line) {
  // Substitution comes before the name is cut out, so a variable can supply part of the name; the
  // marks then tell whether received text did.
  line = variables_.Substitute(line);
  if (!budget_.Charge(line.size())) return;
  const auto space = line.text.find(' ');
  const std::size_t nameEnd = space == std::string::npos ? line.size() : space;
  const std::string name = line.text.substr(1, nameEnd - 1);
  bool nameFromReceivedText = false;
  for (std::size_t i = 1; i < nameEnd; ++i) nameFromReceivedText = nameFromReceivedText || line.IsData(i);
  // The caller's line is cut to the arguments before the checks below, so it is changed even when
  // the macro is refused: "@heal bob" leaves "bob" and the name "heal".
  line = space == std::string::npos ? CommandText() : line.Sub(space + 1);

  // Names come from typed text and, through trigger actions, from the server.
  if (nameFromReceivedText) {
    trace_("Macro name \"" + name + "\" refused: it comes from received text");
    return;
  }
  if (!IsPlainFileName(name)) {
    trace_("Macro name \"" + name + "\" refused: it must name a file in the macros folder");
    host_.NoSuchMacro(name);
    return;
  }
  // A refused override folder does not stop the call: ChooseMacroFile passes over it and looks in
  // the macros folder.
  if (!macroOverrideDir.empty() && !IsPlainFileName(macroOverrideDir)) {
    trace_("Override folder \"" + macroOverrideDir + "\" refused: it must name a folder in the macros folder");
  }
  if (depth_ >= kMaxMacroDepth) {
    trace_("Macro " + name + " not run: macros nested deeper than " + std::to_string(kMaxMacroDepth));
    return;
  }
  const auto file = ChooseMacroFile(name);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    trace_("\r\n" + file.string() + " UNKNOWN MACRO for command " + line.text + "\r\n");
    host_.NoSuchMacro(name);
    return;
  }
  CommandText body(ReadMacroBody(file));
  if (!budget_.Charge(body.size())) return;

  // Each word's replacement acts on the whole body; a body without a mark left is final,
  // so a call with many words and few marks costs the marks, not the words.
  const CommandText args = CleanArguments(line);
  int n = 1;
  std::size_t pos = 0;
  while (pos < args.size()) {
    if (body.text.find('%') == std::string::npos) break;
    const auto sep = args.text.find(' ', pos);
    const std::size_t wordEnd = sep == std::string::npos ? args.size() : sep;
    const CommandText word = args.Sub(pos, wordEnd - pos);
    pos = sep == std::string::npos ? args.size() : sep + 1;
    if (!budget_.Charge(body.size() + word.size())) return;
    // With the call "@give sword, bob", a body "give %1 to %2" becomes "give sword to %2" and then
    // "give sword to bob". The word brings its marks along, so received text stays data inside the
    // body.
    body = ReplaceCommand(body, "%" + std::to_string(n), word);
    if (body.size() > kMaxMacroText) {
      trace_("Macro " + name + " not run: with the call's words its text grew past " + std::to_string(kMaxMacroText) + " bytes");
      return;
    }
    ++n;
  }
  // Parameters the call gave no word for are removed: after two words this starts at "%3".
  for (int k = n; k <= 20 && body.text.find('%') != std::string::npos; ++k) {
    if (!budget_.Charge(body.size())) return;
    body = ReplaceCommand(body, "%" + std::to_string(k), CommandText());
  }

  DepthGuard guard(depth_);
  RunCommandLines(body);
}

}  // namespace bw
