/*
 * Exercises a text store that keeps styles as runs and reports its changes to observers. Text is
 * appended, cut from the front or restyled, and the tests then check the characters, the number of
 * runs and the style at single positions. A recorder turns notifications into strings, so their
 * order and the absence of needless ones can be compared in one go.
 */
#include "output/rich_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/charset.h"

namespace bw {
namespace {

constexpr TextStyle kRed{MakeRgb(255, 0, 0), false};
constexpr TextStyle kBoldBlue{MakeRgb(0, 0, 255), true};

// Writes down every notification as one readable line.
class Recorder : public RichTextObserver {
 public:
  // The style is left out of the record, so these events prove which text changed but not how it
  // looked.
  void OnAppended(std::u32string_view text, TextStyle) override { events.push_back("append " + EncodeCp1252(text)); }
  void OnFrontCut(std::u32string_view removed) override { events.push_back("cut " + EncodeCp1252(removed)); }
  void OnCleared() override { events.push_back("clear"); }
  void OnRestyled(TextStyle) override { events.push_back("restyle"); }
  std::vector<std::string> events;
};

TEST(RichText, KeepsStylePerCharacterAcrossAppendsAndCuts) {
  RichText text;
  text.Append(U"ab", kRed);
  text.Append(U"cd", kRed);  // same style: one run
  text.Append(U"\r\nef", kBoldBlue);
  EXPECT_EQ(text.Text(), U"abcd\r\nef");
  EXPECT_EQ(text.Length(), 8u);
  EXPECT_EQ(text.RunCount(), 2u);
  EXPECT_EQ(text.StyleAt(3), kRed);
  EXPECT_EQ(text.StyleAt(4), kBoldBlue);

  text.DeleteFront(5);  // inside the blue run
  EXPECT_EQ(text.Text(), U"\nef");
  EXPECT_EQ(text.RunCount(), 1u);
  EXPECT_EQ(text.StyleAt(0), kBoldBlue);
  EXPECT_EQ(text.StyleAt(2), kBoldBlue);

  // Asking for more than the 3 characters left empties the text and its runs instead of failing.
  text.DeleteFront(100);
  EXPECT_EQ(text.Length(), 0u);
  EXPECT_EQ(text.RunCount(), 0u);
}

TEST(RichText, CutAtARunBoundaryDropsTheWholeRun) {
  RichText text;
  text.Append(U"ab", kRed);
  text.Append(U"cd", kBoldBlue);
  text.Append(U"ef", kRed);
  // The cut takes exactly the first run; an empty run left behind would make the count 3 and shift
  // the style lookups below.
  text.DeleteFront(2);
  EXPECT_EQ(text.RunCount(), 2u);
  EXPECT_EQ(text.StyleAt(0), kBoldBlue);
  EXPECT_EQ(text.StyleAt(2), kRed);
}

TEST(RichText, TellsObserversWhatChanged) {
  RichText text;
  Recorder recorder;
  text.AddObserver(&recorder);
  text.Append(U"abc", kRed);
  text.Append(U"", kRed);  // nothing to tell
  text.DeleteFront(1);
  text.SetWholeStyle(kRed);  // already one style: nothing to tell
  text.Append(U"d", kBoldBlue);
  text.SetWholeStyle(kRed);
  text.Clear();
  // The recorder is detached before the last append, which is why "x" is missing from the expected
  // events.
  text.RemoveObserver(&recorder);
  text.Append(U"x", kRed);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"append abc", "cut a", "append d", "restyle", "clear"}));
}

// Cut to four fifths of the limit; with whole lines the cut runs on to the next line start,
// unless the line is longer than what would remain.
TEST(RichText, KeepWithinCutsAtALineStartWhenAsked) {
  // With limit 10, four fifths is 8. The first text has 16 characters, so 8 go and "bb\r\ncccc"
  // stays; with whole lines the cut moves on to "cccc". In the long line the next line start is
  // the end of the text, so the plain cut stands and 8 characters remain.
  const struct {
    const char* name;
    std::u32string text;
    std::size_t limit;
    bool wholeLines;
    std::u32string kept;
  } cases[] = {
      {"classic cut", U"aaaa\r\nbbbb\r\ncccc", 10, false, U"bb\r\ncccc"},
      {"whole lines", U"aaaa\r\nbbbb\r\ncccc", 10, true, U"cccc"},
      {"cut just after a line end", U"aaaaaa\r\nbbbbbbbb", 10, true, U"bbbbbbbb"},
      {"one long line", U"aaaaaaaaaaaaaaaaaaaa\r\n", 10, true, U"aaaaaa\r\n"},
      {"under the limit", U"aaaa\r\nbb", 10, true, U"aaaa\r\nbb"},
  };
  for (const auto& c : cases) {
    RichText text;
    text.Append(c.text, kRed);
    text.KeepWithin(c.limit, c.wholeLines);
    EXPECT_EQ(EncodeCp1252(text.Text()), EncodeCp1252(c.kept)) << c.name;
  }
}

}  // namespace
}  // namespace bw
