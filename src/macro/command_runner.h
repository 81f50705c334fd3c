#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/trace_fn.h"
#include "core/work_budget.h"
#include "macro/command_text.h"
#include "macro/variable_table.h"

namespace bw {

// What command lines act on besides variables: the send path and the statements.
class CommandHost {
 public:
  virtual ~CommandHost() = default;
  virtual void S_SendData(std::string& text) = 0;
  virtual void RunStatement(CommandText line) = 0;
  // A call of the player's named a macro that is not there; the trace has the details.
  virtual void NoSuchMacro(const std::string& name) { (void)name; }
};

// Runs command texts line by line: "@name words" runs a macro file, "#..." a statement, any
// other line goes to the server with variables substituted and a line end added. Bytes that
// came from received text never start a line, a statement or a macro call (CommandText).
class CommandRunner {
 public:
  // Macros calling macros stop here, with a trace line; the rest of the text goes on.
  static constexpr int kMaxMacroDepth = 64;
  // Whatever nests (macros, conditionals, actions of triggers fired by injected text) stops
  // at this depth, and one typed or received command may start at most this many nested
  // command texts: a macro calling itself twice would otherwise double its work per level.
  static constexpr int kMaxNesting = 200;
  static constexpr long kMaxNestedRuns = 10000;
  // A macro whose words hold parameter marks can grow its own text; it stops here.
  static constexpr std::size_t kMaxMacroText = 1 << 20;
  // Work units charged to the event's budget beyond the bytes handled: a dispatched line,
  // and a macro call (its file looked up and read).
  static constexpr std::uint64_t kLineCost = 32;
  static constexpr std::uint64_t kMacroCallCost = 8192;

  // Without a budget of the program's, each outermost command text gets one of its own.
  CommandRunner(CommandHost& host, VariableTable& variables, std::filesystem::path macrosDir, TraceFn trace,
                WorkBudget* budget = nullptr);

  void RunCommandLines(std::string_view text) { RunCommandLines(CommandText(std::string(text))); }
  void RunCommandLines(const CommandText& text);
  void SendCommandLine(std::string_view line) { SendCommandLine(CommandText(std::string(line))); }
  void SendCommandLine(const CommandText& line);
  // The caller's line is changed: variables substituted, then cut down to the arguments.
  void RunMacro(std::string& line);
  void RunMacro(CommandText& line);

  // An override folder under "macros" whose files win over the plain ones; "" for none.
  std::string macroOverrideDir;
  // The character that starts a macro call: "@", or what the connected site chose (on MUSH
  // and MUX games "@" starts most of the game's own commands).
  char macroPrefix = '@';
  // Whether typed text is UTF-8 (a site that speaks it). File names are UTF-8 on this system,
  // so a name typed in Windows-1252 is looked for in its UTF-8 spelling first, then as typed.
  bool utf8Text = false;

 private:
  std::filesystem::path ChooseMacroFile(const std::string& name) const;
  std::string ReadMacroBody(const std::filesystem::path& file) const;
  void RunLines(const CommandText& text);

  CommandHost& host_;
  VariableTable& variables_;
  std::filesystem::path macrosDir_;
  TraceFn trace_;
  WorkBudget ownBudget_;
  WorkBudget& budget_;
  int depth_ = 0;
  int nesting_ = 0;
  long nestedRuns_ = 0;
  bool budgetReported_ = false;
};

}  // namespace bw
