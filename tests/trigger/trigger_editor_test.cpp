#include "trigger/trigger_editor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "trigger/trigger_loader.h"

namespace bw {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// An editor over a fresh program directory whose reload loads the normal folder.
class TriggerEditorTest : public ::testing::Test {
 protected:
  TriggerEditorTest() {
    std::filesystem::create_directory(home() / "triggers");
    std::filesystem::create_directory(home() / "gtriggers");
  }
  std::filesystem::path home() const { return dir.path(); }
  void Write(const std::string& folder, const std::string& name, const std::string& content) {
    std::ofstream(home() / folder / name, std::ios::binary) << content;
  }
  int Index(const std::string& name) const {
    const auto& list = editor.list();
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i] == name) return static_cast<int>(i);
    }
    return -1;
  }

  testing::TempDir dir;
  std::vector<std::string> asked;
  std::vector<std::string> messages;
  std::string traced;
  bool answer = true;
  TriggerList loaded;
  int reloads = 0;
  TriggerEditor editor{
      dir.path(),
      EditorPrompts{[this](const std::string& title, const std::string& text) {
                      asked.push_back(title + ": " + text);
                      return answer;
                    },
                    [this](const std::string&, const std::string& text) { messages.push_back(text); }},
      [this] {
        ++reloads;
        loaded.clear();
        LoadTriggerFolder(loaded, home() / "triggers", "/triggers", [](std::string_view) {});
      },
      [this](std::string_view m) { traced += std::string(m) + "\n"; }};
};

TEST_F(TriggerEditorTest, NewTemplateSavedUnderItsNameGivesTheExactFileAndTwoRecords) {
  editor.New();
  EXPECT_EQ(editor.label, "?.trigger");
  editor.label = "hunger.trigger";
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(ReadFile(home() / "triggers" / "hunger.trigger"),
            "flag1=1\r\npattern1=?\r\naction=#nop\r\npattern1=?\r\naction=#nop\r\n");
  EXPECT_EQ(reloads, 1);
  ASSERT_EQ(loaded.size(), 2u);
  for (const TriggerRecord& r : loaded) {
    EXPECT_EQ(r.flagGroupCount, 1);
    EXPECT_EQ(r.flagGroups[1].flags, std::vector<std::int32_t>{1});
    EXPECT_EQ(r.patternGroupCount, 1);
    EXPECT_EQ(r.patternGroups[1].texts, std::vector<std::string>{"?"});
    EXPECT_EQ(r.action, "#nop");
  }
  // The list shows the folder as of its last listing.
  EXPECT_TRUE(editor.list().empty());
}

TEST_F(TriggerEditorTest, GlobalListsAndSavesIntoTheGlobalFolder) {
  Write("triggers", "normal.trigger", "pattern1=a\r\naction=b\r\n");
  Write("gtriggers", "b.trigger", "x");
  Write("gtriggers", "A.TRIGGER", "x");
  Write("gtriggers", "c.trigger", "x");
  Write("gtriggers", "notes.txt", "x");
  std::filesystem::create_directory(home() / "gtriggers" / "dir.trigger");
  editor.option = 1;
  editor.Refresh();
  EXPECT_EQ(editor.list(), (std::vector<std::string>{"A.TRIGGER", "b.trigger", "c.trigger"}));
  editor.label = "new.trigger";
  editor.flags = "";
  editor.body = "pattern1=x\r\naction=y";
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(ReadFile(home() / "gtriggers" / "new.trigger"), "pattern1=x\r\naction=y\r\n");
  EXPECT_FALSE(std::filesystem::exists(home() / "triggers" / "new.trigger"));
  editor.option = 0;
  editor.Refresh();
  EXPECT_EQ(editor.list(), std::vector<std::string>{"normal.trigger"});
}

TEST_F(TriggerEditorTest, OpenSortsLinesIntoTheirBoxesAndDropsTheRest) {
  Write("triggers", "t.trigger", "Flag1=3\r\nflag2=7\r\nPATTERN1=You are hungry\r\nAction=eat\r\nrem me\r\n\r\npattern1=x\rdo=it");
  editor.Refresh();
  editor.Open(Index("t.trigger"));
  EXPECT_EQ(editor.label, "t.trigger");
  EXPECT_EQ(editor.flags, "Flag1=3\r\nflag2=7\r\n");
  EXPECT_EQ(editor.body, "PATTERN1=You are hungry\r\nAction=eat\r\npattern1=x\r\n");

  editor.Open(-1);  // nothing selected: only the boxes are emptied
  EXPECT_EQ(editor.label + editor.flags + editor.body, "");
  EXPECT_EQ(editor.list().size(), 1u);
}

