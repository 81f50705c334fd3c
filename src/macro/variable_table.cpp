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
  if (value.size() > kMaxText) {
    trace_("Value of " + std::string(name) + " not set: longer than " + std::to_string(kMaxText) + " bytes");
    return;
  }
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
  return Substitute(CommandText(std::string(text))).text;
}

CommandText VariableTable::Substitute(const CommandText& text) const {
  // Fast exit: most lines hold no reference at all.
  if (variables_.empty() || text.text.find('%') == std::string::npos) return text;
  CommandText out = text;
  for (const auto& entry : variables_) {
    if (entry.name.empty()) continue;
    const std::string reference = "%" + entry.name;
    std::size_t count = 0;
    bool inData = false;
    for (auto pos = out.text.find(reference); pos != std::string::npos;
         pos = out.text.find(reference, pos + reference.size())) {
      ++count;
      inData = inData || out.IsData(pos);
    }
    if (count == 0) continue;
    const std::size_t grown = out.size() - count * reference.size() + count * entry.value.size();
    if (grown > kMaxText) {
      trace_("Substitution stopped at %" + entry.name + ": the text would grow past " + std::to_string(kMaxText) + " bytes");
      break;
    }
    if (!inData) {
      out = ReplaceCommand(out, reference, CommandText(entry.value));
      continue;
    }
    CommandText replaced;
    std::size_t pos = 0;
    for (auto hit = out.text.find(reference); hit != std::string::npos; hit = out.text.find(reference, pos)) {
      replaced.Append(out, pos, hit - pos);
      if (out.IsData(hit)) replaced.AppendData(entry.value);
      else replaced.AppendOwn(entry.value);
      pos = hit + reference.size();
    }
    replaced.Append(out, pos);
    out = std::move(replaced);
  }
  return out;
}

}  // namespace bw
