/*
 * Checks how key presses and wheel steps move a position through a session's text and which page
 * of up to 28 lines is then written to the history window. Text goes in through
 * SessionHistory::Append, the pager moves historyPos, and two callbacks stand in for the window,
 * so the tests compare both the new position and the text written. Positions count from 1, and a
 * page begins on the line after the one whose CR historyPos marks. The later tests cover other
 * line ends, a write that throws, and how arriving text moves or leaves the position.
 */
#include "history/history_pager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/brackwater_error.h"
#include "output/window_state.h"

namespace bw {
namespace {

// "L1\r\nL2\r\n...Ln", the last line ended by CR LF or not.
std::string Lines(int count, bool lastEnded = true) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    text += "L" + std::to_string(i);
    if (i < count || lastEnded) text += "\r\n";
  }
  return text;
}

// Lines a..b as Lines() writes them.
std::string Range(int a, int b, bool lastEnded = true) {
  std::string text;
  for (int i = a; i <= b; ++i) {
    text += "L" + std::to_string(i);
    if (i < b || lastEnded) text += "\r\n";
  }
  return text;
}

// The position (from 1) of the CR that ends line k.
std::size_t CrAfter(const std::string& text, int k) {
  const std::string head = (k == 1 ? "" : "\n") + ("L" + std::to_string(k) + "\r");
  const std::size_t at = k == 1 ? 0 : text.find(head);
  return at + head.size();
}

// The pager holds on to the history and its callbacks capture this fixture, so `pager` stays the
// last member, built after what it uses, and a fixture must not be copied or moved.
struct PagerFixture {
  SessionHistory history;
  std::string window;  // what window 7 was given since it was last cleared
  int clears = 0;
  HistoryPager pager{history, HistoryWindowPort{[this](int w) {
                                                  EXPECT_EQ(w, kHistoryText);
                                                  window.clear();
                                                  ++clears;
                                                },
                                                [this](std::string_view text, int w) {
                                                  EXPECT_EQ(w, kHistoryText);
                                                  window += text;
                                                }}};
};

// These two are markers that posOf in the test below turns into positions. Lines count from 1, so
// neither can be mistaken for a line number; the top itself is position 1, not 0.
constexpr int kEnd = -1;  // the end of the buffer
constexpr int kTopPos = 0;

struct MoveCase {
  const char* name;
  int lines;
  bool lastEnded;
  int start;  // line whose CR is historyPos, or kEnd / kTopPos
  std::vector<HistoryKey> keys;
  int expectPos;  // as start
  int firstShown, lastShown;  // the page shown last; 0: nothing shown
};

TEST(HistoryPagerTest, MovesAndPages) {
  using K = HistoryKey;
  const std::vector<MoveCase> cases = {
      {"End with fewer than 28 lines shows all from the first character", 5, true, kEnd, {K::kEnd}, kTopPos, 1, 5},
      {"End shows the last 28 lines", 40, true, kTopPos, {K::kEnd}, 12, 13, 40},
      {"End without a last CR LF shows the last 28 lines", 40, false, kTopPos, {K::kEnd}, 12, 13, 40},
      {"Home shows the first line from its first character", 40, true, kEnd, {K::kHome}, kTopPos, 1, 28},
      {"Page Down moves 27 lines, one line stays in view", 100, true, kTopPos, {K::kPageDown}, 27, 28, 55},
      {"Page Down with 10 lines left stays and shows the page again", 40, true, 30, {K::kPageDown}, 30, 31, 40},
      {"Page Up moves 27 lines", 100, true, kEnd, {K::kEnd, K::kPageUp}, 45, 46, 73},
      {"Page Up stops at the top", 100, true, 20, {K::kPageUp}, kTopPos, 1, 28},
      {"Page Up at the top does nothing", 100, true, kTopPos, {K::kPageUp}, kTopPos, 0, 0},
      {"Up moves one line", 100, true, 50, {K::kUp}, 49, 50, 77},
      {"Up from the first CR LF goes to the top", 100, true, 1, {K::kUp}, kTopPos, 1, 28},
      {"Down moves one line", 100, true, 50, {K::kDown}, 51, 52, 79},
      {"Down from the top skips the first line", 100, true, kTopPos, {K::kDown}, 1, 2, 29},
      {"Down at the last line goes to the end, then the last page", 40, false, 39, {K::kDown}, 12, 13, 40},
      {"Down at the end stays and shows the last page", 40, true, kEnd, {K::kDown}, 12, 13, 40},
      {"Other keys do nothing", 40, true, 20, {K::kOther}, 20, 0, 0},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    PagerFixture f;
    f.history.Append(Lines(c.lines, c.lastEnded));
    const std::string text = f.history.historyBuffer.str();
    auto posOf = [&](int line) {
      return line == kEnd ? text.size() : line == kTopPos ? std::size_t{1} : CrAfter(text, line);
    };
    // Set after Append, because Append moves the position to the end while holdPos is off.
    f.history.historyPos = posOf(c.start);
    for (HistoryKey key : c.keys) f.pager.OnKey(key);
    EXPECT_EQ(f.history.historyPos, posOf(c.expectPos));
    if (c.firstShown == 0) {
      // A key that does nothing must not even clear the window, or the page on view would be lost.
      EXPECT_EQ(f.clears, 0);
    } else {
      // Only a page that reaches the last line of an unended text lacks the closing CR LF; a page
      // that stops earlier has it.
      EXPECT_EQ(f.window, Range(c.firstShown, c.lastShown, c.lastEnded || c.lastShown < c.lines));
    }
  }
}

