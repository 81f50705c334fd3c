#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bw {

// The whole session's text in memory, received and sent, for paging back. historyPos is the
// pager's position, counted from 1: 1 is the top, the buffer's length the end, any other value
// the position of the CR of a CR LF whose next line begins the page.
struct SessionHistory {
  std::string historyBuffer;
  std::size_t historyPos = 0;
  // While the user pages, new text leaves the page where it is; a position at the end still
  // follows the end.
  bool holdPos = false;

  void Append(std::string_view text) {
    const bool atEnd = historyPos == historyBuffer.size();
    historyBuffer.append(text);
    if (!holdPos || atEnd) historyPos = historyBuffer.size();
  }
};

}  // namespace bw
