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

// The player's preferences: a longer main window that loses whole lines only, and the echo of
// sent commands in a colour of its own that leaves the window's colour state alone.
TEST_F(ClientOutputTest, PreferencesSetTheMainWindowsLimitAndTheEchoColour) {
  std::filesystem::create_directories(dir.path() / "home");
  std::ofstream(dir.path() / "home" / "preferences.txt", std::ios::binary)
      << "main-window-limit=10000\r\necho-colour=#00ff00\r\nhistory-memory-mb=64\r\n";
  Restart();
  EXPECT_EQ(client->history().historyBuffer.memoryCap(), std::size_t{64} << 20);
  ConnectAndEstablish();
  const RichText& main = client->window(kMainWindow);
  const std::size_t start = main.Length();  // after the client's own line about connecting
  Receive("\x1b[1;31mred ");
  client->OnInputEnter("look");
  Receive("still red\r\n");
  EXPECT_EQ(Window(kMainWindow), "red look\r\nstill red\r\n");
  EXPECT_EQ(main.StyleAt(start + 0).color, MakeRgb(255, 127, 127));
  EXPECT_EQ(main.StyleAt(start + 4).color, MakeRgb(0, 255, 0));
  EXPECT_EQ(main.StyleAt(start + 10).color, MakeRgb(255, 127, 127));

  std::string lines;
  for (int i = 0; i < 1000; ++i) lines += "line " + std::to_string(i) + " of the flood\r\n";
  Receive(lines);
  const std::string shown = Window(kMainWindow);
  EXPECT_LE(shown.size(), 10000u);
  EXPECT_GT(shown.size(), 7000u);  // far more than the classic 3500
  EXPECT_EQ(shown.rfind("line ", 0), 0u) << shown.substr(0, 40);
  // The client's own lines keep to the same limit.
  client->OnDisconnectClicked();
  EXPECT_GT(main.Length(), 7000u);
  EXPECT_EQ(Shown(main).rfind("line ", 0), 0u);
  ConnectAndEstablish();

  // Saving puts a smaller limit in force at once and writes the file; the echo goes classic.
  Preferences classic;
  EXPECT_TRUE(client->SavePreferences(classic));
  EXPECT_EQ(client->history().historyBuffer.memoryCap(), std::size_t{1024} << 20);
  EXPECT_LE(Window(kMainWindow).size(), 3500u);
  EXPECT_EQ(ReadFile(dir.path() / "home" / "preferences.txt"), "main-window-limit=3500\r\necho-colour=classic\r\nhistory-memory-mb=1024\r\n");
  Receive("\x1b[0m");
  client->OnInputEnter("north");
  EXPECT_EQ(main.StyleAt(main.Length() - 1).color, MakeRgb(192, 192, 192));
}

}  // namespace
}  // namespace bw::testing
