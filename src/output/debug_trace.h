#pragma once

#include <cstddef>
#include <string_view>

#include "output/rich_text.h"
#include "output/window_state.h"

namespace bw {

// The program's diagnostic channel. Messages reach the debug window only while the "&Debug"
// switch is on and are not kept otherwise. A message ending in ";" continues on the same line.
class DebugTrace {
 public:
  // A longer message keeps its first kMaxLine bytes and a mark saying how long it was.
  static constexpr std::size_t kMaxLine = 4096;

  // `limit`: the longest text the window keeps (0: no limit).
  explicit DebugTrace(RichText& window, std::size_t limit = kWindowLimits[kDebugWindow])
      : window_(window), limit_(limit) {}

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  // Messages show as the site's text does: UTF-8 for a site that speaks it.
  void SetUtf8(bool on) { utf8_ = on; }

  void operator()(std::string_view message) { Trace(message); }
  void Trace(std::string_view message);

 private:
  RichText& window_;
  std::size_t limit_;
  bool enabled_ = false;
  bool utf8_ = false;
};

}  // namespace bw
