// WriteWindow on its own: the input split into writes of fuzzed sizes to fuzzed window
// numbers (some outside 0..7), with Graphics and full colour switched now and then and the
// debug trace on.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/brackwater_error.h"
#include "output/debug_trace.h"
#include "output/window_state.h"
#include "output/window_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  bw::OutputWindows windows;
  bw::DebugTrace trace(windows.text[bw::kDebugWindow]);
  trace.SetEnabled(true);
  bool graphicsMode = true;
  std::string sent;
  bw::WindowWriter writer(windows, trace, graphicsMode, [&sent](const std::string& answer) { sent += answer; });
  writer.ResetStates();

  while (input.remaining_bytes() > 0) {
    const int w = input.ConsumeIntegralInRange<int>(-1, bw::kWindowCount);
    const int toggle = input.ConsumeIntegralInRange<int>(0, 15);
    if (toggle == 0) graphicsMode = !graphicsMode;
    if (toggle == 1) writer.SetFullColour(!writer.fullColour());
    const auto length = input.ConsumeIntegralInRange<std::size_t>(0, 512);
    const std::string text = input.ConsumeBytesAsString(length);
    try {
      writer.WriteWindow(text, w);
    } catch (const bw::BrackwaterError&) {
      // The receive pipeline catches these; what was written before stays.
    }
    if (w < 0 || w >= bw::kWindowCount) continue;
    // A window with a limit never keeps more than it once its write is done.
    const std::size_t limit = bw::kWindowLimits[static_cast<std::size_t>(w)];
    const std::size_t length_now = windows.text[static_cast<std::size_t>(w)].Length();
    if (limit != 0 && length_now > limit) {
      std::fprintf(stderr, "window %d holds %zu characters, limit %zu\n", w, length_now, limit);
      std::abort();
    }
  }
  return 0;
}
