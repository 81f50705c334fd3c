/*
 * Drives a TriggerEditor against real files in a temporary program directory and checks the bytes
 * on disk, the text in the boxes and the questions asked. The fixture supplies the editor's
 * callbacks: they record titles, messages and trace text in members, return preset answers, and on
 * a reload run the real loader into a list. A test writes files, calls Refresh so that the
 * editor's list knows them, opens one by its index, changes the public label, flags and body, then
 * saves or deletes. Because the reload uses the real loader, saved files are also judged by the
 * records they yield, not just by their text.
 */
#include "trigger/trigger_editor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/text.h"
#include "temp_dir.h"
#include "trigger/trigger_loader.h"

namespace bw {
namespace {

// Reads in binary mode so that CR LF, lone CR and trailing blank lines reach the comparison as
// they are on disk. A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// An editor over a fresh program directory whose reload loads the normal folder.
class TriggerEditorTest : public ::testing::Test {
 protected:
  // The member initializers run before this body, so the editor is built while neither folder
  // exists. Files written later become known to it through Refresh or an action that lists the
  // folder again.
  TriggerEditorTest() {
    std::filesystem::create_directory(home() / "triggers");
    std::filesystem::create_directory(home() / "gtriggers");
  }
  std::filesystem::path home() const { return dir.path(); }
  // The stream is a temporary, so the file is flushed and closed when the statement ends and the
  // editor can read it at once. An existing file is overwritten.
  void Write(const std::string& folder, const std::string& name, const std::string& content) {
    std::ofstream(home() / folder / name, std::ios::binary) << content;
  }
  // Compares names exactly, letter case included, against the list the editor holds now, not
  // against the disk: a file deleted since the last Refresh still has an index. The -1 for an
  // unknown name is also what Open takes as "nothing selected".
  int Index(const std::string& name) const {
    const auto& list = editor.list();
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i] == name) return static_cast<int>(i);
    }
    return -1;
  }

  // Must stay declared above the editor, whose initializer calls dir.path(). Members are destroyed
  // in reverse order, so the directory also outlives the editor.
  testing::TempDir dir;
  std::vector<std::string> asked;
  std::vector<std::string> messages;
  std::string traced;
  // Given to both yes/no questions, the one before a deletion and the one before replacing a file.
  // The callback reads it when it is called, so a test can change it between two actions.
  bool answer = true;
  std::vector<std::string> unsavedAsked;
  // Discard by default, so a test that leaves edits in the boxes can still call Open or New
  // without being held up.
  UnsavedChoice unsavedAnswer = UnsavedChoice::kDiscard;
  TriggerList loaded;
  int reloads = 0;
  TriggerEditor editor{
      dir.path(),
      EditorPrompts{[this](const std::string& title, const std::string& text) {
                      asked.push_back(title + ": " + text);
                      return answer;
                    },
                    [this](const std::string&, const std::string& text) { messages.push_back(text); },
                    [this](const std::string&, const std::string& text) {
                      unsavedAsked.push_back(text);
                      return unsavedAnswer;
                    }},
      [this] {
        ++reloads;
        // Emptied first so that the list holds the latest reload alone. The folder loaded is the
        // normal one whichever folder the editor has chosen, so a save into gtriggers raises the
        // count but its records do not show up here.
        loaded.clear();
        LoadTriggerFolder(loaded, home() / "triggers", "/triggers", [](std::string_view) {});
      },
      [this](std::string_view m) { traced += std::string(m) + "\n"; }};
};

// New fills the flags box with one flag line and the body with two identical parts; Save joins
// them with CR LF. The loader then makes one record for each part, both carrying the flags of the
// file's head.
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
    // Index 1 because groups are stored under the number written in the line: flag1=1 puts the
    // value 1 into group 1, and group 0 stays apart.
    EXPECT_EQ(r.flagGroups[1].flags, std::vector<std::int32_t>{1});
    EXPECT_EQ(r.patternGroupCount, 1);
    EXPECT_EQ(r.patternGroups[1].texts, std::vector<std::string>{"?"});
    EXPECT_EQ(r.action, "#nop");
  }
  // The saved file is listed at once.
  EXPECT_EQ(editor.list(), std::vector<std::string>{"hunger.trigger"});
  EXPECT_FALSE(editor.HasUnsavedEdits());
}

