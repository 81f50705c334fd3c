/*
 * Puts the same hostile bytes into the trigger, macro and site files, restarts the client on them,
 * and then sends them through the socket as well. After each kind the client must still connect
 * and carry out a typed command.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "client_fixture.h"
#include "trigger/trigger_loader.h"

namespace bw::testing {
namespace {

using ClientBadFilesTest = ClientFixture;

std::string Garbage() {
  std::string bytes;
  // 7 is odd, so each round holds all 256 byte values once, shifted by one from the round before:
  // 00 07 0E, then 01 08 0F. That makes 4096 bytes, the same on every run.
  for (int round = 0; round < 16; ++round) {
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>((b * 7 + round) & 0xff);
  }
  return bytes;
}

// Whatever a downloaded file holds, the client starts, says in the trace what it read, and
// goes on working.
TEST_F(ClientBadFilesTest, TheClientStartsWhateverItsFilesHold) {
  const struct {
    const char* name;
    std::string content;
  } kinds[] = {
      {"garbage", Garbage()},
      {"nul", std::string("pattern1=a\0b\r\naction=say \0x\r\nSITE=n\0l\r\nSDNS=h\r\n#\r\n", 50)},
      {"lone_cr", "flag1=1\rpattern1=x\raction=#SV X 1\r\r\rSITE=cr\rSDNS=h\rSDSC=\r#\r"},
      {"many_parts", [] {
         std::string parts;
         for (int i = 0; i < 12000; ++i) parts += "pattern1=p\raction=n\r";
         return parts;
       }()},
  };
  for (const auto& kind : kinds) {
    const auto home = dir.path() / "home";
    // Trigger files of earlier kinds stay in the folders, so each restart also loads those again.
    for (const char* folder : {"triggers", "gtriggers"}) {
      std::ofstream(home / folder / (std::string(kind.name) + ".trigger"), std::ios::binary) << kind.content;
    }
    std::ofstream(home / "macros" / (std::string(kind.name) + ".macro"), std::ios::binary) << kind.content;
    std::ofstream(home / "CONN.VOR", std::ios::binary) << kind.content;
    Restart();
    EXPECT_TRUE(ui.connectEnabled) << kind.name;
    client->window(kDebugWindow).Clear();
    client->ReloadTriggers();  // the trace was off during start-up
    const std::string loaded = "loading trigger " + std::string(kind.name) + ".trigger from ";
    EXPECT_NE(Trace().find(loaded + "/triggers"), std::string::npos) << kind.name;
    EXPECT_NE(Trace().find(loaded + "/gtriggers"), std::string::npos) << kind.name;
    // The 4 leaves room for the few parts that the other files add to one file cut at its limit.
    EXPECT_LE(client->normalTriggers().size(), 4 + kMaxPartsPerFile) << kind.name;
    ConnectAndEstablish();
    client->OnInputEnter("@" + std::string(kind.name));
    socket.incoming = kind.content;
    client->OnDataArrival();
    client->OnInputEnter("#ECHO 2 still here");
    EXPECT_NE(Shown(client->window(2)).find("STILL HERE"), std::string::npos) << kind.name;
    client->OnDisconnectClicked();
  }
  // many_parts holds 12000 parts, 2000 more than are kept.
  EXPECT_NE(Trace().find("parts past 10000 skipped"), std::string::npos);
}

}  // namespace
}  // namespace bw::testing
