/*
 * Follows typed and received text through a connected client and compares the places where it ends
 * up: the socket, the main window, the day's log and the history. A typed line is split and
 * converted, then logged, echoed, sent and kept. Received bytes are shown, logged and kept, with
 * status blocks taken out on the way. The exact order and line ends matter, since the log adds a
 * \r\n of its own to each entry.
 */
#include <gtest/gtest.h>

#include "client_fixture.h"

namespace bw::testing {
namespace {

class ClientPlayTest : public ClientFixture {
 protected:
  // The base SetUp has to come first, as it makes the client. Clearing the sent bytes lets each
  // test compare with its own traffic alone.
  void SetUp() override {
    ClientFixture::SetUp();
    ConnectAndEstablish();
    socket.sent.clear();
  }
  std::string Log() const { return ReadFile(LogPath(clock.today)); }
  // Leaves out the client's own notices, such as the one about connecting, which Shown would
  // include.
  std::string Main() { return GameShown(client->window(kMainWindow)); }
};

TEST_F(ClientPlayTest, TypedLinesReachTheServerConverted) {
  // An empty line still sends a line end, but blanks alone send nothing, and the empty part in
  // "north;;east" is dropped. A leading \. sends the rest as it is, so "\.#ECHO" goes out as text
  // instead of running a statement.
  const struct {
    const char* typed;
    const char* sent;
  } cases[] = {
      {"", "\r\n"},
      {"   ", ""},
      {"north;;east", "north\r\neast\r\n"},
      {"a;\\.;b", "a;;b\r\n"},
      {"\\.#ECHO", "#ECHO\r\n"},
      {"\\.  look", "  look\r\n"},
      {"@", "@\r\n"},
  };
  for (const auto& c : cases) {
    socket.sent.clear();
    client->OnInputEnter(c.typed);
    EXPECT_EQ(socket.sent, c.sent) << "typed \"" << c.typed << "\"";
  }
}

TEST_F(ClientPlayTest, ASentCommandIsLoggedEchoedAndKeptInTheHistory) {
  client->OnInputEnter("");
  client->OnInputEnter("say hi");
  // The empty line is logged as its own \r\n plus the one added for the entry; the window and the
  // history hold it once.
  EXPECT_EQ(Log(), "\r\n\r\nsay hi\r\n\r\n");
  EXPECT_EQ(Main(), "\r\nsay hi\r\n");
  EXPECT_EQ(client->history().historyBuffer, "\r\nsay hi\r\n");
  EXPECT_EQ(client->history().historyPos, client->history().historyBuffer.size());
}

TEST_F(ClientPlayTest, NothingLeavesWhileDisconnectedButStatementsStillRun) {
  client->OnDisconnectClicked();
  client->OnInputEnter("north");
  client->OnInputEnter("#foo bar");
  EXPECT_EQ(socket.sent, "");
  EXPECT_EQ(Main(), "");
  EXPECT_TRUE(client->history().historyBuffer.empty());
  // The statement still reached the interpreter, which looks it up in capitals.
  EXPECT_NE(Trace().find("Unknown key word FOO\r\n"), std::string::npos);
}

TEST_F(ClientPlayTest, TheAnswerSentFromAnEchoGoesOutBeforeTheEchoedText) {
  const std::string typed = "x\xff\xfd\x18";
  client->OnInputEnter(typed);
  // The length is given because the answer holds zero bytes, which would otherwise end the string
  // early.
  const std::string answer("\xff\xfa\x18\x00" "ANSI" "\x00\xff\xf0", 11);
  EXPECT_EQ(socket.sent, answer + typed + "\r\n");
  // The log has the typed line first because it is logged before the echo. The echo then triggers
  // the answer, which is sent and kept before the typed line is.
  EXPECT_EQ(Log(), typed + "\r\n\r\n" + answer + "\r\n");
  EXPECT_EQ(client->history().historyBuffer, answer + typed + "\r\n");
}

TEST_F(ClientPlayTest, ReceivedTextIsShownLoggedAndKept) {
  // The literal is split so that the 7 is not read as part of the hex escape before it.
  socket.incoming = "\x1b[1;31mhello\r\n\x18" "7\x19\x1a";
  client->OnDataArrival();
  EXPECT_EQ(Main(), "hello\r\n");
  EXPECT_EQ(Log(), "\x1b[1;31mhello\r\n\r\n");
  EXPECT_EQ(client->history().historyBuffer, "\x1b[1;31mhello\r\n");
  EXPECT_NE(Trace().find("Interpreting 7\r\n"), std::string::npos);

  socket.state = kSocketClosed;  // nothing is taken while not connected
  socket.incoming = "late";
  client->OnDataArrival();
  EXPECT_EQ(socket.incoming, "late");
}

TEST_F(ClientPlayTest, NothingHalfReceivedCarriesIntoTheNextConnection) {
  // Ends inside both a telnet subnegotiation and a status block. If either were carried over, it
  // would swallow the "Welcome" of the next connection.
  socket.incoming = "bye\r\n\xff\xfa\x18" "\x18" "1";
  client->OnDataArrival();
  client->OnClosed();
  ConnectAndEstablish();
  socket.incoming = "Welcome\r\n";
  client->OnDataArrival();
  EXPECT_EQ(Main(), "bye\r\nWelcome\r\n");
  EXPECT_TRUE(client->pipeline().pendingStatus().empty());
}

TEST_F(ClientPlayTest, InjectedTextSkipsTheHistory) {
  // Called directly, this shows and logs the text; it is not kept as it would be on arriving
  // through OnDataArrival.
  client->ProcessIncoming("word");
  EXPECT_EQ(Main(), "word");
  EXPECT_EQ(Log(), "word\r\n");
  EXPECT_TRUE(client->history().historyBuffer.empty());
}

TEST_F(ClientPlayTest, EscapeHidesTheWindowAndTheShowRequestBringsItBack) {
  client->OnInputEscape();
  EXPECT_FALSE(ui.visible);
  // An empty file is enough, since its presence is the request.
  std::ofstream(client->ShowRequestPath()) << "";
  client->OnHousekeepingTick();
  EXPECT_TRUE(ui.visible);
}

TEST_F(ClientPlayTest, StartUpStateOfTheLanguage) {
  EXPECT_EQ(client->flags().Label(17), "17");
  EXPECT_EQ(client->flags().Value(17), 0);
  EXPECT_EQ(client->windowLabels().Label(1), "Custom 1");
  EXPECT_EQ(client->windowLabels().Label(4), "Custom 4");
  client->variables().SetVariable("X", "1");
  client->Start();  // start-up reloads the triggers, which empties the variables
  EXPECT_EQ(client->variables().variableCount(), 0);
}

}  // namespace
}  // namespace bw::testing