TEST_F(TriggerEditorTest, GlobalListsAndSavesIntoTheGlobalFolder) {
  Write("triggers", "normal.trigger", "pattern1=a\r\naction=b\r\n");
  Write("gtriggers", "b.trigger", "x");
  Write("gtriggers", "A.TRIGGER", "x");
  Write("gtriggers", "c.trigger", "x");
  Write("gtriggers", "notes.txt", "x");
  // A folder whose name ends like a trigger file must not be listed; neither must notes.txt, while
  // A.TRIGGER shows that the letter case of the extension does not matter.
  std::filesystem::create_directory(home() / "gtriggers" / "dir.trigger");
  // Setting option by hand only selects the folder; the list still shows the old one until Refresh
  // is called. ChooseFolder is the way that also looks after unsaved edits.
  editor.option = 1;
  editor.Refresh();
  EXPECT_EQ(editor.list(), (std::vector<std::string>{"A.TRIGGER", "b.trigger", "c.trigger"}));
  editor.label = "new.trigger";
  // With no flags the file must start directly with the body. An empty first line would be read by
  // the loader as a part of its own.
  editor.flags = "";
  editor.body = "pattern1=x\r\naction=y";
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(ReadFile(home() / "gtriggers" / "new.trigger"), "pattern1=x\r\naction=y\r\n");
  EXPECT_FALSE(std::filesystem::exists(home() / "triggers" / "new.trigger"));
  editor.option = 0;
  editor.Refresh();
  EXPECT_EQ(editor.list(), std::vector<std::string>{"normal.trigger"});
}

// Only the unbroken run of flag lines at the top counts as the head. The later flag3=1 stays in
// the body at its place, since moving it up would change which flags the parts have. Keywords keep
// their letter case, and the lone CR before do=it is shown as CR LF.
TEST_F(TriggerEditorTest, OpenShowsTheHeadInFlagsAndEveryOtherLineInPlaceInTheBody) {
  Write("triggers", "t.trigger", "Flag1=3\r\nflag2=7\r\nPATTERN1=You are hungry\r\nAction=eat\r\nrem me\r\n\r\nflag3=1\r\npattern1=x\rdo=it");
  editor.Refresh();
  editor.Open(Index("t.trigger"));
  EXPECT_EQ(editor.label, "t.trigger");
  EXPECT_EQ(editor.flags, "Flag1=3\r\nflag2=7");
  EXPECT_EQ(editor.body, "PATTERN1=You are hungry\r\nAction=eat\r\nrem me\r\n\r\nflag3=1\r\npattern1=x\r\ndo=it");
  EXPECT_FALSE(editor.HasUnsavedEdits());

  editor.Open(-1);  // nothing selected: only the boxes are emptied
  EXPECT_EQ(editor.label + editor.flags + editor.body, "");
  EXPECT_EQ(editor.list().size(), 1u);
}

// What the loader makes of a list of records, field by field.
std::vector<std::string> Meaning(const TriggerList& list) {
  std::vector<std::string> out;
  for (const TriggerRecord& r : list) {
    std::string m = std::to_string(r.partNumber) + " flags";
    // Runs from group 0 up to and including the count, because groups are numbered from 1 and
    // group 0 is stored besides them. Entries in groups above the count are left out.
    for (int g = 0; g <= r.flagGroupCount; ++g) {
      m += " |";
      for (auto f : r.flagGroups[static_cast<std::size_t>(g)].flags) m += " " + std::to_string(f);
    }
    m += " patterns";
    for (int g = 0; g <= r.patternGroupCount; ++g) {
      m += " |";
      for (const auto& t : r.patternGroups[static_cast<std::size_t>(g)].texts) m += " [" + t + "]";
    }
    out.push_back(m + " action [" + r.action + "]");
  }
  return out;
}

