#include <gtest/gtest.h>

#include "client_fixture.h"

namespace bw::testing {
namespace {

using ClientOutputTest = ClientFixture;

TEST_F(ClientOutputTest, TerminalTypeIsAnsweredOnlyWhileConnected) {
  const std::string doTerminalType = "\xff\xfd\x18";
  client->WriteWindow(doTerminalType, kMainWindow);
  EXPECT_EQ(socket.sent, "");
  ConnectAndEstablish();
  client->WriteWindow(doTerminalType, kMainWindow);
  EXPECT_EQ(socket.sent, std::string("\xff\xfa\x18\x00" "ANSI" "\x00\xff\xf0", 11));
}

TEST_F(ClientOutputTest, StartUpResetsEveryWindowState) {
  client->WriteWindow("\x1b[0;31m\x1b[4m\x1b[1;3", 3);
  client->windowState(0).ink = false;
  client->Start();
  for (int w = 0; w < kWindowCount; ++w) {
    const WindowState& state = client->windowState(w);
    EXPECT_EQ(state.color, MakeRgb(128, 128, 128));
    EXPECT_FALSE(state.normalIntensity);
    EXPECT_FALSE(state.bold);
    EXPECT_TRUE(state.ink);
    EXPECT_TRUE(state.pending.empty());
    EXPECT_EQ(state.startPos, 0);
  }
}

TEST_F(ClientOutputTest, GraphicsSwitchDecidesLineDrawing) {
  client->OnGraphicsToggled(false);
  client->WriteWindow("\xc4", kMainWindow);
  client->OnGraphicsToggled(true);
  client->WriteWindow("\xc4", kMainWindow);
  EXPECT_EQ(client->window(kMainWindow).Text(), U"\u00c4\u2500");
}

}  // namespace
}  // namespace bw::testing
