#include "macro/command_runner.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "core/file_lookup.h"
#include "core/depth_guard.h"
#include "core/text.h"

namespace bw {
namespace {

// Spaces, and the punctuation that separates a macro call's words.
std::string CleanArguments(std::string args) {
  for (char& c : args) {
    if (c == '.' || c == '?' || c == '!' || c == ',' || c == ';') c = ' ';
  }
  for (int pass = 0; pass < 3; ++pass) args = Replace(args, "  ", " ");
  return Trim(args);
}


}  // namespace

void CommandRunner::RunCommandLines(std::string_view text) {
  if (nesting_ == 0) {
    nestedRuns_ = 0;
    budgetReported_ = false;
  } else if (++nestedRuns_ > kMaxNestedRuns) {
    if (!budgetReported_) trace_("Command stopped: it started more than " + std::to_string(kMaxNestedRuns) + " nested commands");
    budgetReported_ = true;
    return;
  } else if (nesting_ >= kMaxNesting) {
    trace_("Command not run: commands nested deeper than " + std::to_string(kMaxNesting));
    return;
  }
  DepthGuard nesting(nesting_);
  // A loop, not a recursion on the rest: each line with everything it starts completes
  // before the next, and a text of any length runs in constant stack depth.
  const std::string owned(text);
  const std::string_view all(owned);
  const auto last = all.find_last_not_of(' ');
  if (last == std::string_view::npos) return;
  const std::size_t end = last + 1;
  std::size_t pos = 0;
  while (true) {
    while (pos < end && all[pos] == ' ') ++pos;
    if (pos >= end) return;
    const auto brk = all.substr(0, end).find(kCrLf, pos);
    const std::size_t lineEnd = brk == std::string_view::npos ? end : brk;
    std::string line(all.substr(pos, lineEnd - pos));
    pos = brk == std::string_view::npos ? end : brk + kCrLf.size();

    if (line.size() >= 2 && line[0] == '@') {
      trace_("Running Macro : " + line);
      RunMacro(line);
    } else if (!line.empty() && line[0] == '#') {
      host_.RunStatement(std::move(line));
    } else {
      SendCommandLine(line);
    }
  }
}

void CommandRunner::SendCommandLine(std::string_view line) {
  std::string text = variables_.Substitute(Trim(line)) + ";;";
  host_.S_SendData(text);
}

std::filesystem::path CommandRunner::ChooseMacroFile(const std::string& name) const {
  const std::string fileName = name + ".macro";
  if (!macroOverrideDir.empty() && IsPlainFileName(macroOverrideDir)) {
    if (auto dir = FindNoCase(macrosDir_, macroOverrideDir)) {
      if (auto file = FindNoCase(*dir, fileName)) return *file;
    }
  }
  if (auto file = FindNoCase(macrosDir_, fileName)) return *file;
  return macrosDir_ / fileName;
}

std::string CommandRunner::ReadMacroBody(const std::filesystem::path& file) const {
  std::ifstream in(file, std::ios::binary);
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string body;
  std::size_t pos = 0;
  while (pos < content.size()) {
    // A line ends at CR LF or a lone CR; a lone LF stays in the line.
    const auto cr = content.find('\r', pos);
    const std::size_t end = cr == std::string::npos ? content.size() : cr;
    const std::string_view line = std::string_view(content).substr(pos, end - pos);
    if (line.find_first_not_of(' ') != std::string_view::npos) {
      body.append(line);
      body.append(kCrLf);
    }
    pos = end + 1;
    if (cr != std::string::npos && pos < content.size() && content[pos] == '\n') ++pos;
  }
  return body;
}

void CommandRunner::RunMacro(std::string& line) {
  line = variables_.Substitute(line);
  const auto space = line.find(' ');
  const std::string name = line.substr(1, space == std::string::npos ? std::string::npos : space - 1);
  line = space == std::string::npos ? std::string() : line.substr(space + 1);

  // Names come from typed text and, through trigger actions, from the server.
  if (!IsPlainFileName(name)) {
    trace_("Macro name \"" + name + "\" refused: it must name a file in the macros folder");
    return;
  }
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
    trace_("\r\n" + file.string() + " UNKNOWN MACRO for command " + line + "\r\n");
    return;
  }
  std::string body = ReadMacroBody(file);

  std::string args = CleanArguments(line);
  int n = 1;
  while (!args.empty()) {
    const auto sep = args.find(' ');
    const std::string word = args.substr(0, sep);
    args = sep == std::string::npos ? std::string() : args.substr(sep + 1);
    body = Replace(body, "%" + std::to_string(n), word);
    if (body.size() > kMaxMacroText) {
      trace_("Macro " + name + " not run: with the call's words its text grew past " + std::to_string(kMaxMacroText) + " bytes");
      return;
    }
    ++n;
  }
  for (int k = n; k <= 20; ++k) body = Replace(body, "%" + std::to_string(k), "");

  DepthGuard guard(depth_);
  RunCommandLines(body);
}

}  // namespace bw