// A round trip may normalize line ends but must not change what the loader reads. The files
// include odd layouts on purpose, such as an empty line after the head, which is a part and would
// shift the later part numbers if it were dropped.
TEST_F(TriggerEditorTest, OpeningAndSavingUnchangedKeepsEveryLineAndTheRecords) {
  const char* files[] = {
      "flag1=1\r\npattern1=a\r\naction=b\r\n",
      "pattern1=a\r\naction=b",
      // Lines written by hand between parts, and a FLAG line there, which the loader skips.
      "flag1=1\r\nflag2=3\r\npattern1=a\r\naction=b\r\n# eat when hungry\r\n\r\nflag9=9\r\npattern1=c\r\npattern2= d \r\naction=e\r\nthe end",
      // An action line without a PATTERN line before it, and an empty line after the head
      // (what an earlier editor wrote): both are parts of their own, and stay so.
      "flag1=1\r\n\r\npattern1=a\r\naction=b\r\n\r\n",
      "note first\r\nflag1=1\r\npattern1=a\raction=b\r\n",
      "flag1=1\r\n",
      "flag1=1\npattern1=a\naction=b\n",  // written by a Linux editor
  };
  for (const char* file : files) {
    SCOPED_TRACE(file);
    Write("triggers", "r.trigger", file);
    editor.Refresh();
    // The save in the previous round left its records here, so they are cleared before the state
    // on disk is loaded for comparison.
    loaded.clear();
    LoadTriggerFolder(loaded, home() / "triggers", "/triggers", [](std::string_view) {});
    const auto before = Meaning(loaded);
    ASSERT_TRUE(editor.Open(Index("r.trigger")));
    ASSERT_TRUE(editor.Save());
    // The list now holds what the reload inside Save read, so this compares the file before and
    // after the rewrite.
    EXPECT_EQ(Meaning(loaded), before);
    // The same lines, with CR LF after each.
    std::string expected = Replace(file, "\r\n", "\n");
    // The order matters: CR LF has already been turned into LF, so a CR found here is a lone one.
    // For example "a\rb\r\n" becomes "a\nb\n" and then "a\r\nb\r\n"; replacing CR first would have
    // produced an extra empty line.
    expected = Replace(Replace(expected, "\r", "\n"), "\n", "\r\n");
    // Only a missing final line end is added. A file that ends in an empty line keeps just that
    // one and gains no second.
    if (expected.size() < 2 || expected.substr(expected.size() - 2) != "\r\n") expected += "\r\n";
    EXPECT_EQ(ReadFile(home() / "triggers" / "r.trigger"), expected);
  }
}

// The flags box is trimmed, leading spaces included, because a blank line left at its end would
// become an extra part. The body is not trimmed: its own final CR LF stays and Save adds another,
// so the file ends in an empty line.
TEST_F(TriggerEditorTest, SaveDropsBlankLinesEndingTheFlagsAndWritesTheBodyAsItIs) {
  editor.label = "s.trigger";
  editor.flags = "  flag1=1\r\n\r\n  \r\n";  // the flags box left with line breaks at its end
  editor.body = "pattern1= a \r\naction=b  \r\n";
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(ReadFile(home() / "triggers" / "s.trigger"), "flag1=1\r\npattern1= a \r\naction=b  \r\n\r\n");
  // The empty line at the end of the file yields no second record.
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0].patternGroupCount, 1);
  // Flags of nothing but spaces count as none, so the file starts with the pattern line.
  editor.flags = "  ";
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(ReadFile(home() / "triggers" / "s.trigger"), "pattern1= a \r\naction=b  \r\n\r\n");
}

