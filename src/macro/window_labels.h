#pragma once

#include <array>
#include <string>
#include <vector>

namespace bw {

class WindowLabelsObserver {
 public:
  virtual ~WindowLabelsObserver() = default;
  virtual void OnWindowLabelChanged(int k) = 0;
};

// The captions of the four custom windows' tabs; custom window k (1..4) is window k + 1.
class WindowLabels {
 public:
  WindowLabels() { Reset(); }
  const std::string& Label(int k) const { return labels_.at(static_cast<std::size_t>(k - 1)); }
  void SetLabel(int k, std::string label);
  // "Custom 1" .. "Custom 4".
  void Reset();
  void AddObserver(WindowLabelsObserver* observer) { observers_.push_back(observer); }

 private:
  std::array<std::string, 4> labels_;
  std::vector<WindowLabelsObserver*> observers_;
};

}  // namespace bw
