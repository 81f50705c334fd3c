#include "macro/macro_editor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace bw {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class MacroEditorTest : public ::testing::Test {
 protected:
  MacroEditorTest() { std::filesystem::create_directory(macros()); }
  std::filesystem::path macros() const { return dir.path() / "macros"; }
  void Write(const std::filesystem::path& file, const std::string& content) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }
  int Index(const std::string& name) const {
    const auto& list = editor.list();
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i] == name) return static_cast<int>(i);
    }
    return -1;
  }

  testing::TempDir dir;
  std::string overrideDir;
  std::vector<std::string> asked;
  std::vector<std::string> messages;
  std::string traced;
  bool answer = true;
  std::vector<std::string> unsavedAsked;
  UnsavedChoice unsavedAnswer = UnsavedChoice::kDiscard;
  MacroEditor editor{macros(), overrideDir,
                     EditorPrompts{[this](const std::string& title, const std::string& text) {
                                     asked.push_back(title + ": " + text);
                                     return answer;
                                   },
                                   [this](const std::string&, const std::string& text) { messages.push_back(text); },
                                   [this](const std::string&, const std::string& text) {
                                     unsavedAsked.push_back(text);
                                     return unsavedAnswer;
                                   }},
                     [this](std::string_view m) { traced += std::string(m) + "\n"; }};
};

TEST_F(MacroEditorTest, ReopeningAMacroKeepsItsLinesButTheSpacesAtItsVeryEnds) {
  struct Case {
    const char* file;
    const char* shown;
    const char* saved;
  } cases[] = {
      {"  heal %1\r\n\r\n   \r\n#nop x  \r\nsleep  ", "  heal %1\r\n\r\n   \r\n#nop x  \r\nsleep  ",
       "heal %1\r\n\r\n   \r\n#nop x  \r\nsleep\r\n"},
      {"a\r\nb\r\n", "a\r\nb", "a\r\nb\r\n"},
      {"a\rb\r\n\r\n", "a\r\nb\r\n", "a\r\nb\r\n\r\n"},
      // From a Linux editor or an LF CR writer: shown line by line, saved with CR LF.
      {"a\nb\n\nc\n", "a\r\nb\r\n\r\nc", "a\r\nb\r\n\r\nc\r\n"},
      {"a\n\rb\n\r", "a\r\nb", "a\r\nb\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Write(macros() / "m.macro", c.file);
    editor.ListMain();
    editor.Open(Index("m.macro"));
    EXPECT_EQ(editor.label, "m.macro");
    EXPECT_EQ(editor.commands, c.shown);
    ASSERT_TRUE(editor.Save());
    EXPECT_EQ(ReadFile(macros() / "m.macro"), c.saved);
  }
}

TEST_F(MacroEditorTest, NewTemplateAndListsSortedWithoutRegardToCase) {
  editor.New();
  EXPECT_EQ(editor.label, "?.macro");
  EXPECT_EQ(editor.commands,
            "#NOP  ************************************* \r\n#NOP  *                MACRO              * \r\n"
            "#NOP  ************************************* \r\n");
  for (const char* name : {"walk.macro", "Heal.MACRO", "attack.macro", "readme.txt"}) Write(macros() / name, "x");
  editor.ListMain();
  EXPECT_EQ(editor.listName(), "Main");
  EXPECT_EQ(editor.list(), (std::vector<std::string>{"attack.macro", "Heal.MACRO", "walk.macro"}));
}

TEST_F(MacroEditorTest, OverDirWithoutAnOverrideFolderSavesIntoTheMainFolder) {
  Write(macros() / "walk.macro", "x");
  editor.ListOverride();
  EXPECT_EQ(editor.listName(), "Override()");
  EXPECT_TRUE(editor.list().empty());
  editor.label = "new.macro";
  editor.commands = "north";
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(ReadFile(macros() / "new.macro"), "north\r\n");
}

TEST_F(MacroEditorTest, OverrideFolderIsListedSavedIntoAndCreatedWhenMissing) {
  overrideDir = "FIGHT";  // the language stores it upper-cased
  editor.ListOverride();
  EXPECT_EQ(editor.listName(), "Override(FIGHT)");
  EXPECT_TRUE(editor.list().empty());
  editor.label = "kick.macro";
  editor.commands = "kick %1";
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(ReadFile(macros() / "FIGHT" / "kick.macro"), "kick %1\r\n");

  // A folder spelt otherwise on disk is the same folder.
  std::filesystem::remove_all(macros() / "FIGHT");
  Write(macros() / "fight" / "punch.macro", "punch");
  editor.ListOverride();
  EXPECT_EQ(editor.list(), std::vector<std::string>{"punch.macro"});
  editor.Open(0);
  EXPECT_EQ(editor.commands, "punch");

  // Deleting shows the main folder afterwards.
  Write(macros() / "main.macro", "x");
  editor.label = "punch.macro";
  ASSERT_TRUE(editor.Delete());
  EXPECT_EQ(asked, std::vector<std::string>{"Deletion confirmation: Please confirm macro deletion\npunch.macro in " +
                                             (macros() / "fight").string()});
  EXPECT_FALSE(std::filesystem::exists(macros() / "fight" / "punch.macro"));
  EXPECT_EQ(editor.listName(), "Main");
  EXPECT_EQ(editor.list(), std::vector<std::string>{"main.macro"});
  EXPECT_EQ(editor.label, "?.macro");
}

TEST_F(MacroEditorTest, NoToADeletionChangesNothing) {
  Write(macros() / "walk.macro", "north");
  editor.ListMain();
  editor.Open(0);
  answer = false;
  EXPECT_FALSE(editor.Delete());
  EXPECT_TRUE(std::filesystem::exists(macros() / "walk.macro"));
  EXPECT_EQ(editor.label, "walk.macro");
  EXPECT_EQ(editor.commands, "north");
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(MacroEditorTest, RefusedNamesAndOverrideFoldersWriteNothing) {
  Write(dir.path() / "CONN.VOR", "sites");
  const std::vector<std::string> names = {"../CONN.VOR", "a/b.macro", "..", std::string("a\0b.macro", 9), ""};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    messages.clear();
    editor.label = name;
    editor.commands = "x";
    EXPECT_FALSE(editor.Save());
    EXPECT_FALSE(editor.Delete());
    EXPECT_EQ(messages.size(), 2u);
  }
  overrideDir = "..";
  editor.ListOverride();
  EXPECT_TRUE(editor.list().empty());
  editor.label = "CONN.VOR";
  messages.clear();
  EXPECT_FALSE(editor.Save());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("would leave the macros folder"), std::string::npos);
  EXPECT_EQ(ReadFile(dir.path() / "CONN.VOR"), "sites");
  EXPECT_TRUE(asked.empty());
}