// After a refusal the file, the boxes and the list must all be as they were. After a yes the file
// is gone, the list is read again and the boxes return to the template, without a question about
// unsaved edits and without calling the reload.
TEST_F(TriggerEditorTest, NoToADeletionChangesNothingAndYesDeletesWithoutReloading) {
  Write("triggers", "a.trigger", "pattern1=a\r\naction=b\r\n");
  Write("triggers", "b.trigger", "pattern1=a\r\naction=b\r\n");
  editor.Refresh();
  editor.Open(Index("a.trigger"));
  const std::string flags = editor.flags, body = editor.body;
  answer = false;
  EXPECT_FALSE(editor.Delete());
  EXPECT_EQ(asked, std::vector<std::string>{"Deletion confirmation: Please confirm trigger deletion\na.trigger in " +
                                             (home() / "triggers").string()});
  EXPECT_TRUE(std::filesystem::exists(home() / "triggers" / "a.trigger"));
  EXPECT_EQ(editor.label, "a.trigger");
  EXPECT_EQ(editor.flags + editor.body, flags + body);
  EXPECT_EQ(editor.list().size(), 2u);

  answer = true;
  EXPECT_TRUE(editor.Delete());
  EXPECT_FALSE(std::filesystem::exists(home() / "triggers" / "a.trigger"));
  EXPECT_EQ(editor.list(), std::vector<std::string>{"b.trigger"});
  EXPECT_TRUE(unsavedAsked.empty());
  EXPECT_EQ(editor.label, "?.trigger");
  EXPECT_EQ(editor.flags, "flag1=1");
  EXPECT_EQ(reloads, 0);
}

TEST_F(TriggerEditorTest, RefusedNamesWriteAndDeleteNothing) {
  // Sits in the parent of the trigger folder, where "../CONN.VOR" would lead, so a name that got
  // through would show as changed or missing content.
  std::ofstream(home() / "CONN.VOR", std::ios::binary) << "sites";
  // Covers both kinds of slash, dots alone and inside a name, an empty name and an embedded NUL.
  // That last one is built with its length, 10, because a plain C string would end after the "x".
  const std::vector<std::string> names = {"../CONN.VOR", "sub/x.trigger", "..\\CONN.VOR", "..", "a..b.trigger",
                                         std::string("x\0.trigger", 10), "", "."};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    messages.clear();
    editor.label = name;
    EXPECT_FALSE(editor.Save());
    EXPECT_FALSE(editor.Delete());
    // One message comes from Save and one from Delete, in that order, so messages[0] is the one
    // from Save.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("must name a file in its own folder"), std::string::npos);
  }
  EXPECT_EQ(messages[0].rfind("The name", 0), 0u);
  EXPECT_EQ(ReadFile(home() / "CONN.VOR"), "sites");
  // The name is checked before any confirmation, so the user is not asked about a file that would
  // be refused anyway.
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(reloads, 0);
  EXPECT_TRUE(std::filesystem::is_empty(home() / "triggers"));
}

