#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/trace_fn.h"
#include "macro/variable_table.h"

namespace bw {

// What command lines act on besides variables: the send path and the statements.
class CommandHost {
 public:
  virtual ~CommandHost() = default;
  virtual void S_SendData(std::string& text) = 0;
  virtual void RunStatement(std::string line) = 0;
};

// Runs command texts line by line: "@name words" runs a macro file, "#..." a statement, any
// other line goes to the server with variables substituted and a line end added.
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

  CommandRunner(CommandHost& host, VariableTable& variables, std::filesystem::path macrosDir, TraceFn trace)
      : host_(host), variables_(variables), macrosDir_(std::move(macrosDir)), trace_(std::move(trace)) {}

  void RunCommandLines(std::string_view text);
  void SendCommandLine(std::string_view line);
  // The caller's line is changed: variables substituted, then cut down to the arguments.
  void RunMacro(std::string& line);

  // An override folder under "macros" whose files win over the plain ones; "" for none.
  std::string macroOverrideDir;

 private:
  std::filesystem::path ChooseMacroFile(const std::string& name) const;
  std::string ReadMacroBody(const std::filesystem::path& file) const;

  CommandHost& host_;
  VariableTable& variables_;
  std::filesystem::path macrosDir_;
  TraceFn trace_;
  int depth_ = 0;
  int nesting_ = 0;
  long nestedRuns_ = 0;
  bool budgetReported_ = false;
};

}  // namespace bw
