// Bytes from the server, handed to a connected Client in receipts of fuzzed sizes, with the
// housekeeping tick, a reconnect and the Graphics and Cleaner Text switches in between.
// Debug is on, so every trace line is built too.

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_session.h"

namespace {

using bw::fuzz::Home;
using bw::fuzz::WriteFile;

// Triggers that answer, gate on a flag, inject and echo, so received text reaches the
// command runner and the statements.
void InstallTriggers() {
  bw::fuzz::InstallHome();
  WriteFile(Home() / "triggers" / "echo.trigger", "pattern1=You\r\naction=#ECHO 2 $*");
  WriteFile(Home() / "triggers" / "gate.trigger", "flag1=1\r\npattern1=hp\r\naction=#SF 1 0\r\npattern1=tick\r\naction=#I tock");
  WriteFile(Home() / "triggers" / "arm.trigger", "pattern1=tock\r\naction=#SF 1 1\r\nlook");
  WriteFile(Home() / "gtriggers" / "gold.trigger", "pattern1=Gold:\r\naction=#SV gold $*");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InstallTriggers();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  bw::fuzz::Session session;
  session.Connect();
  while (input.remaining_bytes() > 0) {
    // Control values come from the input's end, receipt bytes from its front.
    const auto control = input.ConsumeIntegral<std::uint8_t>();
    const auto length = input.ConsumeIntegralInRange<std::size_t>(0, 1024);
    const std::string receipt = input.ConsumeBytesAsString(length);
    switch (control) {
      case 0xF0: session.client->OnGraphicsToggled(!session.client->graphicsMode); break;
      case 0xF1: session.client->OnCleanerTextToggled(!session.client->cleanerText); break;
      case 0xF2:
        session.clock.seconds += 2.0;
        session.client->OnHousekeepingTick();
        break;
      case 0xF3:
        session.clock.seconds = 0.25;  // past midnight
        session.client->OnHousekeepingTick();
        break;
      case 0xF4:
        session.client->OnClosed();
        session.Connect();
        break;
      default: break;
    }
    session.Receive(receipt);
  }
  session.clock.seconds += 2.0;
  session.client->OnHousekeepingTick();
  return 0;
}
