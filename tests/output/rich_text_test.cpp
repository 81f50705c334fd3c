#include "output/rich_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw {
namespace {

constexpr TextStyle kRed{MakeRgb(255, 0, 0), false};
constexpr TextStyle kBoldBlue{MakeRgb(0, 0, 255), true};

// Writes down every notification as one readable line.
class Recorder : public RichTextObserver {
 public:
  void OnAppended(std::string_view text, TextStyle) override { events.push_back("append " + std::string(text)); }
  void OnFrontCut(std::string_view removed) override { events.push_back("cut " + std::string(removed)); }
  void OnCleared() override { events.push_back("clear"); }
  void OnRestyled(TextStyle) override { events.push_back("restyle"); }
  std::vector<std::string> events;
};

TEST(RichText, KeepsStylePerCharacterAcrossAppendsAndCuts) {
  RichText text;
  text.Append("ab", kRed);
  text.Append("cd", kRed);  // same style: one run
  text.Append("\r\nef", kBoldBlue);
  EXPECT_EQ(text.Text(), "abcd\r\nef");
  EXPECT_EQ(text.Length(), 8u);
  EXPECT_EQ(text.RunCount(), 2u);
  EXPECT_EQ(text.StyleAt(3), kRed);
  EXPECT_EQ(text.StyleAt(4), kBoldBlue);

  text.DeleteFront(5);  // inside the blue run
  EXPECT_EQ(text.Text(), "\nef");
  EXPECT_EQ(text.RunCount(), 1u);
  EXPECT_EQ(text.StyleAt(0), kBoldBlue);
  EXPECT_EQ(text.StyleAt(2), kBoldBlue);

  text.DeleteFront(100);
  EXPECT_EQ(text.Length(), 0u);
  EXPECT_EQ(text.RunCount(), 0u);
}

TEST(RichText, CutAtARunBoundaryDropsTheWholeRun) {
  RichText text;
  text.Append("ab", kRed);
  text.Append("cd", kBoldBlue);
  text.Append("ef", kRed);
  text.DeleteFront(2);
  EXPECT_EQ(text.RunCount(), 2u);
  EXPECT_EQ(text.StyleAt(0), kBoldBlue);
  EXPECT_EQ(text.StyleAt(2), kRed);
}

TEST(RichText, TellsObserversWhatChanged) {
  RichText text;
  Recorder recorder;
  text.AddObserver(&recorder);
  text.Append("abc", kRed);
  text.Append("", kRed);  // nothing to tell
  text.DeleteFront(1);
  text.SetWholeStyle(kRed);  // already one style: nothing to tell
  text.Append("d", kBoldBlue);
  text.SetWholeStyle(kRed);
  text.Clear();
  text.RemoveObserver(&recorder);
  text.Append("x", kRed);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"append abc", "cut a", "append d", "restyle", "clear"}));
}

}  // namespace
}  // namespace bw
