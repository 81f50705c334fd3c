/*
 * Computes the rectangles of the main window's controls, in twips, from the window's outer size.
 * DesignLayout supplies the fixed positions and sizes and runs ApplyResizeRules once at the design
 * size; later sizes go through ApplyResizeRules with the layout then in force. Sizes flow from the
 * outer containers to what they hold, so the order of the rules matters.
 */
#include "shell/layout_rules.h"

namespace bw {
namespace {

using C = LayoutControl;

// Indexed by the enumerator's value, so the order must be that of LayoutControl. A missing name
// would still compile and leave an empty one at the end.
constexpr std::array<std::string_view, kLayoutControlCount> kNames{
    "PlayGround", "Text1",     "BTN_BULK", "BTN_Flags", "Label11",  "SSTab1",   "SSTab2",
    "InfoTabs",   "t",         "HistT",    "DebugInfo", "IG",       "CT",       "CMD_About",
    "CMD_SaveConnection",      "DBGWindow", "Mwindow0", "Mwindow1", "Mwindow2", "Mwindow3",
    "ToolsTabs",  "Tseek",     "BSeek",    "DList",     "brefresh", "BFilter",  "HistView",
};

// A negative width is ignored and the old one stays, so in a very small window the result also
// depends on the previous layout.
void SetWidth(TwipsRect& r, int width) {
  if (width >= 0) r.width = width;
}
void SetHeight(TwipsRect& r, int height) {
  if (height >= 0) r.height = height;
}

}  // namespace

std::string_view LayoutControlName(LayoutControl control) { return kNames.at(static_cast<std::size_t>(control)); }

WindowLayout DesignLayout() {
  // Each rectangle is left, top, width, height. Many zeros are placeholders that the rules fill
  // in.
  WindowLayout l;
  // What never moves; everything else the rules put in place from the design size.
  l[C::PlayGround] = {2040, 0, 0, 0};
  l[C::Text1] = {360, 0, 0, 285};
  l[C::BTN_BULK] = {0, 0, 615, 255};
  l[C::BTN_Flags] = {0, 0, 615, 255};
  l[C::Label11] = {0, 0, 735, 375};
  l[C::SSTab1] = {0, 120, 0, 0};
  l[C::SSTab2] = {0, 360, 0, 0};
  l[C::InfoTabs] = {0, 0, 2025, 4575};
  l[C::t] = {50, 360, 0, 0};
  l[C::HistT] = {50, 360, 0, 0};
  l[C::DebugInfo] = {120, 0, 1455, 375};
  l[C::IG] = {1560, 0, 1335, 375};
  l[C::CT] = {2880, 0, 1335, 375};
  l[C::CMD_SaveConnection] = {4200, 0, 1575, 375};
  l[C::CMD_About] = {5760, 0, 1575, 375};
  l[C::DBGWindow] = {120, 360, 0, 0};
  for (C w : {C::Mwindow0, C::Mwindow1, C::Mwindow2, C::Mwindow3}) l[w] = {120, 360, 0, 0};
  l[C::ToolsTabs] = {120, 360, 0, 0};
  l[C::Tseek] = {120, 0, 0, 375};
  l[C::BSeek] = {0, 0, 1215, 375};
  l[C::DList] = {0, 600, 1455, 0};
  l[C::brefresh] = {0, 0, 1455, 375};
  l[C::BFilter] = {0, 0, 1455, 375};
  l[C::HistView] = {120, 360, 0, 0};
  return ApplyResizeRules(l, kDesignOuterWidth, kDesignOuterHeight);
}

// At W = 10000, PlayGround becomes 7840 wide, SSTab1 7786, SSTab2 7711 and t 7611. Each step reads
// the size set just before it; moved ahead of its container, a rule would use the previous
// layout's size.
WindowLayout ApplyResizeRules(const WindowLayout& current, int W, int H) {
  WindowLayout l = current;
  TwipsRect& play = l[C::PlayGround];
  SetWidth(play, W - 2160);
  SetHeight(play, H - 435);
  l[C::Text1].top = H - 800;
  l[C::BTN_BULK].top = l[C::Text1].top + 50;
  l[C::BTN_Flags].top = l[C::Text1].top + 50;
  l[C::Label11].top = l[C::Text1].top;
  TwipsRect& tab1 = l[C::SSTab1];
  SetHeight(tab1, play.height - 480);
  SetWidth(tab1, play.width - 54);
  TwipsRect& tab2 = l[C::SSTab2];
  SetHeight(tab2, tab1.height - 480);
  SetWidth(tab2, tab1.width - 75);
  l[C::InfoTabs].top = H - 5040;
  SetWidth(l[C::Text1], play.width - 2040);
  l[C::BTN_BULK].left = play.width - 1575;
  l[C::BTN_Flags].left = play.width - 735;
  l[C::Label11].left = play.width - 1215;
  TwipsRect& main = l[C::t];
  SetHeight(main, tab2.height - 480);
  SetWidth(main, tab2.width - 100);
  // HistT also shares t's left and top from DesignLayout, so the two cover the same area.
  SetWidth(l[C::HistT], main.width);
  SetHeight(l[C::HistT], main.height);
  l[C::DebugInfo].top = tab1.height - 600;
  // One row: the lefts are fixed in DesignLayout and only the top follows the window.
  for (C c : {C::IG, C::CT, C::CMD_About, C::CMD_SaveConnection}) l[c].top = l[C::DebugInfo].top;
  SetHeight(l[C::DBGWindow], tab1.height - 960);
  SetWidth(l[C::DBGWindow], tab1.width - 200);
  for (C w : {C::Mwindow0, C::Mwindow1, C::Mwindow2, C::Mwindow3}) {
    SetWidth(l[w], tab1.width - 200);
    SetHeight(l[w], tab1.height - 480);
  }
  TwipsRect& tools = l[C::ToolsTabs];
  SetHeight(tools, tab1.height - 480);
  SetWidth(tools, tab1.width - 200);
  // For tools.width = 7586, Tseek ends at 4586, BSeek spans 4691 to 5906 and the DList column
  // starts at 6011.
  TwipsRect& seek = l[C::Tseek];
  seek.top = tools.height - 495;
  SetWidth(seek, tools.width - 3120);
  l[C::BSeek].top = seek.top;
  l[C::BSeek].left = tools.width - 2895;
  TwipsRect& dates = l[C::DList];
  dates.left = tools.width - 1575;
  SetHeight(dates, tools.height - 1635);
  l[C::brefresh].top = seek.top;
  l[C::brefresh].left = dates.left;
  l[C::BFilter].left = dates.left;
  l[C::BFilter].top = tools.height - 855;
  // With its left of 120, HistView ends at tools.width - 1680, level with BSeek's right edge.
  SetWidth(l[C::HistView], tools.width - 1800);
  SetHeight(l[C::HistView], tools.height - 960);
  return l;
}

}  // namespace bw
