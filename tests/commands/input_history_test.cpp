/*
 * Checks the command history that Up and Down walk, and the file it is kept in: Add collects
 * lines, Older and Newer step through them, Load and Save exchange them with the file. The fixture
 * gives each test a fresh history whose trace messages gather in one string, so a test can demand
 * silence or look for a failure message. Files are written and read in binary inside a temporary
 * folder, so line ends are compared byte for byte.
 */
#include "commands/input_history.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "temp_dir.h"

namespace bw {
namespace {

using testing::TempDir;

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class InputHistoryTest : public ::testing::Test {
 protected:
  // Declared before the history, so it is built before the callback can first run and outlives the
  // history that holds the callback.
  std::string traced;
  InputHistory history{[this](std::string_view m) { traced += std::string(m) + "\n"; }};
};

TEST_F(InputHistoryTest, UpAndDownWalkTheLinesAndGiveBackWhatWasBeingTyped) {
  // Five calls leave three lines: the empty one is dropped, and so is the second of two equal
  // neighbours.
  for (const char* line : {"north", "", "look", "look", "say hi"}) history.Add(line);
  EXPECT_EQ(history.lines(), (std::deque<std::string>{"north", "look", "say hi"}));

  EXPECT_EQ(history.Newer(), std::nullopt);  // not walking: Down does nothing
  // The first step of a walk stores the text passed in; stepping past the newest line hands it
  // back and ends the walk, so one more Newer finds nothing.
  EXPECT_EQ(history.Older("half typ"), "say hi");
  EXPECT_EQ(history.Older("say hi"), "look");
  EXPECT_EQ(history.Older("look"), "north");
  EXPECT_EQ(history.Older("north"), std::nullopt);  // stays at the oldest
  EXPECT_EQ(history.Newer(), "look");
  EXPECT_EQ(history.Newer(), "say hi");
  EXPECT_EQ(history.Newer(), "half typ");
  EXPECT_EQ(history.Newer(), std::nullopt);

  // Enter ends the walk: the next Up starts from the newest again.
  EXPECT_EQ(history.Older(""), "say hi");
  EXPECT_EQ(history.Older(""), "look");
  history.Add("look");  // the newest is "say hi", so this one is kept again
  EXPECT_EQ(history.Older("draft"), "look");
  EXPECT_EQ(history.Newer(), "draft");
}

TEST_F(InputHistoryTest, AnEmptyHistoryGivesNothing) {
  EXPECT_EQ(history.Older("typed"), std::nullopt);
  EXPECT_EQ(history.Newer(), std::nullopt);
}

TEST_F(InputHistoryTest, KeepsTheNewestLinesOnlyAndNoLineBreaks) {
  for (int i = 0; i < 600; ++i) history.Add("line " + std::to_string(i));
  history.Add("a\r\nb");
  ASSERT_EQ(history.lines().size(), InputHistory::kMaxLines);
  EXPECT_EQ(history.lines().front(), "line 100");
  EXPECT_EQ(history.lines().back(), "line 599");
}

TEST_F(InputHistoryTest, FileRoundTripKeepsBytesAndReadsEveryLineEnd) {
  TempDir dir;
  const auto file = dir.path() / InputHistory::kFileName;
  // CR LF, a lone CR and a lone LF each end a line, and the last line needs no end. The blank line
  // and the repeated "three" are dropped while reading.
  Write(file, "one\r\ntwo\rthree\nthree\n\r\nf\xe9te");
  history.Load(file);
  EXPECT_EQ(history.lines(), (std::deque<std::string>{"one", "two", "three", "f\xe9te"}));
  EXPECT_EQ(history.Older(""), "f\xe9te");

  // Unchanged since it was read: the file is left as it is.
  EXPECT_TRUE(history.Save(file));
  EXPECT_EQ(Read(file), "one\r\ntwo\rthree\nthree\n\r\nf\xe9te");

  // Only now does the history differ from what was read, so Save writes the whole file again, with
  // CR LF after every line.
  history.Add("five");
  EXPECT_TRUE(history.Save(file));
  EXPECT_EQ(Read(file), "one\r\ntwo\r\nthree\r\nf\xe9te\r\nfive\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "input-history.txt.new"));
  EXPECT_EQ(traced, "");
}

TEST_F(InputHistoryTest, ALongFileKeepsItsNewestLines) {
  TempDir dir;
  const auto file = dir.path() / InputHistory::kFileName;
  std::string text;
  for (int i = 0; i < 700; ++i) text += std::to_string(i) + "\r\n";
  Write(file, text);
  history.Load(file);
  ASSERT_EQ(history.lines().size(), InputHistory::kMaxLines);
  EXPECT_EQ(history.lines().front(), "200");
}

TEST_F(InputHistoryTest, NoFileGivesAnEmptyHistoryAndNothingIsWrittenForIt) {
  TempDir dir;
  const auto file = dir.path() / InputHistory::kFileName;
  // Load replaces the lines in memory even when there is no file, so "gone" must vanish. Save then
  // succeeds without creating anything.
  history.Add("gone");
  history.Load(file);
  EXPECT_TRUE(history.lines().empty());
  EXPECT_TRUE(history.Save(file));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(traced, "");
}

TEST_F(InputHistoryTest, AFailedWriteLeavesTheOldFileWhole) {
  TempDir dir;
  const auto file = dir.path() / InputHistory::kFileName;
  Write(file, "old\r\n");
  history.Load(file);
  history.Add("new");
  std::filesystem::create_directory(dir.path() / "input-history.txt.new");  // in the way of the new file
  EXPECT_FALSE(history.Save(file));
  EXPECT_EQ(Read(file), "old\r\n");
  EXPECT_NE(traced.find("Input history: cannot write"), std::string::npos);
}

}  // namespace
}  // namespace bw
