// The input typed into the input line and entered, on a connected Client whose macros
// folder holds a few small macros (one calling itself, one in an override folder) and whose
// triggers answer injected text; then a few ticks of the send queue.

#include "fuzz_session.h"

namespace {

using bw::fuzz::Home;
using bw::fuzz::WriteFile;

void InstallMacros() {
  bw::fuzz::InstallHome();
  WriteFile(Home() / "macros" / "hi.macro", "say hello %1\r\n#SV greeted %1\r\n#ECHO 2 greeted %1 %2\r\n");
  WriteFile(Home() / "macros" / "twice.macro", "@hi %1\r\n#IFEQ %1 %2 @twice %2 %1\r\n");
  std::error_code ec;
  std::filesystem::create_directory(Home() / "macros" / "alt", ec);
  WriteFile(Home() / "macros" / "alt" / "hi.macro", "#E 3 alt %1\r\n#Q %2\r\n");
  WriteFile(Home() / "triggers" / "ping.trigger", "pattern1=ping\r\naction=#ECHO 4 pong $*");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InstallMacros();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bw::fuzz::Session session;
  session.Connect();
  session.client->OnInputEnter(std::string(bw::fuzz::AsText(data, size)));
  for (int tick = 0; tick < 4 && !session.ui.ended; ++tick) session.client->OnQueueTick();
  return 0;
}
