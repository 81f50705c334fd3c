#include <gtest/gtest.h>

#include "client_fixture.h"

namespace bw::testing {
namespace {

class ClientOutputTest : public ClientFixture {
 protected:
  void Receive(const std::string& bytes) {
    socket.incoming = bytes;
    client->OnDataArrival();
  }
  std::string Window(int w) { return GameShown(client->window(w)); }
};

// A command cut off at the end of a receipt waits for the server's next bytes; the program's
// own writes in between (a typed line's echo, ECHO, INJECT) are shown whole and leave it
// waiting. The window and the trace end as if the server's bytes had come unsplit.
TEST_F(ClientOutputTest, HeldServerBytesAreCompletedOnlyByTheServer) {
  struct Case {
    const char* name;
    std::string first, second;  // the server's bytes, cut between the two receipts
    std::string shown;          // window 0 at the end; "|" stands where the local writes go
    const char* traced;         // in the trace, as unsplit
  };
  const Case cases[] = {
      {"lone IAC", "prompt>\xff", "\xf9more", "prompt>|more", "IAC unknown iac command 249"},
      {"IAC and a command", "prompt>\xff\xfb", "\x01more", "prompt>|more", "IAC  WILL  echo "},
      {"open subnegotiation", "a\xff\xfa\xc9{\"a\":", "1}\xff\xf0" "b", "a|b", "IAC  SB "},
      {"escape sequence", "a\x1b[1;3", "1mred", "a|red", ""},
  };
  for (const Case& c : cases) {
    Restart();
    ConnectAndEstablish();
    socket.sent.clear();
    Receive(c.first);
    client->OnInputEnter("look");
    client->OnInputEnter("#ECHO 0 echoed");
    client->OnInputEnter("#INJECT injected");
    Receive(c.second);
    std::string expected = c.shown;
    // Statements take their text upper-cased.
    expected.replace(expected.find('|'), 1, "look\r\nECHOED\r\nINJECTED");
    EXPECT_EQ(Window(kMainWindow), expected) << c.name;
    EXPECT_EQ(socket.sent, "look\r\n") << c.name;
    EXPECT_NE(Trace().find(c.traced), std::string::npos) << c.name;
    EXPECT_EQ(Trace().find("unknown iac command 108"), std::string::npos) << c.name;
  }
}

// After the server hangs up its last bytes are still read, but nothing goes out: a trigger's
// line for the server is not echoed, logged or kept as sent.
TEST_F(ClientOutputTest, NothingIsSentOnceTheServerHasHungUp) {
  ConnectAndEstablish();
  socket.hungUp = true;
  client->OnInputEnter("look");
  client->OnInputEnter("#ECHO 2 still runs");
  EXPECT_EQ(Window(kMainWindow), "");
  EXPECT_EQ(Window(2), "STILL RUNS\r\n");
  EXPECT_EQ(client->history().historyBuffer, "");
  EXPECT_EQ(socket.sent, "");
}

// The debug window is cut like the others, so a traced flood keeps it bounded.
TEST_F(ClientOutputTest, DebugWindowIsKeptUnderItsLimit) {
  for (int i = 0; i < 2000; ++i) client->DebugTrace("line " + std::to_string(i));
  const std::string shown = Window(kDebugWindow);
  EXPECT_LE(shown.size(), kWindowLimits[kDebugWindow]);
  EXPECT_GE(shown.size(), kWindowLimits[kDebugWindow] * 4 / 5);
  EXPECT_EQ(shown.substr(shown.size() - 11), "line 1999\r\n");
}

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
    EXPECT_TRUE(state.serverPending.empty());
    EXPECT_EQ(state.startPos, 0);
  }
}

TEST_F(ClientOutputTest, GraphicsSwitchDecidesLineDrawing) {
  client->OnGraphicsToggled(false);
  client->WriteWindow("\xc4", kMainWindow);
  client->OnGraphicsToggled(true);
  client->WriteWindow("\xc4", kMainWindow);
  EXPECT_EQ(GameText(client->window(kMainWindow)), U"\u00c4\u2500");
}

}  // namespace
}  // namespace bw::testing
