/*
 * Checks which typed lines the client keeps for recall, and that they survive a restart. Each line
 * goes through OnInputEnter, and whether it is kept depends on the state before it runs: the
 * server's echo negotiation and the INK switch can both suppress it. Kept lines reach the disk
 * when the client shuts down and are read by the next start. The last test covers connecting to an
 * address given from outside.
 */
#include <gtest/gtest.h>

#include "client_fixture.h"

namespace bw::testing {
namespace {

class ClientInputHistoryTest : public ClientFixture {
 protected:
  void Receive(std::string bytes) {
    socket.incoming = std::move(bytes);
    client->OnDataArrival();
  }
  std::deque<std::string> Kept() { return client->inputHistory().lines(); }
};

TEST_F(ClientInputHistoryTest, LinesTypedWhileTheServerEchoesOrInkIsOffAreNeverKept) {
  ConnectAndEstablish();
  client->OnInputEnter("me");
  Receive("Password: \xff\xfb\x01");  // IAC WILL ECHO
  client->OnInputEnter("hunter2");
  Receive("\xff\xfc\x01Welcome\r\n");  // IAC WONT ECHO
  client->OnInputEnter("look");
  client->OnInputEnter("#INK 0");
  client->OnInputEnter("secret");
  client->OnInputEnter("#INK 1");  // typed while nothing shows, so not kept either
  client->OnInputEnter("score");
  // "#INK 0" is kept because ink was still on when it was typed; "hunter2", "secret" and "#INK 1"
  // came while the text was hidden.
  EXPECT_EQ(Kept(), (std::deque<std::string>{"me", "look", "#INK 0", "score"}));

  // A new connection starts with the client echoing again.
  Receive("\xff\xfb\x01");
  // The server's echo is still on here, so "again" is kept only if the new connection clears that
  // state.
  client->OnDisconnectClicked();
  ConnectAndEstablish();
  client->OnInputEnter("again");
  EXPECT_EQ(Kept().back(), "again");
}

TEST_F(ClientInputHistoryTest, KeptLinesAreWrittenAtTheEndAndReadAtStartUp) {
  client->OnInputEnter("north");
  client->OnInputEnter("#INK 0");
  client->OnInputEnter("secret");
  client->OnInputEnter("#INK 1");
  // Both shutdown steps come before the file is read; the client object still exists, so it can
  // give the path.
  client->Unload();
  client->Terminate();
  EXPECT_EQ(ReadFile(client->InputHistoryPath()), "north\r\n#INK 0\r\n");
  Restart();
  EXPECT_EQ(client->inputHistory().Older(""), "#INK 0");
}

TEST_F(ClientInputHistoryTest, AnAddressFromOutsideFillsTheBarAndConnectsWithoutTheSitesInitString) {
  AddSite("s", "secret#10#");
  client->ConnectTo("::1", 4201);
  EXPECT_EQ(client->connectionBar().site(), "::1");
  EXPECT_EQ(client->connectionBar().pport(), "4201");
  // AddSite had chosen entry 0. No saved site has this address, so the choice is dropped and the
  // init string with it.
  EXPECT_EQ(client->connectionBar().selected(), -1);
  EXPECT_EQ(socket.connects, (std::vector<std::string>{"::1:4201"}));
  socket.state = kSocketConnected;
  client->OnConnected();
  EXPECT_EQ(socket.sent, "");
  EXPECT_FALSE(ui.connectEnabled);
}

}  // namespace
}  // namespace bw::testing
