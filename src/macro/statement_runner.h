#pragma once

#include <string>

#include "core/trace_fn.h"
#include "macro/variable_table.h"

namespace bw {

// Takes the first word off the line (up to the first space, or an earlier CR LF) and
// returns it upper-cased; the line keeps what follows that space.
std::string NextWord(std::string& line);

// Runs "#" statement lines: upper-cased, trimmed, variables substituted, then the keyword
// decides.
class StatementRunner {
 public:
  StatementRunner(VariableTable& variables, TraceFn trace) : variables_(variables), trace_(std::move(trace)) {}

  void RunStatement(std::string line);

 private:
  VariableTable& variables_;
  TraceFn trace_;
};

}  // namespace bw
