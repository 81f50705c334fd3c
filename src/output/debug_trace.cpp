#include "output/debug_trace.h"

#include <string>

#include "core/utf8.h"

namespace bw {

void DebugTrace::Trace(std::string_view message) {
  if (!enabled_) return;
  const bool continues = !message.empty() && message.back() == ';';
  if (continues) message.remove_suffix(1);
  std::string line(message.substr(0, kMaxLine));
  // A value or a command can be a megabyte long; the trace shows its start.
  if (message.size() > kMaxLine) line += " [... cut: " + std::to_string(message.size()) + " bytes in all]";
  if (!continues) line.append("\r\n");
  // The trace treats its window as plain text: colours written there earlier do not survive a
  // trace line. Restyling is a no-op when the window is plain already, so tracing stays linear.
  window_.SetWholeStyle(kPlainStyle);
  if (utf8_) {
    std::u32string text;
    AppendDecodedUtf8(line, text);
    window_.Append(text, kPlainStyle);
  } else {
    window_.AppendBytes(line, kPlainStyle);
  }
  // Cut like the other windows, from the front and a fifth at a time, so that a session traced
  // under a flood keeps the window, and the cost of each line, bounded.
  window_.KeepWithin(limit_);
}

}  // namespace bw
