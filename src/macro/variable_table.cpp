#include "macro/variable_table.h"

#include "core/number_format.h"
#include "core/text.h"

namespace bw {

std::int32_t VariableTable::FindVariable(std::string_view name) const {
  for (std::size_t i = 0; i < variables_.size(); ++i) {
    if (variables_[i].name == name) return static_cast<std::int32_t>(i + 1);
  }
  return variableCount() + 1;
}

void VariableTable::SetVariable(std::string_view name, std::string_view value) {
  const double started = seconds_();
  const std::int32_t i = FindVariable(name);
  if (i > variableCount()) variables_.push_back({});
  auto& entry = variables_[static_cast<std::size_t>(i - 1)];
  entry.name.assign(name);
  entry.value.assign(value);
  trace_("Setting value of " + std::to_string(i) + " " + entry.name + " to " + entry.value + "  operation took " +
         FormatGeneral(seconds_() - started) + " seconds.");
}

std::string VariableTable::Substitute(std::string_view text) const {
  std::string out(text);
  // Fast exit: most lines hold no reference at all.
  if (variables_.empty() || out.find('%') == std::string::npos) return out;
  for (const auto& entry : variables_) out = Replace(out, "%" + entry.name, entry.value);
  return out;
}

}  // namespace bw
