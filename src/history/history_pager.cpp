#include "history/history_pager.h"

#include <cstring>
#include <string>

#include "core/brackwater_error.h"
#include "output/window_state.h"

namespace bw {
namespace {

constexpr std::size_t kTop = 1;
constexpr std::size_t kNone = std::string_view::npos;

// Index (from 0) of the CR of the last CR LF whose LF lies before index `limit` and whose CR
// lies at `floor` or later, or npos.
std::size_t LastCrLfBefore(std::string_view text, std::size_t limit, std::size_t floor = 0) {
  std::size_t end = std::min(limit, text.size());
  while (end > floor + 1) {
    const void* lf = memrchr(text.data() + floor + 1, '\n', end - floor - 1);
    if (lf == nullptr) return kNone;
    const auto at = static_cast<std::size_t>(static_cast<const char*>(lf) - text.data());
    if (text[at - 1] == '\r') return at - 1;
    end = at;
  }
  return kNone;
}

// Index of the CR of the first CR LF beginning at or after index `from`, or npos.
std::size_t FirstCrLfFrom(std::string_view text, std::size_t from) { return text.find("\r\n", from); }

}  // namespace

std::size_t LineStartOf(std::string_view text, std::size_t at, std::size_t floor) {
  const std::size_t cr = LastCrLfBefore(text, at, floor);
  return cr == kNone ? floor : cr + 2;
}

HistoryPager::HistoryPager(SessionHistory& history, HistoryWindowPort windows)
    : history_(history), windows_(std::move(windows)) {}

// historyPos counts from 1, so the CR LF "wholly before" it has its LF at an index below
// historyPos - 1, and one "beginning after" it has its CR at index historyPos or later.
void HistoryPager::MoveUp(int lines) {
  const std::string_view text = history_.historyBuffer;
  std::size_t& pos = history_.historyPos;
  for (int i = 0; i < lines && pos != kTop; ++i) {
    const std::size_t cr = pos >= 2 ? LastCrLfBefore(text, pos - 1) : kNone;
    pos = cr == kNone ? kTop : cr + 1;
  }
}

void HistoryPager::MoveDown(int lines) {
  const std::string_view text = history_.historyBuffer;
  std::size_t& pos = history_.historyPos;
  for (int i = 0; i < lines; ++i) {
    const std::size_t cr = FirstCrLfFrom(text, pos);
    if (cr == kNone) return;
    pos = cr + 1;
  }
}

bool HistoryPager::HasLinesBelow(int count) const {
  const std::string_view text = history_.historyBuffer;
  std::size_t from = history_.historyPos;
  for (int i = 0; i < count; ++i) {
    const std::size_t cr = FirstCrLfFrom(text, from);
    if (cr == kNone) return false;
    from = cr + 1;
  }
  return true;
}

void HistoryPager::ShowHistoryPage() {
  windows_.clear(kHistoryText);
  const std::string& text = history_.historyBuffer;
  if (text.empty()) {
    lastPageEnd_ = 0;
    return;
  }
  if (history_.historyPos >= text.size()) {
    history_.historyPos = text.size();
    MoveUp(kPageLines);
  }
  const std::size_t pos = history_.historyPos;
  const std::size_t start = pos == kTop ? 0 : pos + 1;
  std::size_t end = pos;
  int found = 0;
  for (; found < kPageLines; ++found) {
    const std::size_t cr = FirstCrLfFrom(text, end);
    if (cr == kNone) break;
    end = cr + 1;
  }
  end = found == kPageLines ? end + 1 : text.size();
  lastPageEnd_ = end;
  if (start >= end) return;
  // A copy: writing may answer a telnet command, and nothing may hold the buffer meanwhile.
  const std::string page = text.substr(start, end - start);
  try {
    windows_.write(page, kHistoryText);
  } catch (const BrackwaterError&) {
    // A sequence cut off in the middle ends the page there.
  }
}

void HistoryPager::OnKey(HistoryKey key) {
  std::size_t& pos = history_.historyPos;
  const std::size_t length = history_.historyBuffer.size();
  switch (key) {
    case HistoryKey::kPageUp:
      if (pos < 3) return;
      MoveUp(kPageMove);
      break;
    case HistoryKey::kPageDown:
      if (HasLinesBelow(kPageMove)) MoveDown(kPageMove);
      break;
    case HistoryKey::kEnd:
      pos = length;
      break;
    case HistoryKey::kHome:
      pos = kTop;
      break;
    case HistoryKey::kUp:
      if (pos < 3) return;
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
  if (steps > 0) {
    bool moved = false;
    for (int i = 0; i < steps * kWheelLines && pos >= 3; ++i) {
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

void HistoryPager::ShowLineAtTop(std::size_t at) {
  const std::size_t cr = LastCrLfBefore(history_.historyBuffer, at);
  history_.historyPos = cr == kNone ? kTop : cr + 1;
  ShowHistoryPage();
}

}  // namespace bw
