/*
 * Feeds trigger files to the loader and compares the records that come out. Most checks write a
 * string to a temporary file, load it and turn each record into one line of text, so that a whole
 * case is a table row of content and expected lines. The rows fix how the head, the parts and odd
 * lines are read; further tests cover the trace text, the limit on entries in a group, and the
 * choice and order of files in a folder.
 */
#include "trigger/trigger_loader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace bw {
namespace {

// A record as one readable line: part, flag groups, pattern groups, action.
std::string Describe(const TriggerRecord& r) {
  std::string out = "part " + std::to_string(r.partNumber) + " flags " + std::to_string(r.flagGroupCount);
  // Goes through all group numbers instead of stopping at the count, so entries stored above the
  // count show too. With flag2=4 followed by flag1=9 the count is 1, yet the line also has 2:(4).
  for (int g = 0; g <= kMaxGroup; ++g) {
    const auto& flags = r.flagGroups[static_cast<std::size_t>(g)].flags;
    if (flags.empty()) continue;
    out += " " + std::to_string(g) + ":";
    for (auto f : flags) out += "(" + std::to_string(f) + ")";
  }
  out += " patterns " + std::to_string(r.patternGroupCount);
  for (int g = 0; g <= kMaxGroup; ++g) {
    const auto& texts = r.patternGroups[static_cast<std::size_t>(g)].texts;
    // Skips groups without entries. A group holding one empty text is not empty and appears as [].
    if (texts.empty()) continue;
    out += " " + std::to_string(g) + ":";
    for (const auto& t : texts) out += "[" + t + "]";
  }
  return out + " action [" + r.action + "]";
}

class TriggerLoaderTest : public ::testing::Test {
 protected:
  // Rewrites the same file and clears the trace on each call, so a test can load many contents in
  // turn. The "/triggers" passed along is only the folder name shown in the trace; the file itself
  // lies in the temporary directory.
  std::vector<std::string> Load(const std::string& content) {
    const auto file = dir.path() / "t.trigger";
    std::ofstream(file, std::ios::binary) << content;
    TriggerList list;
    traced.clear();
    LoadTriggerFile(file, "/triggers", list, [this](std::string_view m) { traced += std::string(m) + "\n"; });
    std::vector<std::string> out;
    for (const auto& r : list) out.push_back(Describe(r));
    return out;
  }
  testing::TempDir dir;
  std::string traced;
};

using Records = std::vector<std::string>;

// Flag lines at the top form the head, and its groups are copied into each part's record. The
// first line after the head always starts a part, even an empty one: "flag1=1", "", "pattern1=x",
// "action=y" gives part 1 with no patterns and no action, then part 2 with both. The group count
// is the number on the last line read, not the highest: flag2 followed by flag1 leaves it at 1.
TEST_F(TriggerLoaderTest, FilesAndTheRecordsTheyYield) {
  // The end of a file has its own rules. A pattern line that starts a part and is the file's last
  // line gives a record without patterns, while "pattern1=a", "pattern2=b" keeps both and has an
  // empty action. A trailing empty line after a complete part gives no record. LF CR counts as one
  // line end, so "pattern1=a\n\r\n\r" is a pattern line and one empty line, which is taken as its
  // action.
  const struct {
    const char* name;
    std::string content;
    Records records;
  } cases[] = {
      {"two parts sharing flags",
       "flag1=3\r\nflag1=5\r\nflag2=7\r\npattern1=You are hungry\r\naction=eat bread\r\npattern1=You are thirsty\r\n"
       "pattern2=thirst\r\naction=drink water",
       {"part 1 flags 2 1:(3)(5) 2:(7) patterns 1 1:[You are hungry] action [eat bread]",
        "part 2 flags 2 1:(3)(5) 2:(7) patterns 2 1:[You are thirsty] 2:[thirst] action [drink water]"}},
      {"the editor's template", "flag1=1\r\npattern1=?\r\naction=#nop\r\npattern1=?\r\naction=#nop\r\n",
       {"part 1 flags 1 1:(1) patterns 1 1:[?] action [#nop]", "part 2 flags 1 1:(1) patterns 1 1:[?] action [#nop]"}},
      {"no flags", "pattern1=abc\r\naction=say hi", {"part 1 flags 0 patterns 1 1:[abc] action [say hi]"}},
      {"last line read by the head", "flag1=1\r\naction=x", {"part 1 flags 1 1:(1) patterns 0 action []"}},
      {"group 0 is never tested", "flag=4\r\npattern1=a\r\naction=b", {"part 1 flags 0 0:(4) patterns 1 1:[a] action [b]"}},
      {"count is the last line's group", "flag2=4\r\nflag1=9\r\npattern1=a\r\naction=b",
       {"part 1 flags 1 1:(9) 2:(4) patterns 1 1:[a] action [b]"}},
      {"empty line after the flags", "flag1=1\r\n\r\npattern1=x\r\naction=y",
       {"part 1 flags 1 1:(1) patterns 0 action []", "part 2 flags 1 1:(1) patterns 1 1:[x] action [y]"}},
      {"action without =", "pattern1=a\r\nsay hello", {"part 1 flags 0 patterns 1 1:[a] action [say hello]"}},
      {"pattern text verbatim", "Pattern1=a=b\r\nPATTERN1=  spaced  \r\nACTION=go",
       {"part 1 flags 0 patterns 1 1:[a=b][  spaced  ] action [go]"}},
      {"empty pattern text", "pattern1=\r\naction=x", {"part 1 flags 0 patterns 1 1:[] action [x]"}},
      {"trailing empty line", "pattern1=a\r\naction=b\r\n\r\n", {"part 1 flags 0 patterns 1 1:[a] action [b]"}},
      {"single pattern line", "pattern1=x", {"part 1 flags 0 patterns 0 action []"}},
      {"pattern as the last line", "pattern1=a\r\naction=b\r\npattern1=c",
       {"part 1 flags 0 patterns 1 1:[a] action [b]", "part 2 flags 0 patterns 0 action []"}},
      {"flag lines between parts are skipped", "flag1=2\r\npattern1=a\r\naction=b\r\nflag1=9\r\npattern1=c\r\naction=d",
       {"part 1 flags 1 1:(2) patterns 1 1:[a] action [b]", "part 2 flags 1 1:(2) patterns 1 1:[c] action [d]"}},
      {"lone CR and lone LF end a line", "pattern1=a\rpattern1=b\naction=c", {"part 1 flags 0 patterns 1 1:[a][b] action [c]"}},
      // Written by a Linux editor (LF) or as some servers' files are (LF CR): line by line.
      {"LF line ends", "flag1=3\npattern1=You are hungry\naction=eat bread\npattern1=thirst\naction=drink\n",
       {"part 1 flags 1 1:(3) patterns 1 1:[You are hungry] action [eat bread]",
        "part 2 flags 1 1:(3) patterns 1 1:[thirst] action [drink]"}},
      {"LF CR line ends", "pattern1=a\n\r\n\rpattern1=b\n\raction=c\n\r",
       {"part 1 flags 0 patterns 1 1:[a] action []", "part 2 flags 0 patterns 1 1:[b] action [c]"}},
      // Outside the format: skipped lines, nothing fails.
      {"empty file", "", {}},
      {"only FLAG lines", "flag1=1\r\nflag2=2", {"part 1 flags 2 1:(1) 2:(2) patterns 0 action []"}},
      {"file ends in patterns", "pattern1=a\r\npattern2=b", {"part 1 flags 0 patterns 2 1:[a] 2:[b] action []"}},
      {"FLAG line without =", "flag1\r\npattern1=a\r\naction=b", {"part 1 flags 0 patterns 1 1:[a] action [b]"}},
      {"group past 50", "flag51=3\r\npattern77=z\r\npattern1=a\r\naction=b", {"part 1 flags 0 patterns 1 1:[a] action [b]"}},
  };
  // A mismatch does not stop the loop, so one run reports the failing rows together, each with its
  // name.
  for (const auto& c : cases) EXPECT_EQ(Load(c.content), c.records) << c.name;
}

// The total is 2 because the empty line after the head counts as a part. The text is compared
// whole, including the space before the second line break.
TEST_F(TriggerLoaderTest, PartsAreReportedInTheTrace) {
  Load("flag1=1\r\n\r\npattern1=x\r\naction=y");
  EXPECT_EQ(traced, "loading trigger t.trigger from /triggers\nFound a parts , loading parts \nTotal parts loaded : 2\n");
}

TEST_F(TriggerLoaderTest, AGroupTakesFiftyEntries) {
  std::string content;
  // Two lines more than a group holds. The surplus is dropped without ending the part, so the
  // action line after it is still read and there is one record.
  for (int i = 0; i < 52; ++i) content += "pattern1=p" + std::to_string(i) + "\r\n";
  content += "action=a";
  TriggerList list;
  const auto file = dir.path() / "big.trigger";
  std::ofstream(file, std::ios::binary) << content;
  LoadTriggerFile(file, "/triggers", list, [](std::string_view) {});
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].patternGroups[1].entryCount(), 50);
  EXPECT_EQ(list[0].action, "a");
}

TEST_F(TriggerLoaderTest, FolderLoadsTriggerFilesInNameOrder) {
  // Each file carries its own name as pattern text, so the records show which files were read and
  // in what order. The extension matches in any letter case but must end the name, which rules out
  // d.trigger.bak.
  for (const char* name : {"b.trigger", "A.TRIGGER", "c.txt", "d.trigger.bak"}) {
    std::ofstream(dir.path() / name, std::ios::binary) << "pattern1=" << name << "\r\naction=x";
  }
  TriggerList list;
  LoadTriggerFolder(list, dir.path(), "/triggers", [](std::string_view) {});
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].patternGroups[1].texts[0], "A.TRIGGER");
  EXPECT_EQ(list[1].patternGroups[1].texts[0], "b.trigger");
  // The record keeps the real path of its file, not the "/triggers" name given for the trace.
  EXPECT_EQ(list[1].sourceFile, (dir.path() / "b.trigger").string());
  TriggerList none;
  // A folder that does not exist simply yields no records; the call must not throw.
  LoadTriggerFolder(none, dir.path() / "missing", "/gtriggers", [](std::string_view) {});
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace bw
