#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/trace_fn.h"

namespace bw {

class StatusModelObserver {
 public:
  virtual ~StatusModelObserver() = default;
  // Value slot k or text slot k now holds a different text.
  virtual void OnValueChanged(int k) = 0;
  virtual void OnTextChanged(int k) = 0;
};

// What the server has told about the player character: 57 value slots and 5 text slots,
// each a text exactly as received. Status fields from the receive pipeline fill them;
// the status panel observes them.
class StatusModel {
 public:
  static constexpr int kValueCount = 57;
  static constexpr int kTextCount = 5;

  // `tracing` says whether the trace shows anything now; a field's trace line is built only
  // then, as a server may send a score of fields with every prompt. Without it, always.
  explicit StatusModel(TraceFn trace, std::function<bool()> tracing = nullptr)
      : trace_(std::move(trace)), tracing_(std::move(tracing)) {}

  // One field of a status block, without its ending byte: code, one separator character,
  // index, "," and the value, taken verbatim ("1,8,250" sets value slot 8 to "250").
  void InterpretStatusField(std::string_view field);

  const std::string& Value(int k) const { return values_.at(static_cast<std::size_t>(k)); }
  const std::string& Text(int k) const { return texts_.at(static_cast<std::size_t>(k)); }
  // The value slot's text read as a whole number; text that does not begin with one gives 0.
  std::int32_t Number(int k) const;

  // Assigning the text a slot already holds is no change and tells no one.
  void SetValue(int k, std::string_view text);
  void SetText(int k, std::string_view text);
  // Every value slot, then every text slot, emptied.
  void Clear();

  void AddObserver(StatusModelObserver* observer) { observers_.push_back(observer); }
  void RemoveObserver(StatusModelObserver* observer);

 private:
  std::array<std::string, kValueCount> values_;
  std::array<std::string, kTextCount> texts_;
  std::vector<StatusModelObserver*> observers_;
  TraceFn trace_;
  std::function<bool()> tracing_;
  std::string message_;  // reused for the trace line of each field
};

}  // namespace bw