TEST_F(MacroEditorTest, VanishedFileIsTracedAndChangesNothing) {
  Write(macros() / "gone.macro", "x");
  editor.ListMain();
  std::filesystem::remove(macros() / "gone.macro");
  editor.New();
  editor.Open(0);
  EXPECT_EQ(editor.label, "?.macro");
  EXPECT_NE(traced.find("gone.macro does not exist or cannot be read: nothing opened"), std::string::npos);
  editor.label = "gone.macro";
  EXPECT_FALSE(editor.Delete());
  EXPECT_TRUE(asked.empty());
  EXPECT_NE(traced.find("gone.macro does not exist: nothing deleted"), std::string::npos);
  EXPECT_EQ(editor.list(), std::vector<std::string>{"gone.macro"});
}

TEST_F(MacroEditorTest, NamesNoCallCouldRunAreRefused) {
  for (const std::string name : {".macro", "heal", "heal.macro ", "heal me.macro", "?.macro", "he*l.macro"}) {
    SCOPED_TRACE(name);
    messages.clear();
    editor.label = name;
    editor.commands = "x";
    EXPECT_FALSE(editor.Save());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(name), std::string::npos) << messages[0];
  }
  EXPECT_TRUE(std::filesystem::is_empty(macros()));
  const std::string longest = std::string(255 - 6, 'm') + ".MACRO";
  editor.label = longest;
  ASSERT_TRUE(editor.Save()) << traced;
  EXPECT_EQ(editor.list(), std::vector<std::string>{longest});  // listed at once
}

TEST_F(MacroEditorTest, SwitchingFolderWithUnsavedEditsAsksAndSaveAsksBeforeReplacingAnotherFile) {
  overrideDir = "FIGHT";
  Write(macros() / "FIGHT" / "kick.macro", "kick hard");
  Write(macros() / "kick.macro", "kick soft");
  editor.ListOverride();
  ASSERT_TRUE(editor.Open(0));
  editor.commands = "kick harder";
  unsavedAnswer = UnsavedChoice::kCancel;
  EXPECT_FALSE(editor.ListMain());
  EXPECT_EQ(unsavedAsked.size(), 1u);
  EXPECT_EQ(editor.listName(), "Override(FIGHT)");
  EXPECT_EQ(editor.commands, "kick harder");

  // Given up, the boxes go back to the file as opened; the main folder is shown.
  unsavedAnswer = UnsavedChoice::kDiscard;
  EXPECT_TRUE(editor.ListMain());
  EXPECT_EQ(editor.commands, "kick hard");
  EXPECT_FALSE(editor.HasUnsavedEdits());
  EXPECT_TRUE(editor.ListMain());  // the same folder again: no question
  EXPECT_EQ(unsavedAsked.size(), 2u);

  // The main folder's kick.macro is not the file that was opened.
  answer = false;
  EXPECT_FALSE(editor.Save());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("is not the one that was opened"), std::string::npos);
  EXPECT_EQ(ReadFile(macros() / "kick.macro"), "kick soft");
  answer = true;
  EXPECT_TRUE(editor.Save());
  EXPECT_EQ(ReadFile(macros() / "kick.macro"), "kick hard\r\n");
  EXPECT_EQ(ReadFile(macros() / "FIGHT" / "kick.macro"), "kick hard");
}

}  // namespace
}  // namespace bw
