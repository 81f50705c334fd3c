#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace bw {

// The main window's controls that follow its size. Each is named as its widget's objectName.
enum class LayoutControl : int {
  PlayGround,
  Text1,
  BTN_BULK,
  BTN_Flags,
  Label11,
  SSTab1,
  SSTab2,
  InfoTabs,
  t,
  HistT,
  DebugInfo,
  IG,
  CT,
  CMD_About,
  CMD_SaveConnection,
  DBGWindow,
  Mwindow0,
  Mwindow1,
  Mwindow2,
  Mwindow3,
  ToolsTabs,
  Tseek,
  BSeek,
  DList,
  brefresh,
  BFilter,
  HistView,
  kCount,
};

inline constexpr std::size_t kLayoutControlCount = static_cast<std::size_t>(LayoutControl::kCount);

std::string_view LayoutControlName(LayoutControl control);

// A position in twips in the control's container: left, top, width, height.
struct TwipsRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const TwipsRect&) const = default;
};

// Where every following control is.
class WindowLayout {
 public:
  TwipsRect& operator[](LayoutControl c) { return rects_[static_cast<std::size_t>(c)]; }
  const TwipsRect& operator[](LayoutControl c) const { return rects_[static_cast<std::size_t>(c)]; }
  bool operator==(const WindowLayout&) const = default;

 private:
  std::array<TwipsRect, kLayoutControlCount> rects_{};
};

// The window's outer size at the design client area (12030 by 7800) with the frame and title
// bar the design was drawn with (120 and 330 twips). The shell adds the same frame to the
// client area Qt reports, so the right pane ends at the window's right edge and the input
// line sits just above its bottom edge.
inline constexpr int kDesignClientWidth = 12030;
inline constexpr int kDesignClientHeight = 7800;
inline constexpr int kFrameWidth = 120;
inline constexpr int kFrameHeight = 330;
inline constexpr int kDesignOuterWidth = kDesignClientWidth + kFrameWidth;
inline constexpr int kDesignOuterHeight = kDesignClientHeight + kFrameHeight;

// The smallest outer size at which no control covers or cuts off another. Lower than this
// the status tabs, which follow the bottom edge, would climb over the fixed status box (it
// ends at 3015); narrower or lower, the tools tabs would cut off the editors' fixed controls,
// which reach 9255 across and 6615 down (a small margin kept after both).
inline constexpr int kEditorsRight = 9255;
inline constexpr int kEditorsBottom = 6615;
inline constexpr int kEditorsMargin = 60;
inline constexpr int kStatusBoxBottom = 1680 + 1335;
// ToolsTabs is the outer width less 2160 + 54 + 200, and the outer height less 435 + 480 + 480.
inline constexpr int kMinimumOuterWidth = kEditorsRight + kEditorsMargin + 2160 + 54 + 200;
inline constexpr int kMinimumOuterHeight = std::max(kStatusBoxBottom + 5040, kEditorsBottom + kEditorsMargin + 435 + 480 + 480);
inline constexpr int kMinimumClientWidth = kMinimumOuterWidth - kFrameWidth;
inline constexpr int kMinimumClientHeight = kMinimumOuterHeight - kFrameHeight;

// The positions the window opens with, before any resize.
WindowLayout DesignLayout();

// The resize rules: from the window's outer size in twips and where the controls are now, where
// they go. The assignments run in their fixed order, each reading what those before it set; a
// negative width or height, which the toolkit would refuse, is skipped and the control keeps
// what it had, while the rest still run.
WindowLayout ApplyResizeRules(const WindowLayout& current, int outerWidth, int outerHeight);

}  // namespace bw
