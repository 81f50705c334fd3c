/*
 * Checks the history viewer against a live session. Bytes put in the fake socket pass through
 * OnDataArrival into the main window and the history buffer, and the viewer draws its pages from
 * that buffer. Drawing a page must neither send anything nor change the buffer, and the reading
 * position holds still only while the history tab is shown.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "client_fixture.h"

namespace bw::testing {
namespace {

class ClientHistoryTest : public ClientFixture {};

TEST_F(ClientHistoryTest, StartUpListsTheCurrentSitesLogs) {
  // SetUp's start has already made the folder; the second start is the one that can find this
  // file.
  std::ofstream(dir.path() / "home" / "logs" / "H.20260101.txt", std::ios::binary) << "old\r\n";
  Restart();
  EXPECT_EQ(client->historyViewer().logFiles(), (std::vector<std::string>{"H.20260101.txt"}));

  AddSite("mud", "");
  client->historyViewer().RefreshLogFiles();
  EXPECT_TRUE(client->historyViewer().logFiles().empty());
}

TEST_F(ClientHistoryTest, PagingOldTextShowsItsColoursAndAnswersNoTelnetCommandAgain) {
  ConnectAndEstablish();
  socket.incoming = std::string("\xff\xfd\x18", 3) + "\x1b[1;31mred\r\n";
  client->OnDataArrival();
  const std::string sentLive = socket.sent;
  // Proves the live request was answered, without which the comparisons with sentLive would show
  // nothing.
  ASSERT_NE(sentLive.find("ANSI"), std::string::npos);
  const std::string history = client->history().historyBuffer.str();

  client->historyViewer().OnHistoryTabChosen(1);
  client->historyViewer().OnKey(HistoryKey::kHome);
  client->historyViewer().Filter("red");
  EXPECT_EQ(socket.sent, sentLive);
  // Answers to the server are kept in the history too, so a repeated one would also show up here.
  EXPECT_EQ(client->history().historyBuffer, history);
  EXPECT_EQ(Shown(client->window(kHistoryText)), "red\r\n");
  const RichText& live = client->window(kMainWindow);
  // The live window begins with the client's own line about connecting, so the red text is
  // searched for there, while the history text starts with it.
  EXPECT_EQ(client->window(kHistoryText).StyleAt(0), live.StyleAt(live.Text().find(U"red")));
  EXPECT_EQ(Shown(client->window(kHistoryView)), "red\r\n");

  // An answer the server asks for now still goes out.
  socket.incoming = std::string("\xff\xfd\x18", 3);
  client->OnDataArrival();
  EXPECT_GT(socket.sent.size(), sentLive.size());
}

TEST_F(ClientHistoryTest, ThePageStaysWhileShownAndFollowsTheEndOtherwise) {
  ConnectAndEstablish();
  std::string lines;
  // Ten lines of 8 bytes and ninety of 9 make 890 bytes to page back through.
  for (int i = 0; i < 100; ++i) lines += "line " + std::to_string(i) + "\r\n";
  socket.incoming = lines;
  client->OnDataArrival();
  auto& viewer = client->historyViewer();
  viewer.OnHistoryTabChosen(1);
  viewer.OnKey(HistoryKey::kPageUp);
  const std::size_t paged = client->history().historyPos;
  const std::string page = Shown(client->window(kHistoryText));
  socket.incoming = "new text\r\n";
  client->OnDataArrival();
  EXPECT_EQ(client->history().historyPos, paged);
  EXPECT_EQ(Shown(client->window(kHistoryText)), page);  // not redrawn

  // With the tab left, the next receipt carries the position to the end of the buffer again.
  viewer.OnHistoryTabChosen(0);
  socket.incoming = "more\r\n";
  client->OnDataArrival();
  EXPECT_EQ(client->history().historyPos, client->history().historyBuffer.size());
}

}  // namespace
}  // namespace bw::testing
