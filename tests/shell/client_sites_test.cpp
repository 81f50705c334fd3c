#include <gtest/gtest.h>

#include "client_fixture.h"
#include "sites/site_file.h"
#include "sites/site_options.h"

#include <fstream>
#include "sites/site_record_print.h"
#include "output/window_listing.h"

namespace bw::testing {
namespace {

class ClientSitesTest : public ClientFixture {
 protected:
  std::filesystem::path SiteFile() const { return SiteFilePath(dir.path() / "home"); }
  void WriteSites(const SiteList& sites) {
    ASSERT_TRUE(SaveSiteList(SiteFile(), sites, [](std::string_view) {}));
  }
  static SiteRecord Site(const std::string& name, std::int32_t port) {
    return {name, "s" + name, name + ".example.org", "alt", port, port + 1000, "", "d"};
  }
  std::vector<std::string> Entries() { return client->connectionBar().entries(); }
  std::string Window() { return GameShown(client->window(kMainWindow)); }
};

TEST_F(ClientSitesTest, StartFillsTheSelectorInFileOrderAndChoosesTheFirst) {
  const SiteList sites = {Site("Zed", 4000), Site("Alpha", 5000), Site("Mid", 6000)};
  WriteSites(sites);
  Restart();
  EXPECT_EQ(client->siteList, sites);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Zed", "Alpha", "Mid"}));
  EXPECT_EQ(client->connectionBar().selected(), 0);
  EXPECT_EQ(client->connectionBar().site(), "Zed.example.org");
  EXPECT_EQ(client->connectionBar().pport(), "4000");
  EXPECT_EQ(client->connectionBar().sport(), "5000");
  EXPECT_EQ(client->currentSite, sites[0]);
}

TEST_F(ClientSitesTest, StartWithoutAFileCreatesItEmptyAndKeepsTheDefaults) {
  ASSERT_TRUE(std::filesystem::exists(SiteFile()));
  EXPECT_EQ(std::filesystem::file_size(SiteFile()), 0u);
  EXPECT_TRUE(client->siteList.empty());
  EXPECT_TRUE(Entries().empty());
  EXPECT_EQ(client->connectionBar().selected(), -1);
  EXPECT_EQ(client->connectionBar().site(), "");
  EXPECT_EQ(client->connectionBar().pport(), "23");
  EXPECT_EQ(client->connectionBar().sport(), "5023");
  EXPECT_EQ(client->currentSite, SiteRecord{});
}

TEST_F(ClientSitesTest, ManagerClosingTakesTheFileAgain) {
  WriteSites({Site("Old", 4000)});
  Restart();
  client->connectionBar().TypeSite("typed.example.org");
  client->connectionBar().TypePport("1234");
  WriteSites({Site("New", 7000), Site("Old", 4000)});
  client->OnSiteManagerClosed();
  EXPECT_EQ(Entries(), (std::vector<std::string>{"New", "Old"}));
  EXPECT_EQ(client->connectionBar().selected(), 0);
  EXPECT_EQ(client->connectionBar().site(), "New.example.org");
  EXPECT_EQ(client->connectionBar().pport(), "7000");
  EXPECT_EQ(client->currentSite.name, "New");

  // With no sites left the bar and the current site keep what they hold.
  WriteSites({});
  client->connectionBar().TypeSite("typed.example.org");
  client->OnSiteManagerClosed();
  EXPECT_TRUE(Entries().empty());
  EXPECT_EQ(client->connectionBar().site(), "typed.example.org");
  EXPECT_EQ(client->currentSite.name, "New");
}

// The chosen site's options decide how its connection talks: with encoding=utf-8 the server's
// UTF-8 shows as such and its charset offer is accepted; a plain site answers nothing, as ever
// (and shows 0xC3 as line drawing).
TEST_F(ClientSitesTest, SiteOptionsDecideTheEncodingAndItsNegotiation) {
  const std::string willCharset = "\xff\xfb\x2a";
  const std::string request = "\xff\xfa\x2a\x01;ISO-8859-1;UTF-8\xff\xf0";
  for (const bool utf8 : {true, false}) {
    WriteSites({Site("Mux", 4000)});
    std::ofstream(SiteOptionsFile::PathIn(dir.path() / "home"), std::ios::binary)
        << "[sMux]\r\nencoding=" << (utf8 ? "utf-8" : "windows-1252") << "\r\n";
    Restart();
    ConnectAndEstablish();
    socket.sent.clear();
    socket.incoming = willCharset + "caf\xc3\xa9" + request;
    client->OnDataArrival();
    EXPECT_EQ(GameText(client->window(kMainWindow)), utf8 ? U"caf\u00e9" : U"caf\u251c\u00a9") << utf8;
    EXPECT_EQ(socket.sent, utf8 ? std::string("\xff\xfd\x2a\xff\xfa\x2a\x02UTF-8\xff\xf0") : "") << utf8;
    EXPECT_EQ(client->TypedTextIsUtf8(), utf8);
    // The log and the history keep the bytes as they came.
    EXPECT_EQ(client->history().historyBuffer, willCharset + "caf\xc3\xa9" + request);
  }
}

// A site with gmcp=on takes the server's offer, says who it is, and fills the status slots from
// the character's vitals; a plain site stays silent and its slots untouched.
TEST_F(ClientSitesTest, GmcpVitalsFillTheStatusSlotsOnlyWhenTurnedOn) {
  const std::string will = "\xff\xfb\xc9";
  const std::string vitals = "\xff\xfa\xc9" R"(Char.Vitals {"hp":250,"maxhp":"500"})" "\xff\xf0";
  for (const bool gmcp : {true, false}) {
    WriteSites({Site("Mud", 4000)});
    std::ofstream(SiteOptionsFile::PathIn(dir.path() / "home"), std::ios::binary)
        << "[sMud]\r\ngmcp=" << (gmcp ? "on" : "off") << "\r\n";
    Restart();
    ConnectAndEstablish();
    socket.sent.clear();
    // Split inside the message: it is held until whole.
    socket.incoming = will + "hello" + vitals.substr(0, 9);
    client->OnDataArrival();
    socket.incoming = vitals.substr(9) + "\r\n";
    client->OnDataArrival();
    EXPECT_EQ(Window(), "hello\r\n");
    const std::string hello = "\xff\xfd\xc9\xff\xfa\xc9" R"(Core.Hello {"client":"Brackwater","version":"2.1.293"})"
                              "\xff\xf0\xff\xfa\xc9" R"(Core.Supports.Set ["Char 1"])" "\xff\xf0";
    EXPECT_EQ(socket.sent, gmcp ? hello : "") << gmcp;
    EXPECT_EQ(client->status().Value(8), gmcp ? "250" : "") << gmcp;
    EXPECT_EQ(client->status().Value(7), gmcp ? "500" : "") << gmcp;
  }
}

// An address typed into the bar, or given from outside, that is a saved site's (host in any
// letter case) chooses that site: the first such in file order, unless the chosen site is at
// that address. Its init string, options and log folder go with it.
TEST_F(ClientSitesTest, AnAddressOfASavedSiteChoosesThatSite) {
  SiteRecord alpha = Site("Alpha", 4000), twin = Site("Twin", 4000), beta = Site("Beta", 5000);
  twin.host = alpha.host;
  alpha.initString = "alpha-login#10#";
  twin.initString = "twin-login#10#";
  beta.initString = "beta-login#10#";
  WriteSites({beta, alpha, twin});
  std::ofstream(SiteOptionsFile::PathIn(dir.path() / "home"), std::ios::binary) << "[sAlpha]\r\nmacro-prefix=/\r\n";
  const struct {
    const char* name;
    int chosenFirst;  // in the selector before Connect
    const char* host;
    const char* port;
    bool fromOutside;
    int chosen;
    const char* sent;
  } cases[] = {
      {"typed over another site", 0, "ALPHA.example.ORG", "4000", false, 1, "alpha-login\n"},
      {"the chosen twin stays", 2, "Alpha.example.org", "4000", false, 2, "twin-login\n"},
      {"from the command line", -1, "alpha.example.org", "4000", true, 1, "alpha-login\n"},
      {"no saved site there", 0, "alpha.example.org", "4001", false, 0, ""},
      {"from outside, no site there", -1, "elsewhere.example.org", "4000", true, -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    socket = FakeSocket{};
    Restart();
    if (c.chosenFirst >= 0) client->ChooseSite(c.chosenFirst);
    if (c.fromOutside) {
      client->ConnectTo(c.host, static_cast<std::uint16_t>(std::stoi(c.port)));
    } else {
      client->connectionBar().TypeSite(c.host);
      client->connectionBar().TypePport(c.port);
      client->OnConnectClicked();
    }
    EXPECT_EQ(client->connectionBar().selected(), c.chosen);
    EXPECT_EQ(client->connectionBar().site(), c.host);  // what was typed stays
    const bool found = c.chosen >= 0 && c.chosen != c.chosenFirst;
    EXPECT_EQ(Trace().find(std::string(c.host) + ":" + c.port + " is the saved site \"") != std::string::npos, found) << Trace();
    if (c.chosen >= 0) {
      EXPECT_EQ(client->connectionBar().sport(), std::to_string(client->siteList[static_cast<std::size_t>(c.chosen)].altPort));
    }
    socket.state = kSocketConnected;
    client->OnConnected();
    EXPECT_EQ(socket.sent, c.sent);
    const std::string shortName = c.chosen >= 0 ? client->siteList[static_cast<std::size_t>(c.chosen)].shortName : "";
    EXPECT_TRUE(std::filesystem::exists(LogPath(clock.today, shortName)));
    socket.sent.clear();
    client->OnInputEnter("/walk");  // Alpha's macro prefix: no such macro, nothing sent
    EXPECT_EQ(socket.sent, c.chosen == 1 ? "" : "/walk\r\n");
  }
}

// --site: the saved site of that short name is chosen and connected to.
TEST_F(ClientSitesTest, ConnectToSiteByShortName) {
  SiteRecord beta = Site("Beta", 5000);
  beta.initString = "beta-login#10#";
  WriteSites({Site("Alpha", 4000), beta});
  Restart();
  EXPECT_FALSE(client->ConnectToSite("sGamma"));
  EXPECT_NE(Trace().find("No saved site has the short name \"sGamma\""), std::string::npos) << Trace();
  EXPECT_TRUE(socket.connects.empty());
  EXPECT_TRUE(client->ConnectToSite("sBeta"));
  EXPECT_EQ(Trace().find("is the saved site"), std::string::npos);  // chosen by name, not found by address
  EXPECT_EQ(socket.connects, (std::vector<std::string>{"Beta.example.org:5000"}));
  EXPECT_EQ(client->connectionBar().selected(), 1);
  socket.state = kSocketConnected;
  client->OnConnected();
  EXPECT_EQ(socket.sent, "beta-login\n");
}

// A site with colours=full shows 256-colour text on a background; any other site reads the
// same bytes by the classic rules, where 38 is an unknown colour and the background is kept
// unseen.
TEST_F(ClientSitesTest, FullColourOnlyForTheSiteThatAsksForIt) {
  for (const bool full : {true, false}) {
    WriteSites({Site("Mud", 4000)});
    std::ofstream(SiteOptionsFile::PathIn(dir.path() / "home"), std::ios::binary)
        << "[sMud]\r\ncolours=" << (full ? "full" : "classic") << "\r\n";
    Restart();
    ConnectAndEstablish();
    client->window(kMainWindow).Clear();  // the client's own line about the connection
    socket.incoming = "\x1b[38;5;196;44mred\x1b[0m.";
    client->OnDataArrival();
    EXPECT_EQ(Listing(client->window(kMainWindow)), full ? "{FF0000 on 4040C0}red{C0C0C0}." : "{7F7F7F}red{C0C0C0}.")
        << full;
  }
}

// GMCP and status blocks both set slots: the later in the stream wins, however it was cut.
TEST_F(ClientSitesTest, GmcpAndStatusBlocksApplyInStreamOrderWhateverTheCut) {
  const std::string vitals = "\xff\xfa\xc9" R"(Char.Vitals {"hp":9})" "\xff\xf0";
  const std::string block = "\x18" "1,8,7\x19\x1a";
  WriteSites({Site("Mud", 4000)});
  std::ofstream(SiteOptionsFile::PathIn(dir.path() / "home"), std::ios::binary) << "[sMud]\r\ngmcp=on\r\n";
  Restart();
  for (const auto& [stream, last] : {std::pair<std::string, std::string>{vitals + "a" + block + "b", "7"},
                                     {block + "a" + vitals + "b", "9"}}) {
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
      ConnectAndEstablish();
      socket.incoming = stream.substr(0, cut);
      client->OnDataArrival();
      socket.incoming = stream.substr(cut);
      client->OnDataArrival();
      EXPECT_EQ(client->status().Value(8), last) << "cut at " << cut;
      client->OnDisconnectClicked();
    }
  }
}

// On a site whose macro prefix is "/", "@set" goes to the game and "/walk" runs the macro;
// statements and the empty-command mark stay as they are. Other sites keep "@".
TEST_F(ClientSitesTest, TheSitesMacroPrefixStartsMacroCalls) {
  std::filesystem::create_directories(dir.path() / "home" / "macros");
  std::ofstream(dir.path() / "home" / "macros" / "walk.macro", std::ios::binary) << "north\r\n";
  for (const char* prefix : {"/", ""}) {
    WriteSites({Site("Mux", 4000)});
    std::ofstream(SiteOptionsFile::PathIn(dir.path() / "home"), std::ios::binary)
        << (*prefix != 0 ? std::string("[sMux]\r\nmacro-prefix=") + prefix + "\r\n" : std::string());
    Restart();
    ConnectAndEstablish();
    socket.sent.clear();
    for (const char* line : {"@set me=ANSI", "/walk", "@walk", "\\.@raw", "#ECHO 2 echoed", "#IFNULL %NONE /walk"}) {
      client->OnInputEnter(line);
    }
    const std::string expected = *prefix != 0 ? "@set me=ANSI\r\nnorth\r\n@walk\r\n@raw\r\nnorth\r\n"
                                              : "/walk\r\nnorth\r\n@raw\r\n/WALK\r\n";
    EXPECT_EQ(socket.sent, expected) << prefix;
    EXPECT_EQ(Shown(client->window(2)), "ECHOED\r\n") << prefix;
  }
}

// Statements capitalise their text; on a UTF-8 site only the ASCII letters, so that the bytes
// of other characters stay whole.
TEST_F(ClientSitesTest, StatementsKeepUtf8TextWhole) {
  WriteSites({Site("Mux", 4000)});
  std::ofstream(SiteOptionsFile::PathIn(dir.path() / "home"), std::ios::binary) << "[sMux]\r\nencoding=utf-8\r\n";
  Restart();
  ConnectAndEstablish();
  client->OnInputEnter("#ECHO 2 caf\xc3\xa9 \xe2\x86\x92 nord \xe2\x82\xac");
  client->OnInputEnter("#SV word \xc3\xa9t\xc3\xa9");
  client->OnInputEnter("#ECHO 3 %WORD x");
  EXPECT_EQ(client->window(2).Text(), U"CAF\u00e9 \u2192 NORD \u20ac\r\n");
  EXPECT_EQ(client->window(3).Text(), U"\u00e9T\u00e9 X\r\n");
}

}  // namespace
}  // namespace bw::testing
