#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/trace_fn.h"
#include "core/work_budget.h"
#include "macro/command_text.h"

namespace bw {

// Named text values, numbered from 1 in order of creation, substituted into command lines
// wherever "%" is followed by a name.
class VariableTable {
 public:
  using SecondsFn = std::function<double()>;

  // With a budget, every scan of a text for one name is charged to it by the text's size; once
  // it is spent, substitution stops where it is.
  VariableTable(TraceFn trace, SecondsFn secondsSinceMidnight, WorkBudget* budget = nullptr)
      : trace_(std::move(trace)), seconds_(std::move(secondsSinceMidnight)), budget_(budget) {}

  struct Variable {
    std::string name;
    std::string value;
  };

  std::int32_t variableCount() const { return static_cast<std::int32_t>(variables_.size()); }
  const std::vector<Variable>& variables() const { return variables_; }

  // A value that refers to its own variable can double at every assignment; values and
  // substituted texts stop at this size, with a trace line.
  static constexpr std::size_t kMaxText = 1 << 20;

  // Number of the first entry with exactly this name, or variableCount() + 1.
  std::int32_t FindVariable(std::string_view name) const;
  // Creates or updates the variable and reports it in the trace; a value past kMaxText is
  // refused and the variable keeps what it had.
  void SetVariable(std::string_view name, std::string_view value);
  // Every "%" + name replaced by its value, entry by entry in order of creation. A
  // replacement that would take the text past kMaxText is not made, nor any after it. The
  // variable with the empty name is stored like any other but never substituted: its
  // reference would be every "%" sign of every line.
  std::string Substitute(std::string_view text) const;
  // The same; a value put in for a reference whose "%" came from received text counts as
  // received text too.
  CommandText Substitute(const CommandText& text) const;
  void Clear() { variables_.clear(); }

 private:
  TraceFn trace_;
  SecondsFn seconds_;
  WorkBudget* budget_;
  std::vector<Variable> variables_;
};

}  // namespace bw
