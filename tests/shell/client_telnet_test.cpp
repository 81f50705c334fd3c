// Telnet options as a whole session meets them: the server echoing for itself around a
// password prompt, and what the client answers to the options it takes part in.
#include <gtest/gtest.h>

#include "client_fixture.h"

namespace bw::testing {
namespace {

const std::string kWillEcho = "\xFF\xFB\x01";
const std::string kWontEcho = "\xFF\xFC\x01";

class ClientTelnetTest : public ClientFixture {
 protected:
  void Receive(const std::string& bytes) {
    socket.incoming = bytes;
    client->OnDataArrival();
  }
  std::string Main() { return Shown(client->window(kMainWindow)); }
  std::string Log() const { return ReadFile(LogPath(clock.today)); }
};

// A login as a DikuMUD-family server runs it: the password is sent as typed and found
// nowhere else; the server's own echo shows; WONT ECHO ends it.
TEST_F(ClientTelnetTest, PasswordUnderWillEchoIsSentAndWrittenNowhere) {
  ConnectAndEstablish();
  Receive("By what name are you known?\n\r");
  client->OnInputEnter("Gandalf");
  Receive("Password: " + kWillEcho);
  EXPECT_TRUE(ui.inputHidden);
  socket.sent.clear();
  client->OnInputEnter("hunter2;;again");
  client->RunCommandLines("trigger-sent\r\n");
  EXPECT_EQ(socket.sent, "hunter2\r\nagain\r\ntrigger-sent\r\n");
  Receive("*******\n\r" + kWontEcho + "Welcome!\n\r");
  EXPECT_FALSE(ui.inputHidden);
  client->OnInputEnter("look");

  for (const std::string& kept : {Main(), Log(), client->history().historyBuffer}) {
    EXPECT_EQ(kept.find("hunter2"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("again"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("trigger-sent"), std::string::npos) << kept;
    EXPECT_NE(kept.find("*******"), std::string::npos) << kept;
    EXPECT_NE(kept.find("Gandalf"), std::string::npos) << kept;
    EXPECT_NE(kept.find("look"), std::string::npos) << kept;
  }
  EXPECT_EQ(client->inputHistory().lines(), (std::deque<std::string>{"Gandalf", "look"}));
}

// The state belongs to one connection; hiding the echo by other means changes nothing.
TEST_F(ClientTelnetTest, HiddenInputEndsWithTheConnectionAndInkIsAnotherMatter) {
  ConnectAndEstablish();
  Receive("Password: " + kWillEcho);
  EXPECT_TRUE(ui.inputHidden);
  client->OnDisconnectClicked();
  ConnectAndEstablish();
  EXPECT_FALSE(ui.inputHidden);
  socket.sent.clear();
  client->OnInputEnter("north");
  EXPECT_EQ(socket.sent, "north\r\n");
  EXPECT_NE(client->history().historyBuffer.find("north"), std::string::npos);

  client->OnInputEnter("#INK 0");
  client->OnInputEnter("quiet");
  EXPECT_FALSE(ui.inputHidden);
  EXPECT_NE(Log().find("quiet"), std::string::npos);
  EXPECT_NE(client->history().historyBuffer.find("quiet"), std::string::npos);
}

}  // namespace
}  // namespace bw::testing
