/*
 * Stores named values in a vector and replaces their "%" references in command text. SetVariable
 * updates the entry a lookup finds or appends a new one. Substitution takes one variable at a
 * time: it counts the references, checks the resulting size, then builds a new text for the next
 * variable to work on. If the budget or the size limit stops it, replacements already made stay.
 */
#include "macro/variable_table.h"

#include <cstring>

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
  // A missing name yields count + 1, which is the appended entry's number: with two entries, i is
  // 3 and the new index is 2.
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

namespace {

// Every position where "%" + name starts in `text`, left to right, not overlapping. The bytes
// compared are charged to the budget as the scan goes (a long name that nearly matches at
// every "%" costs its length each time); false when the budget ran out before the end.
template <typename OnHit>
bool ForEachReference(const std::string& text, const std::string& name, WorkBudget* budget, OnHit onHit) {
  constexpr std::uint64_t kChargeEvery = 1 << 16;
  const char* const begin = text.data();
  const std::size_t size = text.size();
  const std::size_t length = name.size() + 1;
  std::uint64_t compared = 0;
  std::size_t pos = 0;
  while (pos + length <= size) {
    // Searches only positions with room for the whole reference, so reads past the "%" stay inside
    // the text.
    const void* found = std::memchr(begin + pos, '%', size - length + 1 - pos);
    if (found == nullptr) break;
    pos = static_cast<std::size_t>(static_cast<const char*>(found) - begin);
    if (begin[pos + 1] == name[0]) {
      compared += name.size();
      if (compared >= kChargeEvery) {
        if (budget != nullptr && !budget->Charge(compared)) return false;
        compared = 0;
      }
      if (std::memcmp(begin + pos + 1, name.data(), name.size()) == 0) {
        onHit(pos);
        pos += length;
        continue;
      }
    }
    ++pos;
  }
  // Charges the remainder below kChargeEvery; if that is refused, even a scan that reached the end
  // reports false.
  return budget == nullptr || budget->Charge(compared);
}

}  // namespace

CommandText VariableTable::Substitute(const CommandText& text) const {
  // Fast exit: most lines hold no reference at all.
  if (variables_.empty() || text.text.find('%') == std::string::npos) return text;
  CommandText out = text;
  // Creation order matters: with hp created before hpmax, "%hpmax" becomes hp's value followed by
  // "max". An inserted value is scanned for later variables, not for its own again.
  for (const auto& entry : variables_) {
    if (entry.name.empty()) continue;
    if (budget_ != nullptr && !budget_->Charge(out.size())) break;
    std::size_t count = 0;
    bool inData = false;
    const bool scanned = ForEachReference(out.text, entry.name, budget_, [&](std::size_t pos) {
      ++count;
      inData = inData || out.IsData(pos);
    });
    if (!scanned) break;
    if (count == 0) continue;
    const std::size_t referenceSize = entry.name.size() + 1;
    // Subtracting first cannot underflow, since counted hits never overlap. "say %hp" with value
    // 1200 gives 7 - 3 + 4 = 8.
    const std::size_t grown = out.size() - count * referenceSize + count * entry.value.size();
    if (grown > kMaxText) {
      trace_("Substitution stopped at %" + entry.name + ": the text would grow past " + std::to_string(kMaxText) + " bytes");
      break;
    }
    CommandText replaced;
    replaced.text.reserve(grown);
    std::size_t pos = 0;
    // This pass must visit exactly the hits counted above, so it takes no budget that could end it
    // early.
    ForEachReference(out.text, entry.name, nullptr, [&](std::size_t hit) {
      replaced.Append(out, pos, hit - pos);
      if (inData && out.IsData(hit)) replaced.AppendData(entry.value);
      else replaced.AppendOwn(entry.value);
      pos = hit + referenceSize;
    });
    replaced.Append(out, pos);
    out = std::move(replaced);
    if (out.text.find('%') == std::string::npos) break;  // nothing left to replace
  }
  return out;
}

}  // namespace bw
