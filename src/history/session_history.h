#pragma once

#include <cstddef>
#include <limits>
#include <string_view>

#include "history/history_buffer.h"

namespace bw {

// The session's text in memory, received and sent, for paging back. historyPos is the pager's
// position, counted from 1 and from the session's first byte: the top (the first line still
// held), the buffer's size (the end), or one past the first byte of a line end whose next line
// begins the page.
struct SessionHistory {
  HistoryBuffer historyBuffer;
  std::size_t historyPos = 0;
  // While the user pages, new text leaves the page where it is; a position at the end still
  // follows the end.
  bool holdPos = false;

  void Append(std::string_view text) {
    const bool atEnd = historyPos == historyBuffer.size();
    historyBuffer.append(text);
    if (!holdPos || atEnd) historyPos = historyBuffer.size();
  }

  // The most the history keeps in memory, in MiB; past it the oldest text goes (the day's log
  // still has it).
  void SetMemoryCapMiB(std::size_t megabytes) {
    constexpr std::size_t kMost = std::numeric_limits<std::size_t>::max() >> 20;
    historyBuffer.SetMemoryCap((megabytes < kMost ? megabytes : kMost) << 20);
  }
};

}  // namespace bw
