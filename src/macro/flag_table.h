#pragma once

#include <array>
#include <string>
#include <vector>

namespace bw {

class FlagTableObserver {
 public:
  virtual ~FlagTableObserver() = default;
  // Flag n's value or label changed.
  virtual void OnFlagChanged(int n) = 0;
};

// The 84 flags that gate triggers: each a value 0 or 1 and a label. Statements, triggers and
// the flags dialog all read and write this one table.
class FlagTable {
 public:
  static constexpr int kLowest = 0;
  static constexpr int kHighest = 83;
  static constexpr int kCount = kHighest - kLowest + 1;

  FlagTable() { Reset(); }

  static bool InRange(int n) { return n >= kLowest && n <= kHighest; }
  int Value(int n) const { return values_.at(static_cast<std::size_t>(n)); }
  const std::string& Label(int n) const { return labels_.at(static_cast<std::size_t>(n)); }
  void SetValue(int n, int value);
  void SetLabel(int n, std::string label);
  // Every value 0, every label its own number.
  void Reset();

  void AddObserver(FlagTableObserver* observer) { observers_.push_back(observer); }
  void RemoveObserver(FlagTableObserver* observer) { std::erase(observers_, observer); }

 private:
  void Notify(int n);
  std::array<int, kCount> values_{};
  std::array<std::string, kCount> labels_;
  std::vector<FlagTableObserver*> observers_;
};

}  // namespace bw
