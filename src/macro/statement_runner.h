#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/trace_fn.h"
#include "core/work_budget.h"
#include "macro/command_text.h"
#include "macro/flag_table.h"
#include "macro/variable_table.h"
#include "macro/window_labels.h"

namespace bw {

// Takes the first word off the line (up to the first space, or an earlier CR LF) and
// returns it upper-cased; the line keeps what follows that space.
std::string NextWord(std::string& line, bool utf8 = false);

// What statements act on outside the language's own stores.
class StatementHost {
 public:
  virtual ~StatementHost() = default;
  virtual void WriteWindow(std::string_view text, int w) = 0;
  virtual void ProcessIncoming(std::string block) = 0;
  // `fromReceivedText`: the text holds bytes a server sent, so it is only ever sent.
  virtual void QueueData(const std::string& text, bool fromReceivedText) = 0;
  virtual void RunCommandLines(const CommandText& text) = 0;
  virtual void ShowMessageBox(const std::string& text) = 0;
  virtual void HideMainWindow() = 0;
  virtual void SetMainInk(bool on) = 0;
  virtual void SetMacroOverrideDir(const std::string& dir) = 0;
  // Told to the player as well as traced: a keyword that is no statement, and #HELP's list.
  virtual void UnknownStatement(const std::string& keyword) { (void)keyword; }
  virtual void ShowHelp(std::span<const std::string_view> lines) { (void)lines; }
};

// Runs "#" statement lines: upper-cased, trimmed, variables substituted, then the keyword
// picks the statement from the table.
class StatementRunner {
 public:
  // Injected text whose triggers inject again stops here, with a trace line.
  static constexpr int kMaxInjectDepth = 64;

  StatementRunner(StatementHost& host, FlagTable& flags, VariableTable& variables, WindowLabels& labels,
                  TraceFn trace, WorkBudget* budget = nullptr)
      : host_(host), flags_(flags), variables_(variables), labels_(labels), trace_(std::move(trace)), budget_(budget) {}

  void RunStatement(std::string line) { RunStatement(CommandText(std::move(line))); }
  // Bytes of the line that came from received text keep that mark in a conditional's rest
  // and in queued text.
  void RunStatement(const CommandText& line);

  // The character that starts a macro call, which a conditional's rest may begin with.
  char macroPrefix = '@';
  // The connected site speaks UTF-8: statements upper-case ASCII letters only.
  bool utf8Text = false;

 private:
  struct Statement;
  static const Statement kStatements[];
  std::string Word(std::string& line) const;

  // Each takes the line's arguments (everything after the keyword).
  void Ink(std::string& args);
  void SetFlag(std::string& args);
  void LabelFlag(std::string& args);
  void SwitchFlag(std::string& args);
  void ClearFlags(std::string& args);
  void LabelWindow(std::string& args);
  void UnlabelWindow(std::string& args);
  void SetVal(std::string& args);
  void UnsetVal(std::string& args);
  void MsgBox(std::string& args);
  void Echo(std::string& args);
  void Inject(std::string& args);
  void Queue(std::string& args);
  void Nop(std::string& args);
  void Boss(std::string& args);
  void IfGt(std::string& args);
  void IfLt(std::string& args);
  void IfGte(std::string& args);
  void IfLte(std::string& args);
  void IfEq(std::string& args);
  void IfDif(std::string& args);
  void IfNull(std::string& args);
  void IfNotNull(std::string& args);
  void Math(std::string& args);
  void Override(std::string& args);
  void Help(std::string& args);

  // The flag a number word names, or -1 after tracing that it is out of range.
  int FlagNumber(const std::string& word);
  template <typename Compare>
  void IfNumbers(std::string& args, Compare compare);
  // The marked text of `args`, which is always what is left of the prepared line.
  CommandText Tail(const std::string& args) const;

  StatementHost& host_;
  FlagTable& flags_;
  VariableTable& variables_;
  WindowLabels& labels_;
  TraceFn trace_;
  WorkBudget* budget_;
  const CommandText* prepared_ = nullptr;  // the line being run
  int injectDepth_ = 0;
};

}  // namespace bw
