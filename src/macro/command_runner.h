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
};

}  // namespace bw
