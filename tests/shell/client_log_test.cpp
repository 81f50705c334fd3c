/*
 * Checks the session log: its folders, its file for each site and day, and what the player is told
 * when it fails. Connecting opens the log, text reaches it from received data or AppendLog, and a
 * housekeeping tick moves it to a new file once the fake clock's date has changed. The same tick
 * looks for the file that asks for the window to be shown. Logs are often read back while still
 * open, so entries have to reach the file at once.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "client_fixture.h"

namespace bw::testing {
namespace {

using ClientLogTest = ClientFixture;

// Steps on by one character after each match, so overlapping matches count: "aa" is found twice in
// "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) ++n;
  return n;
}

// The file-size limit applies to the whole process, so the session runs in a child.
TEST_F(ClientLogTest, AFullDiskIsReportedOnceAndTheSessionGoesOn) {
  // In this style the child runs the test program afresh up to this test, so it has its own SetUp,
  // client and directory.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto session = [this] {
    ConnectAndEstablish();
    client->window(kDebugWindow).Clear();
    std::signal(SIGXFSZ, SIG_IGN);  // writes past the limit fail with EFBIG instead
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered. The hard limit stays as it was, which is what allows the
    // soft one to be raised again later.
    const rlim_t unlimited = limit.rlim_max;
    limit.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string expected;
    for (int i = 0; i < 8; ++i) {
      const std::string line = "line " + std::to_string(i) + " of the flood\r\n";  // 19 bytes, 21 logged
      socket.incoming = line;
      client->OnDataArrival();
      // Each line is 21 bytes with its line end, and 23 with the one the log adds. Four entries
      // take 92 bytes; a fifth would need 115, so the last four are lost. An entry that does not
      // fit must leave no part of itself in the file.
      if (expected.size() + line.size() + 2 <= 100) expected += line + "\r\n";
    }
    limit.rlim_cur = unlimited;
    setrlimit(RLIMIT_FSIZE, &limit);
    // The first write after the limit is lifted succeeds, and that is when the number of lost
    // entries is traced.
    socket.incoming = "after\r\n";
    client->OnDataArrival();
    const std::string trace = Trace();
    const std::string log = ReadFile(LogPath(clock.today));
    const struct {
      bool holds;
      const char* what;
    } checks[] = {
        {Count(trace, "cannot be written: File too large") == 1, "one trace line with the reason"},
        {ui.notices.size() == 1, "one notice"},
        {Count(trace, "is written again; 4 entries were lost") == 1, "the count of lost entries"},
        {log == expected + "after\r\n\r\n", "whole entries only, then the next after the failure"},
        {Count(Shown(client->window(kMainWindow)), "of the flood") == 8, "every line shown"},
    };
    // Failed expectations in the child would not reach the parent, so the checks are counted here
    // and the count becomes the exit code; 0 means that all of them held.
    int failed = 0;
    for (const auto& c : checks) {
      if (c.holds) continue;
      std::fprintf(stderr, "failed: %s\n", c.what);
      ++failed;
    }
    if (failed > 0) std::fprintf(stderr, "trace:\n%s\nlog:\n%s\n", trace.c_str(), log.c_str());
    std::exit(failed);
  };
  EXPECT_EXIT(session(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ClientLogTest, FirstStartLaysOutTheProgramDirectory) {
  for (const char* folder : {"logs", "triggers", "gtriggers", "macros"}) {
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "home" / folder)) << folder;
  }
}

// A program directory whose folders were removed gets them back at the next start.
TEST_F(ClientLogTest, EveryStartMakesTheMissingFolders) {
  const auto home = dir.path() / "home";
  std::filesystem::remove_all(home / "logs");
  std::filesystem::remove_all(home / "macros");
  Restart();
  for (const char* folder : {"logs", "triggers", "gtriggers", "macros"}) {
    EXPECT_TRUE(std::filesystem::is_directory(home / folder)) << folder;
  }
  // Connecting shows that the remade folder is usable: the log opens and no notice appears.
  ConnectAndEstablish();
  EXPECT_TRUE(client->log().IsOpen());
  EXPECT_TRUE(ui.notices.empty());
}

// A "logs" that cannot be a folder: each connection's log fails to open, which the player is
// told once in the run, not at every connect.
TEST_F(ClientLogTest, ALogThatCannotBeOpenedIsToldOnce) {
  const auto home = dir.path() / "home";
  std::filesystem::remove_all(home / "logs");
  // A plain file of this name keeps start-up from making the folder, so every attempt to open a
  // log below it fails.
  std::ofstream(home / "logs") << "not a folder";
  Restart();
  for (int i = 0; i < 2; ++i) {
    ConnectAndEstablish();
    EXPECT_FALSE(client->log().IsOpen());
    client->OnDisconnectClicked();
  }
  // Stops the test here if there is no notice, because the next line reads the first one.
  ASSERT_EQ(ui.notices.size(), 1u);
  EXPECT_NE(ui.notices[0].find("session log"), std::string::npos) << ui.notices[0];
  EXPECT_EQ(Count(Shown(client->window(kMainWindow)), "The session log cannot be opened"), 1u);
  EXPECT_NE(Trace().find("cannot be opened"), std::string::npos) << Trace();
}

TEST_F(ClientLogTest, TwoConnectionsOnOneDayShareOneFile) {
  AddSite("arda", "");
  ConnectAndEstablish();
  client->log().AppendLog("first");
  client->OnDisconnectClicked();
  ConnectAndEstablish();
  client->log().AppendLog("second");
  client->OnClosed();
  // The second connection appends: had it truncated the file, "first" would be gone. AppendLog
  // ends each entry with \r\n.
  EXPECT_EQ(ReadFile(LogPath(clock.today, "arda")), "first\r\nsecond\r\n");
}

TEST_F(ClientLogTest, MidnightMovesLaterTextToTheNewDaysFile) {
  ConnectAndEstablish();
  client->log().AppendLog("before");
  client->OnHousekeepingTick();  // same day: nothing changes
  client->log().AppendLog("still today");
  const LocalDate yesterday = clock.today;
  clock.today = {2026, 12, 19};
  // The changed date takes effect on this tick, with the connection still up; text logged before
  // it stays in the old day's file.
  client->OnHousekeepingTick();
  client->log().AppendLog("after");
  EXPECT_EQ(client->logDate, clock.today);
  EXPECT_EQ(ReadFile(LogPath(yesterday)), "before\r\nstill today\r\n");
  EXPECT_EQ(ReadFile(LogPath(clock.today)), "after\r\n");
}

TEST_F(ClientLogTest, MidnightWhileDisconnectedCreatesTheNewDaysEmptyFile) {
  clock.today = {2027, 1, 1};
  client->OnHousekeepingTick();
  // Checked separately because ReadFile gives "" for a missing file as well.
  EXPECT_TRUE(std::filesystem::exists(LogPath(clock.today)));
  EXPECT_EQ(ReadFile(LogPath(clock.today)), "");
}

TEST_F(ClientLogTest, ShowRequestShowsTheWindowAndIsDeleted) {
  ui.visible = false;
  client->OnHousekeepingTick();
  EXPECT_FALSE(ui.visible);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // tick looks for it.
  std::ofstream(client->ShowRequestPath()) << "x";
  client->OnHousekeepingTick();
  EXPECT_TRUE(ui.visible);
  EXPECT_FALSE(std::filesystem::exists(client->ShowRequestPath()));
  EXPECT_EQ(client->ShowRequestPath(), dir.path() / "home" / "show.txt");
}

}  // namespace
}  // namespace bw::testing
