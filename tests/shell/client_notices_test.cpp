#include <gtest/gtest.h>

#include <functional>

#include "client_fixture.h"
#include "sites/site_options.h"

namespace bw::testing {
namespace {

class ClientNoticesTest : public ClientFixture {
 protected:
  // The client's own lines in the main window, which are the text in its own colour.
  std::string Notices() const {
    const RichText& main = client->window(kMainWindow);
    std::u32string text;
    for (std::size_t i = 0; i < main.Length(); ++i) {
      if (main.StyleAt(i) == kLocalStyle) text.push_back(main.Text()[i]);
    }
    return EncodeCp1252(text);
  }
  void Type(const std::string& line) { client->OnInputEnter(line); }
  void WriteMacro(const std::string& name, const std::string& body) {
    std::filesystem::create_directories(dir.path() / "home" / "macros");
    std::ofstream(dir.path() / "home" / "macros" / (name + ".macro"), std::ios::binary) << body;
  }
};

TEST_F(ClientNoticesTest, TheConnectionsEventsAreToldInTheMainWindow) {
  const struct {
    const char* name;
    std::function<void()> act;
    std::string notices;
  } cases[] = {
      {"closed by the server",
       [this] {
         ConnectAndEstablish();
         client->OnClosed();
       },
       "Connected to 127.0.0.1:4000\r\nConnection closed by the server\r\n"},
      {"encrypted",
       [this] {
         socket.security = "TLS 1.3, TLS_AES_256_GCM_SHA384";
         ConnectAndEstablish();
       },
       "Connected to 127.0.0.1:4000 (TLS 1.3, TLS_AES_256_GCM_SHA384)\r\n"},
      {"lost",
       [this] {
         ConnectAndEstablish();
         client->OnError(10054, "Connection reset by peer", 0);
       },
       "Connected to 127.0.0.1:4000\r\nConnection lost: Connection reset by peer\r\n"},
      {"never made",
       [this] {
         client->connectionBar().TypeSite("::1");
         client->OnConnectClicked();
         client->OnError(10061, "Connection refused", 0);
       },
       "Could not connect to [::1]:23: Connection refused\r\n"},
      {"refused before trying",
       [this] {
         client->connectionBar().TypeSite(" ");
         client->OnConnectClicked();
       },
       "Could not connect: No host name given\r\n"},
      {"disconnected",
       [this] {
         ConnectAndEstablish();
         client->OnDisconnectClicked();
       },
       "Connected to 127.0.0.1:4000\r\nDisconnected\r\n"},
  };
  for (const auto& c : cases) {
    Restart();
    socket = FakeSocket{};
    c.act();
    EXPECT_EQ(Notices(), c.notices) << c.name;
    EXPECT_EQ(GameShown(client->window(kMainWindow)), "") << c.name;
  }
  // The trace keeps its own lines.
  EXPECT_NE(Trace().find("prev instance:False"), std::string::npos);
}

// The client's words are its own: the server's text around them is logged, kept and tested by
// triggers as before, and they are not.
TEST_F(ClientNoticesTest, NoticesAreNeitherLoggedNorKeptNorOfferedToTriggers) {
  std::filesystem::create_directories(dir.path() / "home" / "triggers");
  std::ofstream(dir.path() / "home" / "triggers" / "t.trigger", std::ios::binary)
      << "pattern1=Connect\r\naction=#ECHO 2 fired\r\n";
  Restart();
  ConnectAndEstablish();
  socket.incoming = "prompt> ";
  client->OnDataArrival();
  client->OnError(10054, "Connection reset by peer", 0);
  EXPECT_EQ(Shown(client->window(kMainWindow)),
            "Connected to 127.0.0.1:4000\r\nprompt> \r\nConnection lost: Connection reset by peer\r\n");
  EXPECT_EQ(ReadFile(LogPath(clock.today)), "prompt> \r\nSock 10054 Connection reset by peer 0\r\n");
  EXPECT_EQ(client->history().historyBuffer, "prompt> ");
  EXPECT_EQ(Shown(client->window(2)), "");
  EXPECT_NE(Trace().find("Sock 10054 Connection reset by peer 0"), std::string::npos);
}

// Once for each typed or bulk text of which something was meant for the server; what runs
// locally says nothing. The typed line is still there for Up.
TEST_F(ClientNoticesTest, ALineTypedWhileNotConnectedSaysItWasNotSent) {
  WriteMacro("walk", "north\r\neast\r\nsouth\r\n");
  const std::string kNotSent = "Not connected: the line was not sent (Connect is Alt+O)\r\n";
  const struct {
    const char* typed;
    bool told;
  } cases[] = {{"look", true}, {"", true}, {"@walk", true}, {"#echo 2 hi", false}, {"#SV x 1", false}};
  for (const auto& c : cases) {
    Restart();
    Type(c.typed);
    EXPECT_EQ(Notices(), c.told ? kNotSent : "") << c.typed;
  }
  Restart();
  Type("look");
  client->OnBulkSend("a\r\nb");
  EXPECT_EQ(Notices(), kNotSent + kNotSent);
  EXPECT_EQ(std::vector<std::string>(client->inputHistory().lines().begin(), client->inputHistory().lines().end()),
            std::vector<std::string>{"look"});
  EXPECT_EQ(socket.sent, "");

  ConnectAndEstablish();
  Type("look");
  EXPECT_EQ(socket.sent, "look\r\n");
  EXPECT_EQ(Notices(), kNotSent + kNotSent + "Connected to 127.0.0.1:4000\r\n");
}

// On a MUSH "@set" is the game's own command: the player is told how to send it as it is, and
// that way works.
TEST_F(ClientNoticesTest, AMissingMacroSaysHowToSendTheLineAsItIs) {
  const struct {
    const char* prefix;  // the site's macro prefix, "" for the default
    const char* typed;
    const char* escaped;  // the way out the notice offers
    const char* trace;    // what the trace still says
  } cases[] = {{"", "@set me=ANSI", "\\.@set me=ANSI", "UNKNOWN MACRO for command me=ANSI"},
               {"!", "!set me=ANSI", "\\.!set me=ANSI", "UNKNOWN MACRO for command me=ANSI"},
               {"", "@Set/quiet me=ANSI", "\\.@Set/quiet me=ANSI", "\"Set/quiet\" refused"}};
  for (const auto& c : cases) {
    const std::string prefix = *c.prefix != 0 ? c.prefix : "@";
    SiteRecord site{"Mux", "mux", "127.0.0.1", "", 4000, 4001, "", ""};
    std::ofstream(SiteOptionsFile::PathIn(dir.path() / "home"), std::ios::binary)
        << (*c.prefix != 0 ? std::string("[mux]\r\nmacro-prefix=") + c.prefix + "\r\n" : std::string());
    Restart();
    client->siteList = {site};
    client->connectionBar().SetEntries({site.name});
    client->ChooseSite(0);
    ConnectAndEstablish();
    socket.sent.clear();
    Type(c.typed);
    const std::string typed = c.typed;
    const std::string name = typed.substr(1, typed.find(' ') - 1);
    EXPECT_EQ(Notices(), "Connected to 127.0.0.1:4000\r\nNo macro named \"" + name + "\": type \\." + prefix + name +
                             " to send the line as it is, or choose another macro prefix for this site\r\n")
        << c.typed;
    EXPECT_EQ(socket.sent, "") << c.typed;
    Type(c.escaped);
    EXPECT_EQ(socket.sent, typed + "\r\n") << c.escaped;
    EXPECT_NE(Trace().find(c.trace), std::string::npos) << c.typed;
  }
}

// With "&Debug" off, as it starts, the trace shows nothing: the main window still answers.
TEST_F(ClientNoticesTest, UnknownStatementsAndHelpAnswerInTheMainWindow) {
  client->OnDebugToggled(false);
  Type("#frobnicate now");
  EXPECT_EQ(Notices(), "Unknown statement: #FROBNICATE (type #HELP for the list)\r\n");
  Type("#help");
  const std::string notices = Notices();
  EXPECT_EQ(std::count(notices.begin(), notices.end(), '\n'), 1 + 22);
  EXPECT_NE(notices.find("\r\nOVERRIDE par1 : sets an override directory for macros\r\n"), std::string::npos);
  EXPECT_TRUE(notices.ends_with("par2 is an operand of + - * / \r\n"));
  EXPECT_EQ(Trace(), "");

  client->OnDebugToggled(true);
  Type("#frobnicate");
  Type("#HELP");
  EXPECT_NE(Trace().find("Unknown key word FROBNICATE\r\n"), std::string::npos);
  EXPECT_NE(Trace().find("OVERRIDE par1 : sets an override directory for macros\r\n"), std::string::npos);
}

// What shows the connection outside the main window (the tray icon's tooltip) follows it.
TEST_F(ClientNoticesTest, TheConnectionsStateIsToldToTheWindowSide) {
  AddSite("", "");
  ConnectAndEstablish();
  client->OnClosed();
  client->connectionBar().TypeSite("127.0.0.2");
  client->OnConnectClicked();
  EXPECT_EQ(ui.connectionStates,
            (std::vector<std::string>{"connecting to Site (127.0.0.1:4000)", "connected to Site (127.0.0.1:4000)",
                                      "not connected", "connecting to 127.0.0.2:4000"}));
}

}  // namespace
}  // namespace bw::testing