TEST_F(TriggerEditorTest, VanishedFilesAndMissingFoldersAreTracedNotFatal) {
  Write("triggers", "gone.trigger", "pattern1=a\r\naction=b\r\n");
  editor.Refresh();
  // Removed behind the editor's back: its list still has the name, so Index gives a valid position
  // and Open has to cope with the missing file itself.
  std::filesystem::remove(home() / "triggers" / "gone.trigger");
  editor.New();
  editor.Open(Index("gone.trigger"));
  EXPECT_EQ(editor.label, "?.trigger");  // nothing changed
  EXPECT_EQ(editor.flags, "flag1=1");
  EXPECT_NE(traced.find("gone.trigger does not exist or cannot be read: nothing opened"), std::string::npos);

  editor.label = "gone.trigger";
  EXPECT_FALSE(editor.Delete());
  // Delete looks for the file before it asks, so there is no confirmation for a file that is not
  // there.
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

// The label differs from the existing file only in letter case, and the save goes into that file
// under its old name. The default answer, yes, lets through the question asked before replacing a
// file that was not opened.
TEST_F(TriggerEditorTest, SaveReplacesTheFileOfAnyLetterCaseAtomically) {
  Write("triggers", "Hunger.trigger", "old");
  editor.label = "HUNGER.trigger";
  editor.flags = "";
  editor.body = "pattern1=x\r\naction=y";
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(ReadFile(home() / "triggers" / "Hunger.trigger"), "pattern1=x\r\naction=y\r\n");
  editor.Refresh();
  EXPECT_EQ(editor.list(), std::vector<std::string>{"Hunger.trigger"});  // no second file, no leftover

}

TEST_F(TriggerEditorTest, AFailedSaveSaysWhatAndWhyAndKeepsTheBoxes) {
  // A folder where the file should be.
  std::filesystem::create_directory(home() / "triggers" / "busy.trigger");
  // Keeps the folder non-empty, so that a plain remove could not clear it out of the way either.
  std::ofstream(home() / "triggers" / "busy.trigger" / "x") << "x";
  // Two causes of failure: a folder that already has the name, and a name of 300 + 8 = 308 bytes,
  // beyond the 255 that common Linux file systems allow. The second expects the system's own error
  // text inside the message.
  struct Case {
    std::string label;
    const char* why;
  } cases[] = {
      {"busy.trigger", "busy.trigger in "},
      {std::string(300, 'n') + ".trigger", "File name too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    messages.clear();
    editor.label = c.label;
    editor.flags = "flag1=2";
    editor.body = "pattern1=x\r\naction=y";
    EXPECT_FALSE(editor.Save());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("could not be written: "), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(c.why), std::string::npos) << messages[0];
    EXPECT_EQ(editor.label, c.label);
    EXPECT_EQ(editor.flags + editor.body, "flag1=2pattern1=x\r\naction=y");
    // The edits must still count as unsaved after the failure, otherwise the next Open or New
    // would drop them without a question.
    EXPECT_TRUE(editor.HasUnsavedEdits());
  }
  EXPECT_EQ(reloads, 0);
  // Nothing is left behind, and the folder holds only what was there.
  std::vector<std::string> names;
  // The one name expected also shows that a failed save leaves no partly written file in the
  // folder.
  for (const auto& entry : std::filesystem::directory_iterator(home() / "triggers")) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"busy.trigger"});
}

TEST_F(TriggerEditorTest, NamesThatWouldNeverLoadAreRefusedAndTheLongestLegalNameSaves) {
  // An extension with nothing before it, no extension, a trailing space and a shortened extension.
  // Save refuses them because the file would be written but never appear in the list.
  for (const std::string name : {".trigger", "hunger", "hunger.trigger ", "hunger.trig"}) {
    SCOPED_TRACE(name);
    messages.clear();
    editor.label = name;
    EXPECT_FALSE(editor.Save());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("would never be listed or loaded"), std::string::npos) << messages[0];
  }
  EXPECT_TRUE(std::filesystem::is_empty(home() / "triggers"));

  // 247 letters and the 8 characters of ".trigger" make 255 bytes, the usual limit for one file
  // name. A save that needed a longer name on the way, by adding a suffix for instance, would fail
  // here.
  const std::string longest = std::string(255 - 8, 'h') + ".trigger";
  editor.label = longest;
  editor.flags = "";
  editor.body = "pattern1=x\r\naction=y";
  ASSERT_TRUE(editor.Save()) << (messages.empty() ? traced : messages.back());
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0].action, "y");
  EXPECT_EQ(editor.list(), std::vector<std::string>{longest});
}

