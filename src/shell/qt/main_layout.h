#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

#include "shell/layout_rules.h"

namespace bw {

// Applies the resize rules to the main window's widgets: from the client area Qt reports, the
// outer size the rules expect (the design's frame added), then each following control's
// rectangle in pixels. Controls on a tab page are placed relative to the page, which starts
// below its tab set's row of tabs.
class MainLayout {
 public:
  explicit MainLayout(QWidget* form) : form_(form) {}

  // One relayout: called on every resize of the window.
  void Apply(QSize clientSize);
  const WindowLayout& current() const { return layout_; }

 private:
  QWidget* Widget(LayoutControl control);

  QWidget* form_;
  WindowLayout layout_ = DesignLayout();
  std::array<QPointer<QWidget>, kLayoutControlCount> widgets_{};
  std::array<bool, kLayoutControlCount> looked_{};
};

}  // namespace bw
