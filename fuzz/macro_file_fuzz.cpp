// The input as a macro file, called by typed lines with words that fill, miss and contain
// parameter marks, on a connected Client with Debug on; then a few queue ticks.

#include "fuzz_session.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bw::fuzz::InstallHome();
  bw::fuzz::WriteFile(bw::fuzz::Home() / "macros" / "other.macro", "#ECHO 2 other %1\r\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bw::fuzz::WriteFile(bw::fuzz::Home() / "macros" / "fz.macro", bw::fuzz::AsText(data, size));
  bw::fuzz::Session session;
  session.Connect();
  for (const char* line : {"@fz", "@FZ one, two! three", "@fz %1 %2 %20 %10", "#SV V x\r\n@fz %V %V"}) {
    session.client->OnInputEnter(line);
    if (session.ui.ended) break;
  }
  for (int tick = 0; tick < 4 && !session.ui.ended; ++tick) session.client->OnQueueTick();
  return 0;
}