// What a view shows of a window's text: CR shows nothing.
std::string Visible(std::string text) {
  std::erase(text, '\r');
  return text;
}

// The same walk of keys and wheel steps is run over three texts that differ only in their line
// ends, and the pages must match once the CRs are taken out.
TEST(HistoryPagerTest, LinesEndedByLfCrOrALoneLfPageAsCrLfLinesDo) {
  using K = HistoryKey;
  const std::vector<HistoryKey> keys = {K::kEnd,  K::kPageUp, K::kPageUp,   K::kUp,   K::kDown, K::kDown,
                                        K::kHome, K::kPageDown, K::kPageDown, K::kDown, K::kUp,  K::kEnd};
  // Some lines empty, as a server's paragraphs are, and the last one unended.
  auto text = [](std::string_view end) {
    std::string lines;
    for (int i = 1; i <= 90; ++i) lines += (i % 7 == 0 ? "" : "L" + std::to_string(i)) + std::string(end);
    return lines + "last";
  };
  auto pages = [&](std::string_view end, std::size_t cut) {
    PagerFixture f;
    const std::string all = text(end);
    // Arriving in two parts, cut between the two bytes of a line end.
    f.history.Append(all.substr(0, cut));
    f.history.Append(all.substr(cut));
    std::vector<std::string> shown;
    for (HistoryKey key : keys) {
      f.pager.OnKey(key);
      shown.push_back(Visible(f.window));
      f.pager.OnWheel(1);
      shown.push_back(Visible(f.window));
    }
    return shown;
  };
  const std::vector<std::string> expected = pages("\r\n", 1);
  // Pins the reference itself, so that the comparisons below cannot pass merely because the three
  // runs are wrong in the same way from the first page on.
  ASSERT_EQ(expected[0].substr(0, 4), "L64\n");  // the last 28 of 91 lines
  for (const std::string_view end : {"\n\r", "\n"}) {
    SCOPED_TRACE(end.size() == 1 ? "LF" : "LF CR");
    // Skips to just behind "L8" and adds half the line end's length: 1 for LF CR, which cuts
    // between its two bytes, and 0 for a lone LF, which cuts just before it.
    const std::size_t cut = text(end).find("L8" + std::string(end)) + 2 + end.size() / 2;
    EXPECT_EQ(pages(end, cut), expected);
  }
}

TEST(HistoryPagerTest, WheelMovesThreeLinesAStepByTheArrowRules) {
  PagerFixture f;
  f.history.Append(Lines(100));
  f.history.historyPos = CrAfter(f.history.historyBuffer.str(), 50);
  f.pager.OnWheel(2);
  EXPECT_EQ(f.history.historyPos, CrAfter(f.history.historyBuffer.str(), 44));
  EXPECT_EQ(f.window, Range(45, 72));
  f.pager.OnWheel(-1);
  EXPECT_EQ(f.history.historyPos, CrAfter(f.history.historyBuffer.str(), 47));
  f.history.historyPos = CrAfter(f.history.historyBuffer.str(), 2);
  f.pager.OnWheel(1);  // two lines to the top, then the rule of Up stops it
  EXPECT_EQ(f.history.historyPos, 1u);
  EXPECT_EQ(f.window, Range(1, 28));
}

// The page reaches the window in a single write with its escape sequences untouched. When that
// write throws, OnKey returns normally, writes nothing more and still records where the page
// ended.
TEST(HistoryPagerTest, PageIsPassedOnWithItsSequencesAndACutOffOneEndsIt) {
  SessionHistory history;
  history.Append("\x1b[1;31mred\r\nplain\r\n");
  std::vector<std::string> writes;
  HistoryPager pager(history, HistoryWindowPort{[](int) {}, [&](std::string_view text, int) {
                                                  // Stored before the throw, so the failed write can
                                                  // be examined afterwards.
                                                  writes.emplace_back(text);
                                                  throw BrackwaterError(5, "cut off", "HandleCsi");
                                                }});
  pager.OnKey(HistoryKey::kHome);  // the failure ends the page quietly
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0], "\x1b[1;31mred\r\nplain\r\n");
  EXPECT_EQ(pager.lastPageEnd(), history.historyBuffer.size());
}

// With holdPos set, a reader in the middle keeps the place while one at the very end follows new
// text. Without it, an append moves the position to the end from anywhere, even from the top.
TEST(HistoryPagerTest, HeldPositionStaysWhileTextArrivesUnlessAtTheEnd) {
  SessionHistory history;
  history.Append(Lines(10));
  history.holdPos = true;
  history.historyPos = CrAfter(history.historyBuffer.str(), 3);
  history.Append("more\r\n");
  EXPECT_EQ(history.historyPos, CrAfter(history.historyBuffer.str(), 3));
  history.historyPos = history.historyBuffer.size();
  history.Append("more\r\n");
  EXPECT_EQ(history.historyPos, history.historyBuffer.size());
  history.holdPos = false;
  history.historyPos = 1;
  history.Append("x");
  EXPECT_EQ(history.historyPos, history.historyBuffer.size());
}

}  // namespace
}  // namespace bw
