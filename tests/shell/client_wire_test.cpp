// The per-site wire options as a whole session sees them: the transport asked of the socket,
// the trust question after a refused certificate, and the compressed stream.
#include <gtest/gtest.h>

#include "client_fixture.h"
#include "deflate.h"

namespace bw::testing {
namespace {

const std::string kPin(64, 'a');
const std::string kOtherPin(64, 'b');
const std::string kStart = "\xFF\xFA\x56\xFF\xF0";  // IAC SB COMPRESS2 IAC SE
const std::string kOffer = "\xFF\xFB\x56";         // IAC WILL COMPRESS2

class WireTest : public ClientFixture {
 protected:
  std::filesystem::path OptionsFile() const { return dir.path() / "home" / "site-options.txt"; }
  // A fresh start with these options for the site "mud"; then the site is chosen.
  void StartWith(const std::string& options) {
    socket = FakeSocket{};
    std::filesystem::remove_all(dir.path() / "home" / "logs" / "mud");
    std::ofstream(OptionsFile(), std::ios::binary) << options;
    Restart();
    AddSite("mud", "");
  }
  void Receive(const std::string& bytes) {
    socket.incoming = bytes;
    client->OnDataArrival();
  }
  std::string MainText() { return GameShown(client->window(kMainWindow)); }
};

TEST_F(WireTest, SiteOptionsDecideTheTransport) {
  const struct {
    const char* name;
    std::string options;
    ConnectOptions expected;
  } cases[] = {
      {"no options", "", {}},
      {"another site's options", "[other]\r\ntls=on\r\n", {}},
      {"TLS", "[mud]\r\ntls=on\r\n", {true, ""}},
      {"TLS with a pin", "[mud]\r\ntls=on\r\npin=" + kPin + "\r\n", {true, kPin}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartWith(c.options);
    ConnectAndEstablish();
    ASSERT_FALSE(socket.connectOptions.empty());
    EXPECT_EQ(socket.connectOptions.back().tls, c.expected.tls);
    EXPECT_EQ(socket.connectOptions.back().pin, c.expected.pin);
  }
}

TEST_F(WireTest, EncryptedConnectionIsNamedInTheTrace) {
  StartWith("[mud]\r\ntls=on\r\n");
  socket.security = "TLS 1.3, TLS_AES_256_GCM_SHA384";
  ConnectAndEstablish();
  EXPECT_NE(Trace().find("Connected with TLS 1.3, TLS_AES_256_GCM_SHA384\r\n"), std::string::npos) << Trace();
}

// A refused certificate takes the error path, then the player is asked whether to trust it.
// Yes pins it in the file, keeping what else the file holds; No leaves the file alone.
TEST_F(WireTest, RefusedCertificateIsOfferedForPinning) {
  const std::string file = "# mine\r\n[mud]\r\ntls=on\r\ncolour=blue\r\n[other]\r\ngmcp=on\r\n";
  for (const bool trust : {true, false}) {
    SCOPED_TRACE(trust ? "trusted" : "not trusted");
    StartWith(file);
    ui.answer = trust;
    ui.notices.clear();
    ui.questions.clear();
    client->OnConnectClicked();
    socket.refusedCertificate = kOtherPin;
    client->OnError(13, "The certificate is self-signed, and untrusted", 0);

    EXPECT_NE(Trace().find("Sock 13 The certificate is self-signed, and untrusted 0\r\n"), std::string::npos) << Trace();
    EXPECT_TRUE(ui.connectEnabled);
    EXPECT_EQ(socket.state, kSocketClosed);
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_NE(ui.questions[0].find("self-signed"), std::string::npos);
    EXPECT_NE(ui.questions[0].find(kOtherPin), std::string::npos);
    EXPECT_TRUE(ui.notices.empty());
    // The player connects again by hand.
    EXPECT_EQ(socket.connects.size(), 1u);

    const std::string saved = ReadFile(OptionsFile());
    if (trust) {
      EXPECT_EQ(client->CurrentSiteOptions().pin, kOtherPin);
      EXPECT_NE(saved.find("pin=" + kOtherPin), std::string::npos) << saved;
      for (const char* kept : {"# mine", "colour=blue", "[other]", "gmcp=on"}) EXPECT_NE(saved.find(kept), std::string::npos) << kept;
      client->OnConnectClicked();
      EXPECT_EQ(socket.connectOptions.back().pin, kOtherPin);
    } else {
      EXPECT_EQ(saved, file);
      EXPECT_EQ(client->CurrentSiteOptions().pin, "");
    }
  }
}

TEST_F(WireTest, OtherErrorsAskNothing) {
  StartWith("[mud]\r\ntls=on\r\n");
  client->OnConnectClicked();
  client->OnError(1, "Connection refused", 111);
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_EQ(ui.notices, std::vector<std::string>{"Connection refused"});
}

// The server's offer is answered straight on the socket only where the site allows
// compression: not echoed, not logged, not in the history as something sent.
TEST_F(WireTest, OfferToCompressIsAnsweredOnlyWhenAllowed) {
  const std::string offer = "\xFF\xFB\x56";
  for (const bool allowed : {true, false}) {
    SCOPED_TRACE(allowed ? "allowed" : "not allowed");
    StartWith(allowed ? "[mud]\r\ncompress=on\r\n" : "[mud]\r\ngmcp=on\r\n");
    ConnectAndEstablish();
    socket.sent.clear();
    Receive("hi" + offer);
    EXPECT_EQ(socket.sent, allowed ? "\xFF\xFD\x56" : "");
    EXPECT_EQ(MainText(), "hi");
    EXPECT_EQ(client->history().historyBuffer, "hi" + offer);
    EXPECT_EQ(ReadFile(LogPath(clock.today, "mud")), "hi" + offer + "\r\n");
  }
}

// The same stream cut at every point of its start gives the same window, history and
// triggers' view: the receive road sees the inflated text.
TEST_F(WireTest, CompressedStreamCutAnywhereShowsTheSameText) {
  const std::string inflated = "You are in a \x1b[1;32mgreen\x1b[0m room.\r\nExits: north\r\n";
  const std::string head = "Welcome\r\n" + kOffer + kStart;
  const std::string stream = head + Deflate(inflated) + "bye\r\n";
  for (std::size_t cut = 0; cut <= head.size() + 6; ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    StartWith("[mud]\r\ncompress=on\r\n");
    ConnectAndEstablish();
    Receive(stream.substr(0, cut));
    Receive(stream.substr(cut));
    EXPECT_EQ(MainText(), "Welcome\r\nYou are in a green room.\r\nExits: north\r\nbye\r\n");
    EXPECT_EQ(client->history().historyBuffer, head + inflated + "bye\r\n");
  }
}

// A small receipt that inflates to a great deal is handed on over many events, each a bounded
// part of it, while the socket keeps what a server goes on sending (one receipt is taken
// ahead, no more); in the end the window, the history and the log are those of the same text
// sent plain in receipts of the stage's piece size.
TEST_F(WireTest, CompressionBombIsHandedOnOverManyEvents) {
  const std::string head = "\xFF\xFB\x56" + kStart;
  std::string text;
  for (int i = 0; text.size() < (4u << 20); ++i) text += (i % 4096 == 0 ? "\x1b[1;31mMark\x1b[0m " : "") + std::string("Nothing special here.\r\n");
  const std::string after = "plain after the end\r\n";
  const std::string bomb = head + Deflate(text);
  ASSERT_LT(bomb.size() * 100, text.size());

  StartWith("[mud]\r\ncompress=on\r\n");
  ConnectAndEstablish();
  Receive(bomb);
  int events = 1;
  int takenDuringBomb = 0;
  int taken = 0;
  std::size_t largestStep = client->history().historyBuffer.size();
  while (client->HoldsUnread()) {
    // The server sends more all the while.
    if (socket.incoming.empty()) socket.incoming = after;
    const std::size_t before = client->history().historyBuffer.size();
    client->OnDataArrival();
    if (socket.incoming.empty()) {
      ++taken;
      if (before < text.size() / 2) ++takenDuringBomb;
    }
    largestStep = std::max(largestStep, client->history().historyBuffer.size() - before);
    ++events;
  }
  if (!socket.incoming.empty()) {
    client->OnDataArrival();  // the socket's bytes now
    ++taken;
  }
  EXPECT_GT(events, 8);
  EXPECT_LE(takenDuringBomb, 1);
  EXPECT_LE(largestStep, 5 * Mccp2Stream::kMaxPiece);
  EXPECT_EQ(Trace().find("Work stopped"), std::string::npos);
  std::string afters;
  for (int i = 0; i < taken; ++i) afters += after;
  EXPECT_EQ(client->history().historyBuffer, head + text + afters);
  const std::string window = Shown(client->window(kMainWindow));
  const std::string log = ReadFile(LogPath(clock.today, "mud"));

  StartWith("[mud]\r\n");
  ConnectAndEstablish();
  Receive(head);
  for (std::size_t pos = 0; pos < text.size(); pos += Mccp2Stream::kMaxPiece) Receive(text.substr(pos, Mccp2Stream::kMaxPiece));
  for (int i = 0; i < taken; ++i) Receive(after);
  EXPECT_TRUE(window == Shown(client->window(kMainWindow))) << "the windows differ";
  EXPECT_TRUE(log == ReadFile(LogPath(clock.today, "mud"))) << "the logs differ";
}

// Damage in the compressed stream: the trace says so and the connection ends through the
// closed path; the text before the damage stays shown once, and nothing after it arrives.
TEST_F(WireTest, CorruptCompressedStreamClosesTheConnection) {
  StartWith("[mud]\r\ncompress=on\r\n");
  ConnectAndEstablish();
  Receive("before\r\n" + kOffer + kStart + Deflate("inside\r\n", false));
  Receive("\xFF\xFF definitely not deflate data");
  EXPECT_NE(Trace().find("Compressed stream corrupt ("), std::string::npos) << Trace();
  EXPECT_NE(Trace().find("): connection closed\r\n"), std::string::npos) << Trace();
  EXPECT_EQ(socket.state, kSocketClosed);
  EXPECT_TRUE(ui.connectEnabled);
  EXPECT_FALSE(ui.disconnectEnabled);
  EXPECT_FALSE(client->log().IsOpen());
  EXPECT_TRUE(ui.notices.empty());
  EXPECT_EQ(MainText(), "before\r\ninside\r\n");
  EXPECT_TRUE(Shown(client->window(kMainWindow)).ends_with("inside\r\nConnection lost: the compressed stream is corrupt\r\n"));
  EXPECT_EQ(ReadFile(LogPath(clock.today, "mud")), "before\r\n" + kOffer + kStart + "\r\ninside\r\n\r\n");

  // A new connection starts plain again.
  ConnectAndEstablish();
  Receive("fresh\r\n");
  EXPECT_EQ(MainText(), "before\r\ninside\r\nfresh\r\n");
}

}  // namespace
}  // namespace bw::testing
