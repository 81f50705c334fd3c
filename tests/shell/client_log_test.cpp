#include <gtest/gtest.h>

#include <fstream>

#include "client_fixture.h"

namespace bw::testing {
namespace {

using ClientLogTest = ClientFixture;

TEST_F(ClientLogTest, FirstStartLaysOutTheProgramDirectory) {
  for (const char* folder : {"logs", "triggers", "gtriggers", "macros"}) {
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "home" / folder)) << folder;
  }
}

TEST_F(ClientLogTest, TwoConnectionsOnOneDayShareOneFile) {
  AddSite("arda", "");
  ConnectAndEstablish();
  client->log().AppendLog("first");
  client->OnDisconnectClicked();
  ConnectAndEstablish();
  client->log().AppendLog("second");
  client->OnClosed();
  EXPECT_EQ(ReadFile(LogPath(clock.today, "arda")), "first\r\nsecond\r\n");
}

TEST_F(ClientLogTest, MidnightMovesLaterTextToTheNewDaysFile) {
  ConnectAndEstablish();
  client->log().AppendLog("before");
  client->OnHousekeepingTick();  // same day: nothing changes
  client->log().AppendLog("still today");
  const LocalDate yesterday = clock.today;
  clock.today = {2026, 12, 19};
  client->OnHousekeepingTick();
  client->log().AppendLog("after");
  EXPECT_EQ(client->logDate, clock.today);
  EXPECT_EQ(ReadFile(LogPath(yesterday)), "before\r\nstill today\r\n");
  EXPECT_EQ(ReadFile(LogPath(clock.today)), "after\r\n");
}

TEST_F(ClientLogTest, MidnightWhileDisconnectedCreatesTheNewDaysEmptyFile) {
  clock.today = {2027, 1, 1};
  client->OnHousekeepingTick();
  EXPECT_TRUE(std::filesystem::exists(LogPath(clock.today)));
  EXPECT_EQ(ReadFile(LogPath(clock.today)), "");
}

TEST_F(ClientLogTest, ShowRequestShowsTheWindowAndIsDeleted) {
  ui.visible = false;
  client->OnHousekeepingTick();
  EXPECT_FALSE(ui.visible);
  std::ofstream(client->ShowRequestPath()) << "x";
  client->OnHousekeepingTick();
  EXPECT_TRUE(ui.visible);
  EXPECT_FALSE(std::filesystem::exists(client->ShowRequestPath()));
  EXPECT_EQ(client->ShowRequestPath(), dir.path() / "home" / "show.txt");
}

TEST_F(ClientLogTest, AnExistingProgramDirectoryIsLeftAsItIs) {
  std::filesystem::remove_all(dir.path() / "home" / "logs");
  Restart();
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "home" / "logs"));
  ConnectAndEstablish();
  EXPECT_FALSE(client->log().IsOpen());
}

}  // namespace
}  // namespace bw::testing
