#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bw {

// The whole session's text in memory, received and sent, for paging back; historyPos is the
// pager's position in it.
struct SessionHistory {
  std::string historyBuffer;
  std::size_t historyPos = 0;

  void Append(std::string_view text) {
    historyBuffer.append(text);
    historyPos = historyBuffer.size();
  }
};

}  // namespace bw
