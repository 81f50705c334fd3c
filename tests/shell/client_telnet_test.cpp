// Telnet options as a whole session meets them: the server echoing for itself around a
// password prompt, and what the client answers to the options it takes part in.
#include <gtest/gtest.h>

#include "client_fixture.h"
#include "net/telnet.h"

namespace bw::testing {
namespace {

const std::string kWillEcho = "\xFF\xFB\x01";
const std::string kWontEcho = "\xFF\xFC\x01";

class ClientTelnetTest : public ClientFixture {
 protected:
  // A fresh start with these options for the site "mud", which is then chosen.
  void StartWith(const std::string& options) {
    socket = FakeSocket{};
    std::ofstream(dir.path() / "home" / "site-options.txt", std::ios::binary) << "[mud]\r\n" << options << "\r\n";
    Restart();
    AddSite("mud", "");
  }
  std::string Exchange(const std::string& bytes) {
    socket.sent.clear();
    Receive(bytes);
    return socket.sent;
  }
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
  client->OnInputEnter("hunter2");
  // As typed: nothing in a password is a command for the client.
  client->OnInputEnter("#again;;%x\\.@");
  client->RunCommandLines("trigger-sent\r\n");
  EXPECT_EQ(socket.sent, "hunter2\r\n#again;;%x\\.@\r\ntrigger-sent\r\n");
  EXPECT_EQ(Trace().find("AGAIN"), std::string::npos) << Trace();
  Receive("*******\n\r" + kWontEcho + "Welcome!\n\r");
  EXPECT_FALSE(ui.inputHidden);
  client->OnInputEnter("look");

  for (const std::string& kept : {Main(), Log(), client->history().historyBuffer.str()}) {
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
  socket.hungUp = true;  // gone before the password: the player is told, the password is not shown
  client->OnInputEnter("swordfish");
  EXPECT_NE(Main().find("the line was not sent"), std::string::npos) << Main();
  EXPECT_EQ(Main().find("swordfish"), std::string::npos) << Main();
  EXPECT_TRUE(ui.inputHidden);
  socket.hungUp = false;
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

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
  return n;
}

// A server repeating an offer or a request gets one answer while the option stays in effect,
// whether the repetitions come in one receipt or many; taken back, the option is agreed anew,
// and so it is on the next connection. GMCP says who the client is once per connection.
TEST_F(ClientTelnetTest, AnOptionInEffectIsNotAcknowledgedAgain) {
  const std::string naws = "\xFF\xFB\x1F" + NawsMessage(0, 0);
  const struct {
    const char* name;
    std::string options;
    std::string request, withdrawal, answer, againAnswer;
  } cases[] = {
      {"GMCP", "gmcp=on", "\xFF\xFB\xC9", "\xFF\xFC\xC9", "", std::string(kGmcpDo)},
      {"CHARSET offered", "encoding=utf-8", "\xFF\xFB\x2A", "\xFF\xFC\x2A", std::string(kCharsetDo), std::string(kCharsetDo)},
      {"CHARSET asked", "encoding=utf-8", "\xFF\xFD\x2A", "\xFF\xFE\x2A", std::string(kCharsetWill), std::string(kCharsetWill)},
      {"NAWS", "naws=on", "\xFF\xFD\x1F", "\xFF\xFE\x1F", naws, naws},
      {"COMPRESS2", "compress=on", "\xFF\xFB\x56", "\xFF\xFC\x56", "\xFF\xFD\x56", "\xFF\xFD\x56"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartWith(c.options);
    ConnectAndEstablish();
    const std::string first = Exchange(c.request);
    if (!c.answer.empty()) {
      EXPECT_EQ(first, c.answer);
    }
    EXPECT_EQ(Exchange(Repeated(c.request, 50)), "");
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Exchange(c.request), "");
    EXPECT_EQ(Exchange(c.withdrawal + c.request), c.againAnswer);
    client->OnDisconnectClicked();
    ConnectAndEstablish();
    EXPECT_EQ(Exchange(c.request + c.request), first);
  }
  // The one handshake: DO GMCP, Core.Hello, Core.Supports.Set.
  StartWith("gmcp=on");
  ConnectAndEstablish();
  const std::string handshake = Exchange("\xFF\xFB\xC9");
  EXPECT_EQ(handshake.rfind(kGmcpDo, 0), 0u);
  EXPECT_EQ(Count(handshake, "Core.Hello"), 1u);
  EXPECT_EQ(Count(handshake, "Core.Supports.Set"), 1u);
}

// The terminal type keeps its own rule: every DO TERMINAL-TYPE is answered, as a server that
// restarts under its players (a copyover) asks again on the same connection and waits.
TEST_F(ClientTelnetTest, EveryTerminalTypeRequestIsAnswered) {
  ConnectAndEstablish();
  EXPECT_EQ(Exchange(Repeated("\xFF\xFD\x18", 3)), Repeated(std::string(kTerminalTypeAnswer), 3));
}

// With the site's window-size option on, the server learns the main window's size in
// characters when it asks and whenever it changes; without it the request goes unanswered.
TEST_F(ClientTelnetTest, WindowSizeGoesToAServerThatAsked) {
  const std::string doNaws = "\xFF\xFD\x1F";
  StartWith("naws=on");
  client->OnWindowSizeChanged(80, 24);
  ConnectAndEstablish();
  const std::string shown = Main();
  socket.sent.clear();
  client->OnWindowSizeChanged(100, 30);
  EXPECT_EQ(socket.sent, "");  // not asked yet
  EXPECT_EQ(Exchange(doNaws), "\xFF\xFB\x1F" + NawsMessage(100, 30));
  socket.sent.clear();
  client->OnWindowSizeChanged(132, 255);
  client->OnWindowSizeChanged(132, 255);
  EXPECT_EQ(socket.sent, NawsMessage(132, 255));
  EXPECT_EQ(client->history().historyBuffer.find("\xFF\xFA"), std::string::npos);  // never shown or kept
  EXPECT_EQ(Main(), shown);
  Exchange("\xFF\xFE\x1F");  // DONT NAWS
  socket.sent.clear();
  client->OnWindowSizeChanged(90, 40);
  EXPECT_EQ(socket.sent, "");

  StartWith("gmcp=on");
  ConnectAndEstablish();
  EXPECT_EQ(Exchange(doNaws), "");
  client->OnWindowSizeChanged(90, 40);
  EXPECT_EQ(socket.sent, "");
}

}  // namespace
}  // namespace bw::testing
