/*
 * Stores tab captions and tells observers the number of each one set, after storing it, so reading
 * it back gives the new text.
 */
#include "macro/window_labels.h"

namespace bw {

void WindowLabels::SetLabel(int k, std::string label) {
  labels_.at(static_cast<std::size_t>(k - 1)) = std::move(label);
  for (auto* observer : observers_) observer->OnWindowLabelChanged(k);
}

void WindowLabels::Reset() {
  for (int k = 1; k <= 4; ++k) {
    labels_[static_cast<std::size_t>(k - 1)] = "Custom " + std::to_string(k);
    for (auto* observer : observers_) observer->OnWindowLabelChanged(k);
  }
}

}  // namespace bw