// Runs four actions that would give up the boxes against the three possible answers. Cancel stops
// the action and leaves boxes and folder alone; Discard goes on with the file untouched; Save
// writes the file first and then goes on.
TEST_F(TriggerEditorTest, UnsavedEditsAreAskedAboutBeforeTheBoxesOrTheFolderChange) {
  Write("triggers", "a.trigger", "pattern1=a\r\naction=a\r\n");
  Write("triggers", "b.trigger", "pattern1=b\r\naction=b\r\n");
  Write("gtriggers", "g.trigger", "pattern1=g\r\naction=g\r\n");
  struct Step {
    const char* name;
    std::function<bool(TriggerEditor&)> run;
  } steps[] = {
      {"open another", [this](TriggerEditor& e) { return e.Open(Index("b.trigger")); }},
      {"new", [](TriggerEditor& e) { return e.New(); }},
      {"other folder", [](TriggerEditor& e) { return e.ChooseFolder(1); }},
      {"closing", [](TriggerEditor& e) { return e.MayDropEdits(); }},
  };
  for (const Step& step : steps) {
    for (UnsavedChoice choice : {UnsavedChoice::kCancel, UnsavedChoice::kDiscard, UnsavedChoice::kSave}) {
      SCOPED_TRACE(std::string(step.name) + " " + std::to_string(static_cast<int>(choice)));
      // Each round starts from the same state: a round answered with Save has changed this file,
      // and the folder step may have left option at 1.
      Write("triggers", "a.trigger", "pattern1=a\r\naction=a\r\n");
      editor.option = 0;
      editor.Refresh();
      // A round answered with Cancel leaves its edits in the boxes. Discard lets this Open pass
      // them; the question it raises is cleared from the record before the step runs.
      unsavedAnswer = UnsavedChoice::kDiscard;
      ASSERT_TRUE(editor.Open(Index("a.trigger")));
      // Unchanged boxes are given up without a question.
      unsavedAsked.clear();
      editor.body += "\r\n# edited";
      unsavedAnswer = choice;
      const bool went = step.run(editor);
      EXPECT_EQ(unsavedAsked, std::vector<std::string>{"The trigger \"a.trigger\" has changes that are not saved.\nSave them?"});
      EXPECT_EQ(went, choice != UnsavedChoice::kCancel);
      if (choice == UnsavedChoice::kCancel) {
        EXPECT_EQ(editor.body, "pattern1=a\r\naction=a\r\n# edited");
        EXPECT_EQ(editor.option, 0);
      }
      // Saved into the folder it was opened from, whatever comes next.
      EXPECT_EQ(ReadFile(home() / "triggers" / "a.trigger"), choice == UnsavedChoice::kSave
                                                                 ? "pattern1=a\r\naction=a\r\n# edited\r\n"
                                                                 : "pattern1=a\r\naction=a\r\n");
      EXPECT_FALSE(std::filesystem::exists(home() / "gtriggers" / "a.trigger"));
    }
  }
  // Choosing the folder already chosen only lists it again.
  unsavedAsked.clear();
  editor.option = 0;
  editor.body = "changed";
  EXPECT_TRUE(editor.ChooseFolder(0));
  EXPECT_TRUE(unsavedAsked.empty());
}

