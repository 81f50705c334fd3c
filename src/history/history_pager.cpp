#include "history/history_pager.h"

#include <algorithm>
#include <string>

#include "core/brackwater_error.h"
#include "output/window_state.h"

namespace bw {
namespace {

constexpr std::size_t kNone = HistoryBuffer::npos;

// The LF of the line end that a historyPos names: one past its first byte is the position, and
// that first byte is its LF or the CR of a CR LF.
std::size_t LfOf(const HistoryBuffer& text, std::size_t pos) { return text.at(pos - 1) == '\n' ? pos - 1 : pos; }

// The last LF in [floor, limit) whose line end ends at `limit` or before, or npos.
std::size_t LastLfEndingBy(const HistoryBuffer& text, std::size_t floor, std::size_t limit) {
  std::size_t lf = text.FindLastByte('\n', floor, limit);
  if (lf != kNone && text.LineEndStop(lf) > limit) lf = text.FindLastByte('\n', floor, lf);
  return lf;
}

}  // namespace

std::size_t LineStartOf(const HistoryBuffer& text, std::size_t at, std::size_t floor) {
  const std::size_t lf = LastLfEndingBy(text, floor, at);
  return lf == kNone ? floor : text.LineEndStop(lf);
}

std::size_t LineEndAfter(const HistoryBuffer& text, std::size_t at) {
  const std::size_t lf = text.FindByte('\n', at, text.size());
  return lf == kNone ? text.size() : text.LineEndStop(lf);
}

HistoryPager::HistoryPager(SessionHistory& history, HistoryWindowPort windows)
    : history_(history), windows_(std::move(windows)) {}

int HistoryPager::Rows() const { return Measured() ? std::max(1, fit_.rows()) : kPageLines; }

// A line end "wholly before" historyPos ends at or before its first byte; one "beginning after"
// it begins one past it or later.
bool HistoryPager::Up(std::size_t& pos) const {
  const HistoryBuffer& text = history_.historyBuffer;
  if (pos <= Top()) return false;
  const std::size_t lf = LastLfEndingBy(text, text.firstLine(), pos - 1);
  pos = lf == kNone ? Top() : text.LineEndStart(lf) + 1;
  return true;
}

bool HistoryPager::Down(std::size_t& pos) const {
  const HistoryBuffer& text = history_.historyBuffer;
  std::size_t lf = text.FindByte('\n', pos, text.size());
  if (lf != kNone && text.LineEndStart(lf) < pos) lf = text.FindByte('\n', lf + 1, text.size());
  if (lf == kNone) return false;
  pos = text.LineEndStart(lf) + 1;
  return true;
}

void HistoryPager::MoveUp(int lines) {
  for (int i = 0; i < lines && Up(history_.historyPos); ++i) {
  }
}

void HistoryPager::MoveDown(int lines) {
  for (int i = 0; i < lines && Down(history_.historyPos); ++i) {
  }
}

bool HistoryPager::HasLinesBelow(int count) const {
  std::size_t pos = history_.historyPos;
  for (int i = 0; i < count; ++i) {
    if (!Down(pos)) return false;
  }
  return true;
}

std::size_t HistoryPager::PageStart(std::size_t pos) const {
  const HistoryBuffer& text = history_.historyBuffer;
  if (pos <= Top()) return text.firstLine();
  const std::size_t lf = LfOf(text, pos);
  return text.at(lf) == '\n' ? text.LineEndStop(lf) : std::min(pos, text.size());
}

bool HistoryPager::Write(std::size_t from, std::size_t to) {
  if (from >= to) return true;
  // A copy: writing may answer a telnet command, and nothing may hold the buffer meanwhile.
  const std::string part = history_.historyBuffer.Copy(from, to);
  try {
    windows_.write(part, kHistoryText);
  } catch (const BrackwaterError&) {
    return false;  // a sequence cut off in the middle ends the page there
  }
  return true;
}

void HistoryPager::FillUpTo(std::size_t anchor) {
  const HistoryBuffer& text = history_.historyBuffer;
  // As many lines as the view could show, ending with the line after the anchor without its line
  // end, are laid out and counted from the bottom.
  std::size_t top = anchor;
  int lines = 1;
  while (lines < Rows() && Up(top)) ++lines;
  std::size_t next = anchor;
  const std::size_t lastEnd = Down(next) ? text.LineEndStart(LfOf(text, next)) : text.size();
  windows_.clear(kHistoryText);
  const bool notice = top <= Top() && text.dropped();
  if (notice) windows_.write(kEarlierInLog, kHistoryText);
  Write(PageStart(top), lastEnd);
  const int fit = fit_.fitting(lines + (notice ? 1 : 0), false);
  if (fit >= lines + (notice ? 1 : 0)) {
    history_.historyPos = top;
    return;
  }
  history_.historyPos = anchor;
  MoveUp(std::max(0, fit - 1));
}

void HistoryPager::ShowHistoryPage() {
  const HistoryBuffer& text = history_.historyBuffer;
  std::size_t& pos = history_.historyPos;
  const std::size_t markAt = markAt_, markLength = markLength_;
  markAt_ = markLength_ = 0;
  markStart_ = markEnd_ = 0;
  if (text.empty()) {
    windows_.clear(kHistoryText);
    lastPageEnd_ = secondLine_ = 0;
    linesWritten_ = linesInView_ = 0;
    return;
  }
  if (pos < Top()) pos = Top();
  if (pos >= text.size()) {
    pos = text.size();
    if (Measured()) {
      std::size_t anchor = pos;
      if (!Up(anchor)) anchor = Top();
      FillUpTo(anchor);
    } else {
      MoveUp(kPageLines);
    }
  }
  RenderPage(Rows(), markAt, markLength);
  // Lines that wrap take more than a row: the page is then the lines that fit, so no line is
  // shown cut at the bottom and the next page begins with the last one seen whole.
  if (Measured() && linesInView_ < linesWritten_) RenderPage(std::max(1, linesInView_), markAt, markLength);
}

void HistoryPager::RenderPage(int maxLines, std::size_t markAt, std::size_t markLength) {
  const HistoryBuffer& text = history_.historyBuffer;
  const std::size_t pos = history_.historyPos;
  windows_.clear(kHistoryText);
  markStart_ = markEnd_ = 0;
  const std::size_t start = PageStart(pos);
  std::size_t end = pos;
  int found = 0;
  secondLine_ = kNone;
  for (std::size_t next = pos; found < maxLines && Down(next); ++found) {
    end = text.LineEndStop(LfOf(text, next));
    if (found == 0) secondLine_ = end;
  }
  const bool partial = found < maxLines && (found > 0 ? end : start) < text.size();
  if (found < maxLines) end = text.size();
  if (secondLine_ == kNone) secondLine_ = end;
  lastPageEnd_ = end;

  const bool notice = start == text.firstLine() && text.dropped();
  if (notice) windows_.write(kEarlierInLog, kHistoryText);
  if (markLength > 0 && windows_.length && markAt >= start && markAt < end) {
    const std::size_t markStop = std::min(end, markAt + markLength);
    if (Write(start, markAt)) {
      const std::size_t before = windows_.length(kHistoryText);
      const bool whole = Write(markAt, markStop);
      markStart_ = before;
      markEnd_ = windows_.length(kHistoryText);
      if (whole) Write(markStop, end);
    }
  } else {
    Write(start, end);
  }
  const int noticeLines = notice ? 1 : 0;
  linesWritten_ = found + (partial ? 1 : 0);
  linesInView_ = Measured() ? fit_.fitting(linesWritten_ + noticeLines, true) - noticeLines : linesWritten_;
}

void HistoryPager::OnKey(HistoryKey key) {
  std::size_t& pos = history_.historyPos;
  const std::size_t length = history_.historyBuffer.size();
  if (pos < Top()) pos = Top();
  switch (key) {
    case HistoryKey::kPageUp:
      if (pos < Top() + 2) return;
      if (!Measured()) {
        MoveUp(kPageMove);
      } else {
        if (pos >= length) ShowHistoryPage();  // the last page's top is where a page up starts
        FillUpTo(pos);
      }
      break;
    case HistoryKey::kPageDown: {
      const int move = Measured() ? std::max(1, linesInView_ - 1) : kPageMove;
      if (HasLinesBelow(move)) MoveDown(move);
      break;
    }
    case HistoryKey::kEnd:
      pos = length;
      break;
    case HistoryKey::kHome:
      pos = Top();
      break;
    case HistoryKey::kUp:
      if (pos < Top() + 2) return;
      MoveUp(1);
      break;
    case HistoryKey::kDown:
      if (pos + 1 < length) {
        if (HasLinesBelow(1)) MoveDown(1);
        else pos = length;
      }
      break;
    case HistoryKey::kOther:
      return;
  }
  ShowHistoryPage();
}

void HistoryPager::OnWheel(int steps) {
  std::size_t& pos = history_.historyPos;
  const std::size_t length = history_.historyBuffer.size();
  if (pos < Top()) pos = Top();
  if (steps > 0) {
    bool moved = false;
    for (int i = 0; i < steps * kWheelLines && pos >= Top() + 2; ++i) {
      MoveUp(1);
      moved = true;
    }
    if (moved) ShowHistoryPage();
  } else if (steps < 0) {
    for (int i = 0; i < -steps * kWheelLines && pos + 1 < length; ++i) {
      if (HasLinesBelow(1)) MoveDown(1);
      else pos = length;
    }
    ShowHistoryPage();
  }
}

void HistoryPager::ShowLineAtTop(std::size_t at, std::size_t length) {
  const HistoryBuffer& text = history_.historyBuffer;
  const std::size_t lf = LastLfEndingBy(text, text.firstLine(), at);
  history_.historyPos = lf == kNone ? Top() : text.LineEndStart(lf) + 1;
  markAt_ = at;
  markLength_ = length;
  ShowHistoryPage();
}

}  // namespace bw