TEST_F(TriggerEditorTest, ReopeningATriggerAddsEmptyLinesThatTheLoaderReadsAsAnExtraPart) {
  struct Case {
    const char* file;
    const char* saved;
    std::size_t records;
    const char* action;  // of the last record
  } cases[] = {
      // The flags box ends in a line break, to which the save adds another.
      {"flag1=1\r\npattern1=a\r\naction=b\r\n", "flag1=1\r\n\r\npattern1=a\r\naction=b\r\n\r\n", 2, "b"},
      // Without FLAG lines only a trailing empty line comes back, which the loader skips.
      {"pattern1=a\r\naction=b", "pattern1=a\r\naction=b\r\n\r\n", 1, "b"},
      // A line that is neither FLAG, PATTERN nor action-keyed is lost, and with it the action.
      {"pattern1=a\r\nsay hi\r\n", "pattern1=a\r\n\r\n", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Write("triggers", "r.trigger", c.file);
    editor.Refresh();
    editor.Open(Index("r.trigger"));
    ASSERT_TRUE(editor.Save());
    EXPECT_EQ(ReadFile(home() / "triggers" / "r.trigger"), c.saved);
    ASSERT_EQ(loaded.size(), c.records);
    // The extra first part has no patterns and an empty action: it matches everything and runs nothing.
    EXPECT_EQ(loaded[0].patternGroupCount, c.records == 2 ? 0 : 1);
    EXPECT_EQ(loaded.back().action, c.action);
    EXPECT_EQ(loaded.front().action, c.records == 2 ? std::string() : std::string(c.action));
  }
}

TEST_F(TriggerEditorTest, SaveTrimsSpacesOnlyAndKeepsLineBreaksAtTheEnds) {
  editor.label = "s.trigger";
  editor.flags = "  ";
  editor.body = "  pattern1= a \r\naction=b  \r\n";
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(ReadFile(home() / "triggers" / "s.trigger"), "pattern1= a \r\naction=b  \r\n\r\n");
}

TEST_F(TriggerEditorTest, NoToADeletionChangesNothingAndYesDeletesWithoutReloading) {
  Write("triggers", "a.trigger", "pattern1=a\r\naction=b\r\n");
  Write("triggers", "b.trigger", "pattern1=a\r\naction=b\r\n");
  editor.Refresh();
  editor.Open(Index("a.trigger"));
  const std::string flags = editor.flags, body = editor.body;
  answer = false;
  EXPECT_FALSE(editor.Delete());
  EXPECT_EQ(asked, std::vector<std::string>{"Deletion confirmation: Please confirm trigger deletion"});
  EXPECT_TRUE(std::filesystem::exists(home() / "triggers" / "a.trigger"));
  EXPECT_EQ(editor.label, "a.trigger");
  EXPECT_EQ(editor.flags + editor.body, flags + body);
  EXPECT_EQ(editor.list().size(), 2u);

  answer = true;
  EXPECT_TRUE(editor.Delete());
  EXPECT_FALSE(std::filesystem::exists(home() / "triggers" / "a.trigger"));
  EXPECT_EQ(editor.list(), std::vector<std::string>{"b.trigger"});
  EXPECT_EQ(editor.label, "?.trigger");
  EXPECT_EQ(editor.flags, "flag1=1");
  EXPECT_EQ(reloads, 0);
}

TEST_F(TriggerEditorTest, RefusedNamesWriteAndDeleteNothing) {
  std::ofstream(home() / "CONN.VOR", std::ios::binary) << "sites";
  const std::vector<std::string> names = {"../CONN.VOR", "sub/x.trigger", "..\\CONN.VOR", "..", "a..b.trigger",
                                         std::string("x\0.trigger", 10), "", "."};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    messages.clear();
    editor.label = name;
    EXPECT_FALSE(editor.Save());
    EXPECT_FALSE(editor.Delete());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("must name a file in its own folder"), std::string::npos);
  }
  EXPECT_EQ(messages[0].rfind("The name", 0), 0u);
  EXPECT_EQ(ReadFile(home() / "CONN.VOR"), "sites");
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(reloads, 0);
  EXPECT_TRUE(std::filesystem::is_empty(home() / "triggers"));
}

TEST_F(TriggerEditorTest, VanishedFilesAndMissingFoldersAreTracedNotFatal) {
  Write("triggers", "gone.trigger", "pattern1=a\r\naction=b\r\n");
  editor.Refresh();
  std::filesystem::remove(home() / "triggers" / "gone.trigger");
  editor.New();
  editor.Open(Index("gone.trigger"));
  EXPECT_EQ(editor.label, "?.trigger");  // nothing changed
  EXPECT_EQ(editor.flags, "flag1=1");
  EXPECT_NE(traced.find("gone.trigger does not exist or cannot be read: nothing opened"), std::string::npos);

  editor.label = "gone.trigger";
  EXPECT_FALSE(editor.Delete());
  EXPECT_TRUE(asked.empty());
  EXPECT_NE(traced.find("gone.trigger does not exist: nothing deleted"), std::string::npos);

  // A missing folder lists nothing and is created by a save.
  std::filesystem::remove_all(home() / "gtriggers");
  editor.option = 1;
  editor.Refresh();
  EXPECT_TRUE(editor.list().empty());
  editor.label = "g.trigger";
  ASSERT_TRUE(editor.Save());
  EXPECT_TRUE(std::filesystem::is_regular_file(home() / "gtriggers" / "g.trigger"));
}

TEST_F(TriggerEditorTest, SaveReplacesTheFileOfAnyLetterCaseAtomically) {
  Write("triggers", "Hunger.trigger", "old");
  editor.label = "HUNGER.trigger";
  editor.flags = "";
  editor.body = "pattern1=x\r\naction=y";
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(ReadFile(home() / "triggers" / "Hunger.trigger"), "pattern1=x\r\naction=y\r\n");
  editor.Refresh();
  EXPECT_EQ(editor.list(), std::vector<std::string>{"Hunger.trigger"});  // no second file, no leftover

  // A file that cannot be replaced stays as it was, and nothing is reloaded.
  std::filesystem::create_directory(home() / "triggers" / "busy.trigger.new");
  std::ofstream(home() / "triggers" / "busy.trigger.new" / "x") << "x";
  Write("triggers", "busy.trigger", "kept");
  editor.label = "busy.trigger";
  EXPECT_FALSE(editor.Save());
  EXPECT_EQ(ReadFile(home() / "triggers" / "busy.trigger"), "kept");
  EXPECT_EQ(reloads, 1);
  EXPECT_NE(traced.find("busy.trigger.new cannot be created"), std::string::npos);
}

}  // namespace
}  // namespace bw
