/*
 * Takes the client through connecting, losing and closing a connection by calling its event
 * handlers directly, with a fake socket, user interface and clock in place of real ones. The tests
 * check which buttons are enabled, what was sent, and what the trace and the day's log file hold.
 * The socket's state is set by the test, so a connection counts as established only once the test
 * says so and calls the handler.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "client_fixture.h"

namespace bw::testing {
namespace {

using ConnectionTest = ClientFixture;

TEST_F(ConnectionTest, StartsIdleWithTheDefaultBar) {
  EXPECT_TRUE(ui.connectEnabled);
  EXPECT_FALSE(ui.disconnectEnabled);
  EXPECT_EQ(client->connectionBar().pport(), "23");
  EXPECT_EQ(client->connectionBar().sport(), "5023");
  EXPECT_TRUE(client->cleanerText);
  EXPECT_TRUE(client->graphicsMode);
  EXPECT_EQ(client->logDate, clock.today);
  // Noon expressed in milliseconds, 43,200,000.
  EXPECT_EQ(random.seed, 12u * 3600u * 1000u);
}

TEST_F(ConnectionTest, InitStringCodesBecomeBytesAndNothingIsAdded) {
  // A number between two # signs becomes the byte of that value, so #24#1#25##26# is 18, the digit
  // 1, 19 and 1A in hex. The last #24 has no closing sign and is sent as typed.
  const struct {
    const char* init;
    std::string sent;
  } cases[] = {
      {"north#10#south#10#", "north\nsouth\n"},
      {"#24#1#25##26#", std::string("\x18") + "1\x19\x1A"},
      {"#10#x#24", "\nx#24"},
      {"", ""},
  };
  for (const auto& c : cases) {
    Restart();
    socket.sent.clear();
    AddSite("", c.init);
    ConnectAndEstablish();
    EXPECT_EQ(socket.sent, c.sent) << "init \"" << c.init << "\"";
  }
}

TEST_F(ConnectionTest, ConnectedEventOpensTheLogAndFocusesTheInputLine) {
  AddSite("", "hello");
  ConnectAndEstablish();
  EXPECT_EQ(socket.connects, std::vector<std::string>{"127.0.0.1:4000"});
  EXPECT_FALSE(ui.connectEnabled);
  EXPECT_TRUE(ui.disconnectEnabled);
  EXPECT_EQ(ui.focusCount, 1);
  EXPECT_TRUE(client->log().IsOpen());
  // The init string is neither echoed nor logged.
  EXPECT_EQ(ReadFile(LogPath(clock.today)), "");
  EXPECT_EQ(GameShown(client->window(kMainWindow)), "");
  // Only the two start-up lines are there: connecting without trouble adds nothing to the trace.
  EXPECT_EQ(Trace(), "hinstance:4242\r\nprev instance:False\r\n");
}

// The init string may hold a login: with the site chosen but another host or port typed into
// the bar, it is not sent there.
TEST_F(ConnectionTest, TheInitStringGoesOnlyToTheSitesOwnServer) {
  for (const auto& [host, port, sent] : {std::tuple{"127.0.0.1", "4000", "secret\n"}, {"127.0.0.2", "4000", ""},
                                         {"127.0.0.1", "4001", ""}}) {
    Restart();
    AddSite("", "secret#10#");
    socket.sent.clear();
    client->connectionBar().TypeSite(host);
    client->connectionBar().TypePport(port);
    client->OnConnectClicked();
    socket.state = kSocketConnected;
    client->OnConnected();
    EXPECT_EQ(socket.sent, sent) << host << ":" << port;
    // `sent` is a C string, so a first character of zero means that nothing was expected to go
    // out, and the trace must then say so.
    if (*sent == 0) {
      EXPECT_NE(Trace().find("Init string of \"Site\" not sent"), std::string::npos);
    }
  }
}

TEST_F(ConnectionTest, NoSiteChosenSendsNoInitString) {
  ConnectAndEstablish();
  EXPECT_EQ(socket.sent, "");
  EXPECT_TRUE(client->log().IsOpen());
}

// The button has to work while the connection is still being made: no OnConnected has come, and no
// log has been opened yet.
TEST_F(ConnectionTest, DisconnectBeforeConnectedReturnsToIdle) {
  client->connectionBar().TypeSite("127.0.0.1");
  client->OnConnectClicked();
  EXPECT_FALSE(ui.connectEnabled);
  client->OnDisconnectClicked();
  EXPECT_EQ(socket.closes, 1);
  EXPECT_EQ(socket.state, kSocketClosed);
  EXPECT_TRUE(ui.connectEnabled);
  EXPECT_FALSE(ui.disconnectEnabled);
  EXPECT_FALSE(client->log().IsOpen());
}

TEST_F(ConnectionTest, ServerClosingClosesSocketAndLog) {
  ConnectAndEstablish();
  client->OnClosed();
  EXPECT_EQ(socket.state, kSocketClosed);
  EXPECT_TRUE(ui.connectEnabled);
  EXPECT_FALSE(ui.disconnectEnabled);
  EXPECT_FALSE(client->log().IsOpen());
}

TEST_F(ConnectionTest, ErrorLineGoesToTraceLogAndUserAndTheLogStaysOpen) {
  ConnectAndEstablish();
  client->window(kDebugWindow).Clear();
  client->OnError(10061, "", -5);
  // The description is empty, which leaves two blanks between the code and the last number.
  EXPECT_EQ(Trace(), "Sock 10061  -5\r\n");
  EXPECT_EQ(ReadFile(LogPath(clock.today)), "Sock 10061  -5\r\n");
  // An error closes the socket but not the log, unlike OnClosed, which closes both.
  EXPECT_TRUE(client->log().IsOpen());
  EXPECT_TRUE(ui.connectEnabled);
  EXPECT_FALSE(ui.disconnectEnabled);
  EXPECT_EQ(socket.state, kSocketClosed);
  EXPECT_EQ(ui.notices.size(), 1u);

  // The next connection closes the old handle and appends to the same file.
  client->OnError(1, "Connection refused", 111);
  ConnectAndEstablish();
  client->log().AppendLog("again");
  EXPECT_EQ(ReadFile(LogPath(clock.today)), "Sock 10061  -5\r\nSock 1 Connection refused 111\r\nagain\r\n");
}

TEST_F(ConnectionTest, UnusableHostOrPortIsRefusedThroughTheErrorPath) {
  const struct {
    const char* host;
    const char* port;
    const char* why;
  } cases[] = {
      {"", "4000", "No host name given"},
      {"   ", "4000", "No host name given"},
      {"h", "0", "Port \"0\" is not a whole number in 1..65535"},
      {"h", "65536", "Port \"65536\" is not a whole number in 1..65535"},
      {"h", "23.5", "Port \"23.5\" is not a whole number in 1..65535"},
      {"h", "abc", "Port \"abc\" is not a whole number in 1..65535"},
      {"h", "", "Port \"\" is not a whole number in 1..65535"},
  };
  for (const auto& c : cases) {
    client->window(kDebugWindow).Clear();
    client->connectionBar().TypeSite(c.host);
    client->connectionBar().TypePport(c.port);
    client->OnConnectClicked();
    // Nothing clears this list in the loop, so it also proves that no earlier case reached the
    // socket.
    EXPECT_TRUE(socket.connects.empty()) << c.host << ":" << c.port;
    // The two start-up lines come again at each click, so they are written before the host and
    // port are checked. A refusal is reported like a socket error, with code -1 and a closing 0.
    EXPECT_EQ(Trace(), std::string("hinstance:4242\r\nprev instance:False\r\nSock -1 ") + c.why + " 0\r\n");
    EXPECT_TRUE(ui.connectEnabled);
    EXPECT_FALSE(ui.disconnectEnabled);
  }
  client->connectionBar().TypeSite("h");
  // The highest port is accepted, and the blanks around it are dropped before it reaches the
  // socket.
  client->connectionBar().TypePport(" 65535 ");
  client->OnConnectClicked();
  EXPECT_EQ(socket.connects, std::vector<std::string>{"h:65535"});
}

TEST_F(ConnectionTest, ShutdownClosesTheConnectionThenTheLog) {
  ConnectAndEstablish();
  client->Unload();
  EXPECT_EQ(socket.state, kSocketClosed);
  // Unload ends the connection only. The log stays open until Terminate, so the two must be called
  // in this order.
  EXPECT_TRUE(client->log().IsOpen());
  client->Terminate();
  EXPECT_FALSE(client->log().IsOpen());
  EXPECT_EQ(socket.closes, 2);
}

TEST_F(ConnectionTest, ChoosingASiteFillsTheBarAndCurrentSite) {
  AddSite("arda", "");
  EXPECT_EQ(client->currentSite.shortName, "arda");
  EXPECT_EQ(client->connectionBar().site(), "127.0.0.1");
  EXPECT_EQ(client->connectionBar().pport(), "4000");
  // The site's own value replaces the 5023 that the bar starts with, even though it is 0.
  EXPECT_EQ(client->connectionBar().sport(), "0");
  EXPECT_EQ(client->connectionBar().selected(), 0);
}

}  // namespace
}  // namespace bw::testing
