#include "output/debug_trace.h"

#include <string>

namespace bw {

void DebugTrace::Trace(std::string_view message) {
  if (!enabled_) return;
  std::string line;
  if (!message.empty() && message.back() == ';') {
    line.assign(message.substr(0, message.size() - 1));
  } else {
    line.reserve(message.size() + 2);
    line.assign(message);
    line.append("\r\n");
  }
  // The trace treats its window as plain text: colours written there earlier do not survive a
  // trace line. Restyling is a no-op when the window is plain already, so tracing stays linear.
  window_.SetWholeStyle(kPlainStyle);
  window_.AppendBytes(line, kPlainStyle);
}

}  // namespace bw
