#include "history/session_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "temp_dir.h"
#include "window_text.h"

namespace bw {
namespace {

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class SessionLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir.path() / "logs");
    trace.SetEnabled(true);
  }
  testing::TempDir dir;
  RichText traceWindow;
  DebugTrace trace{traceWindow};
  SessionLog log{dir.path(), trace};
  LocalDate day{2026, 3, 7};
};

TEST_F(SessionLogTest, EntriesAreFlushedByteForByteWithCrLf) {
  log.OpenDailyLog(day, "");
  ASSERT_TRUE(log.IsOpen());
  EXPECT_EQ(log.path(), dir.path() / "logs" / "H.20260307.txt");
  log.AppendLog("\x1b[1mgold\xff\xfb\x01");
  log.AppendLog("");
  // Read while still open: nothing waits in a buffer.
  EXPECT_EQ(Read(log.path()), "\x1b[1mgold\xff\xfb\x01\r\n\r\n");
}

TEST_F(SessionLogTest, ReopeningAppendsToTheSameFile) {
  log.OpenDailyLog(day, "");
  log.AppendLog("one");
  log.OpenDailyLog(day, "");  // closes the open handle first
  log.AppendLog("two");
  log.CloseLog();
  log.AppendLog("dropped");
  EXPECT_FALSE(log.IsOpen());
  EXPECT_EQ(Read(dir.path() / "logs" / "H.20260307.txt"), "one\r\ntwo\r\n");
}

TEST_F(SessionLogTest, SiteFolderIsCreatedOnFirstUse) {
  log.OpenDailyLog(day, "arda");
  ASSERT_TRUE(log.IsOpen());
  log.AppendLog("x");
  EXPECT_EQ(Read(dir.path() / "logs" / "arda" / "H.20260307.txt"), "x\r\n");
}

TEST_F(SessionLogTest, WithoutTheLogsFolderTheSessionRunsUnlogged) {
  std::filesystem::remove(dir.path() / "logs");
  log.OpenDailyLog(day, "arda");
  EXPECT_FALSE(log.IsOpen());
  log.AppendLog("dropped");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "logs"));
}

TEST_F(SessionLogTest, AShortNameNeverLeavesTheLogsFolder) {
  for (const char* name : {"..", "../up", "a/b", "a\\b", "."}) {
    log.OpenDailyLog(day, name);
    EXPECT_FALSE(log.IsOpen()) << name;
  }
  EXPECT_NE(testing::Shown(traceWindow).find("is not a folder name"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "H.20260307.txt"));
}

}  // namespace
}  // namespace bw