// Changing the folder keeps the boxes, so the text of the normal a.trigger now stands under a name
// that also exists in gtriggers. Which file was opened is therefore judged by folder and name
// together, not by the label alone.
TEST_F(TriggerEditorTest, SaveAsksBeforeReplacingAFileThatWasNotTheOneOpened) {
  Write("triggers", "a.trigger", "pattern1=normal\r\naction=n\r\n");
  Write("gtriggers", "a.trigger", "pattern1=global\r\naction=g\r\n");
  editor.Refresh();
  ASSERT_TRUE(editor.Open(Index("a.trigger")));
  ASSERT_TRUE(editor.ChooseFolder(1));  // unchanged: no question
  asked.clear();
  answer = false;
  EXPECT_FALSE(editor.Save());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Replace confirmation: The trigger file a.trigger in " + (home() / "gtriggers").string() +
                          " is not the one that was opened.\nReplace it?");
  EXPECT_EQ(ReadFile(home() / "gtriggers" / "a.trigger"), "pattern1=global\r\naction=g\r\n");
  answer = true;
  EXPECT_TRUE(editor.Save());
  EXPECT_EQ(ReadFile(home() / "gtriggers" / "a.trigger"), "pattern1=normal\r\naction=n\r\n");
  // The file saved is now the one in the boxes: saving it again asks nothing.
  asked.clear();
  EXPECT_TRUE(editor.Save());
  EXPECT_TRUE(asked.empty());
  // A new trigger named like a file already there asks too.
  editor.New();
  // After New no file counts as opened, and the name is matched without regard to letter case, so
  // this still meets a.trigger and asks. The count is 1 because asked was cleared above.
  editor.label = "A.TRIGGER";
  answer = false;
  EXPECT_FALSE(editor.Save());
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(TriggerEditorTest, EachFileIsSavedInTheEncodingItWasOpenedIn) {
  bool siteUtf8 = true;
  // The callback reads the local variable by reference, so changing siteUtf8 later changes the
  // site's encoding without setting the callback again.
  editor.SetSiteUtf8([&siteUtf8] { return siteUtf8; });
  Write("triggers", "u.trigger", "pattern1=cr\xC3\xA8me\r\naction=eat\r\n");
  Write("triggers", "w.trigger", "pattern1=cr\xE8me\r\naction=eat\r\n");
  editor.Refresh();
  // The byte E8 followed by "m" is not valid UTF-8, so w.trigger is taken as Windows-1252 even on
  // a UTF-8 site. On a Windows-1252 site the bytes C3 A8 are read as two characters, shown as C3
  // 83 C2 A8, and saving turns them back into C3 A8.
  struct Case {
    bool siteUtf8;
    const char* name;
    const char* shown;  // the body's first line, as UTF-8
    FileEncoding encoding;
  } cases[] = {
      {true, "u.trigger", "pattern1=cr\xC3\xA8me", FileEncoding::kUtf8},
      {true, "w.trigger", "pattern1=cr\xC3\xA8me", FileEncoding::kWindows1252},
      // A site of Windows-1252 reads every file so, as before.
      {false, "u.trigger", "pattern1=cr\xC3\x83\xC2\xA8me", FileEncoding::kWindows1252},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    siteUtf8 = c.siteUtf8;
    const std::string file = ReadFile(home() / "triggers" / c.name);
    ASSERT_TRUE(editor.Open(Index(c.name)));
    EXPECT_EQ(editor.body.substr(0, editor.body.find('\r')), c.shown);
    EXPECT_EQ(editor.encoding(), c.encoding);
    ASSERT_TRUE(editor.Save());
    EXPECT_EQ(ReadFile(home() / "triggers" / c.name), file);
  }

  // A character the file's encoding lacks is refused by name; nothing is written.
  siteUtf8 = true;
  ASSERT_TRUE(editor.Open(Index("w.trigger")));
  // Both letters are outside Windows-1252; the message names the first, whose bytes D0 96 encode
  // U+0416.
  editor.body = "pattern1=\xD0\x96\xD0\xB0\r\naction=drink";
  messages.clear();
  EXPECT_FALSE(editor.Save());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "The character \"\xD0\x96\" (U+0416) cannot be written in Windows-1252, the encoding of this "
                         "trigger file. Nothing was saved; the boxes keep their text.");
  EXPECT_EQ(ReadFile(home() / "triggers" / "w.trigger"), "pattern1=cr\xE8me\r\naction=eat\r\n");

  // A new file takes the site's encoding at the time it is saved; its name is UTF-8.
  for (bool utf8 : {true, false}) {
    siteUtf8 = utf8;
    // The refused save left edits in the boxes; the default Discard answer lets New replace them.
    // New also puts flag1=1 into the flags box, which is why that line heads the expected file.
    editor.New();
    editor.label = utf8 ? "\xD0\x96\xD0\xB0.trigger" : "cr\xC3\xA8me.trigger";
    editor.body = "pattern1=cr\xC3\xA8me\r\naction=eat";
    ASSERT_TRUE(editor.Save());
    EXPECT_EQ(ReadFile(home() / "triggers" / editor.label),
              std::string("flag1=1\r\npattern1=cr") + (utf8 ? "\xC3\xA8" : "\xE8") + "me\r\naction=eat\r\n");
  }
}

}  // namespace
}  // namespace bw
