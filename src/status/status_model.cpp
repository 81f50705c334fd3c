#include "status/status_model.h"

#include <algorithm>

#include "core/numeric_value.h"

namespace bw {
namespace {

// The whole number a field's code or index stands for. Servers send plain digits followed by
// the separator; those are read here directly, and anything else (sign, blank, fraction,
// exponent, overlong) takes the general rule.
std::int32_t FieldNumber(std::string_view text) {
  std::int32_t value = 0;
  std::size_t i = 0;
  for (; i < text.size() && i < 9 && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
  if (i > 0) {
    const char next = i < text.size() ? text[i] : ',';
    const bool ends = !(next >= '0' && next <= '9') && next != '.' && next != 'e' && next != 'E' && next != ' ' &&
                      next != '\t' && next != '\n';
    if (ends) return value;
  }
  return ToInt32(NumericValue(text));
}

}  // namespace

std::int32_t StatusModel::Number(int k) const { return ToInt32(NumericValue(Value(k))); }

void StatusModel::InterpretStatusField(std::string_view field) {
  if (!tracing_ || tracing_()) {
    message_.assign("Interpreting ");
    message_.append(field);
    trace_(message_);
  }

  const std::int32_t code = FieldNumber(field);
  if (code != 1 && code != 2) {
    trace_("Which i know nothing ...");
    return;
  }
  // The code is one character and its separator another, whatever they are.
  const std::string_view rest = field.substr(std::min<std::size_t>(2, field.size()));
  const std::int32_t index = FieldNumber(rest);
  // A plain loop: the remainder is a few bytes, too short to gain from a library search.
  std::size_t comma = 0;
  while (comma < rest.size() && rest[comma] != ',') ++comma;
  const std::string_view value = comma == rest.size() ? rest : rest.substr(comma + 1);
  // An index that names no slot of its set is ignored without a word.
  if (code == 1) {
    if (index >= 0 && index < kValueCount) SetValue(index, value);
  } else {
    if (index >= 0 && index < kTextCount) SetText(index, value);
  }
}

void StatusModel::SetValue(int k, std::string_view text) {
  std::string& slot = values_.at(static_cast<std::size_t>(k));
  if (slot == text) return;
  slot.assign(text);
  for (StatusModelObserver* observer : observers_) observer->OnValueChanged(k);
}

void StatusModel::SetText(int k, std::string_view text) {
  std::string& slot = texts_.at(static_cast<std::size_t>(k));
  if (slot == text) return;
  slot.assign(text);
  for (StatusModelObserver* observer : observers_) observer->OnTextChanged(k);
}

void StatusModel::Clear() {
  for (int k = 0; k < kValueCount; ++k) SetValue(k, {});
  for (int k = 0; k < kTextCount; ++k) SetText(k, {});
}

void StatusModel::RemoveObserver(StatusModelObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

}  // namespace bw
