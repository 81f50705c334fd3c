#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "history/session_history.h"

namespace bw {

// How the pager reaches the output windows without knowing who owns them.
struct HistoryWindowPort {
  // Empties a window and forgets any sequence it was waiting to complete.
  std::function<void(int w)> clear;
  // WriteWindow; may throw BrackwaterError on cut-off input.
  std::function<void(std::string_view text, int w)> write;
  // A window's length in characters; unset, no match is marked in a page.
  std::function<std::size_t(int w)> length = {};
};

// What the view of window 7 can show. Unset, a page is 28 lines and all of them are in view.
struct HistoryViewFit {
  // The most lines the view shows at once: lines that do not wrap, at its size and font.
  std::function<int()> rows;
  // How many of the first (`fromTop`) or the last `lines` lines in window 7 are wholly in view
  // when the window is seen from its top or its bottom.
  std::function<int(int lines, bool fromTop)> fitting;
};

// Where the line holding byte `at` begins (just after the last line end that ends at or before
// it), looking no further back than `floor`, which must itself begin a line.
std::size_t LineStartOf(const HistoryBuffer& text, std::size_t at, std::size_t floor);
// One past the line end of the line holding byte `at`, or the buffer's end.
std::size_t LineEndAfter(const HistoryBuffer& text, std::size_t at);

enum class HistoryKey { kPageUp, kPageDown, kHome, kEnd, kUp, kDown, kOther };

// Pages through the history buffer in window 7. Every move looks only at the lines it passes
// and every page at its own lines, so the cost never depends on the size of the buffer.
class HistoryPager {
 public:
  static constexpr int kPageLines = 28;
  static constexpr int kPageMove = 27;
  static constexpr int kWheelLines = 3;
  // The first line of the top page once the oldest text has been let go.
  static constexpr std::string_view kEarlierInLog = "(Earlier text of this session is in the day's log.)\r\n";

  HistoryPager(SessionHistory& history, HistoryWindowPort windows);

  void SetViewFit(HistoryViewFit fit) { fit_ = std::move(fit); }

  // Renders the page at historyPos into window 7.
  void ShowHistoryPage();
  void OnKey(HistoryKey key);
  // Wheel steps over the window, positive towards the top; each step moves three lines by the
  // rules of the arrow keys.
  void OnWheel(int steps);
  // Puts the line holding buffer byte `at` at the top of the page and shows it, the `length`
  // bytes from `at` marked.
  void ShowLineAtTop(std::size_t at, std::size_t length = 0);

  // Where the page last shown ends in the buffer (0 before any page).
  std::size_t lastPageEnd() const { return lastPageEnd_; }
  // Where the second line of the page last shown begins (its end when it has one line).
  std::size_t secondLine() const { return secondLine_; }
  // The marked characters of window 7 as [start, end); empty when nothing is marked.
  std::size_t markStart() const { return markStart_; }
  std::size_t markEnd() const { return markEnd_; }

 private:
  std::size_t Top() const { return history_.historyBuffer.firstLine() + 1; }
  int Rows() const;
  bool Measured() const { return fit_.rows && fit_.fitting; }
  // One line up or down from `pos` (a historyPos); false where there is none.
  bool Up(std::size_t& pos) const;
  bool Down(std::size_t& pos) const;
  void MoveUp(int lines);
  void MoveDown(int lines);
  // Whether `count` more line ends begin after historyPos.
  bool HasLinesBelow(int count) const;
  // Where the page at `pos` begins in the buffer.
  std::size_t PageStart(std::size_t pos) const;
  // historyPos for the page whose last line wholly in view is the line after the line end at
  // `anchor` (a historyPos; the top for the first line).
  void FillUpTo(std::size_t anchor);
  // Writes the page at historyPos, at most `maxLines` lines, marking what is asked.
  void RenderPage(int maxLines, std::size_t markAt, std::size_t markLength);
  // Writes [from, to) into window 7, stopping quietly at a cut-off sequence.
  bool Write(std::size_t from, std::size_t to);

  SessionHistory& history_;
  HistoryWindowPort windows_;
  HistoryViewFit fit_;
  std::size_t lastPageEnd_ = 0;
  std::size_t secondLine_ = 0;
  int linesInView_ = kPageLines;  // lines of the page last shown wholly in view
  int linesWritten_ = 0;
  std::size_t markAt_ = 0;  // what the next page is to mark, in the buffer
  std::size_t markLength_ = 0;
  std::size_t markStart_ = 0;  // what the page shown marks, in window 7
  std::size_t markEnd_ = 0;
};

}  // namespace bw
