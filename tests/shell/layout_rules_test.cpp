#include "shell/layout_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace bw {
namespace {

using C = LayoutControl;

// Every control whose rectangle differs between two layouts, with the differences.
std::map<std::string, TwipsRect> Changes(const WindowLayout& before, const WindowLayout& after) {
  std::map<std::string, TwipsRect> changes;
  for (std::size_t i = 0; i < kLayoutControlCount; ++i) {
    const auto c = static_cast<C>(i);
    const TwipsRect& b = before[c];
    const TwipsRect& a = after[c];
    if (a == b) continue;
    changes[std::string(LayoutControlName(c))] = {a.left - b.left, a.top - b.top, a.width - b.width, a.height - b.height};
  }
  return changes;
}

TEST(LayoutRulesTest, DesignSizeGivesTheDesignPanes) {
  const WindowLayout l = ApplyResizeRules(DesignLayout(), 12150, 8130);
  EXPECT_EQ(l, DesignLayout());
  EXPECT_EQ(l[C::PlayGround], (TwipsRect{2040, 0, 9990, 7695}));
  EXPECT_EQ(l[C::SSTab1], (TwipsRect{0, 120, 9936, 7215}));
  EXPECT_EQ(l[C::Text1], (TwipsRect{360, 7330, 7950, 285}));
  EXPECT_EQ(l[C::InfoTabs].top, 3090);
  EXPECT_EQ(l[C::t], (TwipsRect{50, 360, 9761, 6255}));
  EXPECT_EQ(l[C::BTN_BULK], (TwipsRect{8415, 7380, 615, 255}));
  EXPECT_EQ(l[C::Label11], (TwipsRect{8775, 7330, 735, 375}));
}

// One step bigger moves and stretches exactly what follows that edge, and nothing else.
TEST(LayoutRulesTest, GrowingMovesAndStretchesExactlyTheFollowers) {
  const WindowLayout design = DesignLayout();
  const TwipsRect wider{0, 0, 1000, 0}, right{1000, 0, 0, 0};
  const std::map<std::string, TwipsRect> widened{
      {"PlayGround", wider}, {"SSTab1", wider},   {"SSTab2", wider},    {"Text1", wider},     {"t", wider},
      {"HistT", wider},      {"DBGWindow", wider}, {"Mwindow0", wider}, {"Mwindow1", wider}, {"Mwindow2", wider},
      {"Mwindow3", wider},   {"ToolsTabs", wider}, {"HistView", wider}, {"Tseek", wider},     {"BTN_BULK", right},
      {"BTN_Flags", right},  {"Label11", right},   {"DList", right},    {"BSeek", right},     {"BFilter", right},
      {"brefresh", right},
  };
  EXPECT_EQ(Changes(design, ApplyResizeRules(design, 13150, 8130)), widened);

  const TwipsRect taller{0, 0, 0, 1000}, down{0, 1000, 0, 0};
  const std::map<std::string, TwipsRect> lengthened{
      {"PlayGround", taller}, {"SSTab1", taller},   {"SSTab2", taller},   {"t", taller},        {"HistT", taller},
      {"DBGWindow", taller},  {"Mwindow0", taller}, {"Mwindow1", taller}, {"Mwindow2", taller}, {"Mwindow3", taller},
      {"ToolsTabs", taller},  {"HistView", taller}, {"DList", taller},    {"Text1", down},      {"BTN_BULK", down},
      {"BTN_Flags", down},    {"Label11", down},    {"InfoTabs", down},   {"DebugInfo", down},  {"IG", down},
      {"CT", down},           {"CMD_About", down},  {"CMD_SaveConnection", down},               {"Tseek", down},
      {"BSeek", down},        {"BFilter", down},    {"brefresh", down},
  };
  EXPECT_EQ(Changes(design, ApplyResizeRules(design, 12150, 9130)), lengthened);
}

// A window too small for the rules: the sizes that would go negative are skipped and keep what
// they had, the rest still run; restoring the size brings the design back.
TEST(LayoutRulesTest, TinyWindowSkipsNegativeSizesAndRestores) {
  const WindowLayout design = DesignLayout();
  const WindowLayout tiny = ApplyResizeRules(design, 1500, 600);
  for (std::size_t i = 0; i < kLayoutControlCount; ++i) {
    const auto c = static_cast<C>(i);
    EXPECT_GE(tiny[c].width, 0) << LayoutControlName(c);
    EXPECT_GE(tiny[c].height, 0) << LayoutControlName(c);
  }
  EXPECT_EQ(tiny[C::PlayGround].width, design[C::PlayGround].width);  // 1500 - 2160 refused
  EXPECT_EQ(tiny[C::PlayGround].height, 165);                         // 600 - 435 taken
  EXPECT_EQ(tiny[C::SSTab1].height, design[C::SSTab1].height);        // 165 - 480 refused
  EXPECT_EQ(tiny[C::Text1].top, -200);                                // positions may go negative
  EXPECT_EQ(tiny[C::InfoTabs].top, -4440);
  // A width read from a control whose own assignment was skipped is its kept value.
  EXPECT_EQ(tiny[C::Text1].width, design[C::PlayGround].width - 2040);
  EXPECT_EQ(ApplyResizeRules(tiny, 12150, 8130), design);
}

// At the smallest size the window takes, the status tabs stay below the status box, the input
// row keeps its order, and the tools tabs still hold the editors' fixed controls.
TEST(LayoutRulesTest, AtTheMinimumSizeNothingOverlaps) {
  const WindowLayout l = ApplyResizeRules(DesignLayout(), kMinimumOuterWidth, kMinimumOuterHeight);
  EXPECT_GE(l[C::InfoTabs].top, 1680 + 1335);  // the status box's bottom
  EXPECT_LE(l[C::InfoTabs].top + l[C::InfoTabs].height, kMinimumClientHeight);
  EXPECT_LT(l[C::Text1].left + l[C::Text1].width, l[C::BTN_BULK].left);
  EXPECT_LT(l[C::BTN_BULK].left + l[C::BTN_BULK].width, l[C::BTN_Flags].left);
  EXPECT_GE(l[C::ToolsTabs].width, 9255);
  EXPECT_GE(l[C::ToolsTabs].height, 6615);
  EXPECT_LT(l[C::HistView].left + l[C::HistView].width, l[C::DList].left);
  EXPECT_LT(l[C::Tseek].left + l[C::Tseek].width, l[C::BSeek].left);
  EXPECT_LT(l[C::CMD_About].left + l[C::CMD_About].width, l[C::SSTab1].width);
}

}  // namespace
}  // namespace bw
