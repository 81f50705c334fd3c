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
};

// Index of the first byte of the line holding byte `at` (just after the last CR LF that ends
// before it), looking no further back than `floor`, which must itself begin a line.
std::size_t LineStartOf(std::string_view text, std::size_t at, std::size_t floor = 0);

enum class HistoryKey { kPageUp, kPageDown, kHome, kEnd, kUp, kDown, kOther };

// Pages through the history buffer in window 7. Every move looks only at the lines it passes
// and every page at its own lines, so the cost never depends on the size of the buffer.
class HistoryPager {
 public:
  static constexpr int kPageLines = 28;
  static constexpr int kPageMove = 27;
  static constexpr int kWheelLines = 3;

  HistoryPager(SessionHistory& history, HistoryWindowPort windows);

  // Renders the page at historyPos into window 7.
  void ShowHistoryPage();
  void OnKey(HistoryKey key);
  // Wheel steps over the window, positive towards the top; each step moves three lines by the
  // rules of the arrow keys.
  void OnWheel(int steps);
  // Puts the line holding buffer byte `at` (from 0) at the top of the page and shows it.
  void ShowLineAtTop(std::size_t at);

  // Where the page last shown ends in the buffer (from 0; 0 before any page).
  std::size_t lastPageEnd() const { return lastPageEnd_; }

 private:
  void MoveUp(int lines);
  void MoveDown(int lines);
  // Whether `count` more CR LF begin after historyPos.
  bool HasLinesBelow(int count) const;

  SessionHistory& history_;
  HistoryWindowPort windows_;
  std::size_t lastPageEnd_ = 0;
};

}  // namespace bw
