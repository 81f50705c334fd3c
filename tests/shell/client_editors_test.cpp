#include <gtest/gtest.h>

#include <fstream>

#include "client_fixture.h"
#include "history/history_viewer.h"
#include "sites/site_options.h"

namespace bw::testing {
namespace {

class ClientEditorsTest : public ClientFixture {
 protected:
  std::filesystem::path home() const { return dir.path() / "home"; }
  void Receive(const std::string& text) {
    socket.incoming = text;
    client->OnDataArrival();
  }
};

TEST_F(ClientEditorsTest, StartUpListsBothFoldersAndShowsTheTemplates) {
  std::ofstream(home() / "triggers" / "b.trigger", std::ios::binary) << "pattern1=x\r\naction=y\r\n";
  std::ofstream(home() / "triggers" / "A.trigger", std::ios::binary) << "pattern1=x\r\naction=y\r\n";
  std::ofstream(home() / "macros" / "walk.macro", std::ios::binary) << "north\r\n";
  Restart();
  EXPECT_EQ(client->triggerEditor().list(), (std::vector<std::string>{"A.trigger", "b.trigger"}));
  EXPECT_EQ(client->triggerEditor().label, "?.trigger");
  EXPECT_EQ(client->macroEditor().list(), std::vector<std::string>{"walk.macro"});
  EXPECT_EQ(client->macroEditor().listName(), "Main");
  EXPECT_EQ(client->macroEditor().label, "?.macro");
}

// Only Save and Reload change the triggers in force; a deleted trigger stays until the next reload.
TEST_F(ClientEditorsTest, SaveReloadsWhileDeleteLeavesTheTriggerInForce) {
  ConnectAndEstablish();
  TriggerEditor& editor = client->triggerEditor();
  client->RunCommandLines("#SETVAL hp 5");
  editor.label = "hunger.trigger";
  editor.flags = "";
  editor.body = "pattern1=You are hungry\r\naction=eat bread";
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(client->normalTriggers().size(), 1u);
  EXPECT_EQ(editor.list(), std::vector<std::string>{"hunger.trigger"});  // listed at once
  client->RunCommandLines("say %hp");
  EXPECT_EQ(socket.sent, "say %hp\r\n");  // the reload forgot the variables
  socket.sent.clear();
  Receive("You are hungry\r\n");
  EXPECT_EQ(socket.sent, "eat bread\r\n");

  editor.Refresh();
  ui.answer = false;
  EXPECT_FALSE(editor.Delete());
  EXPECT_TRUE(std::filesystem::exists(home() / "triggers" / "hunger.trigger"));
  ui.answer = true;
  ASSERT_TRUE(editor.Delete());
  EXPECT_TRUE(editor.list().empty());
  socket.sent.clear();
  Receive("You are hungry\r\n");
  EXPECT_EQ(socket.sent, "eat bread\r\n");
  client->ReloadTriggers();
  socket.sent.clear();
  Receive("You are hungry\r\n");
  EXPECT_EQ(socket.sent, "");
}

TEST_F(ClientEditorsTest, SavedMacroRunsAtItsNextCallAndRefusedNamesShowWhy) {
  ConnectAndEstablish();
  MacroEditor& editor = client->macroEditor();
  editor.label = "walk.macro";
  editor.commands = "north\r\n\r\nsouth";
  ASSERT_TRUE(editor.Save());
  socket.sent.clear();
  client->RunCommandLines("@walk");
  EXPECT_EQ(socket.sent, "north\r\nsouth\r\n");

  editor.label = "../CONN.VOR";
  EXPECT_FALSE(editor.Save());
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_NE(ui.boxes[0].find("holds a path separator"), std::string::npos);
}

// File names are UTF-8 here whatever the site speaks: a macro saved as "crème.macro" is found by
// "@crème" typed on a site of Windows-1252 (which sends the "è" as one byte).
TEST_F(ClientEditorsTest, AMacroWithAnAccentedNameIsFoundOnAWindows1252Site) {
  ConnectAndEstablish();
  MacroEditor& editor = client->macroEditor();
  editor.label = "cr\xC3\xA8me.macro";
  editor.commands = "eat";
  ASSERT_TRUE(editor.Save());
  EXPECT_TRUE(std::filesystem::exists(home() / "macros" / "cr\xC3\xA8me.macro"));
  socket.sent.clear();
  client->RunCommandLines("@cr\xE8me");
  EXPECT_EQ(socket.sent, "eat\r\n");
  // A file named in the charset's bytes by an older program is still found.
  std::ofstream(home() / "macros" / "s\xFBr.macro", std::ios::binary) << "sure\r\n";
  socket.sent.clear();
  client->RunCommandLines("@s\xFBr");
  EXPECT_EQ(socket.sent, "sure\r\n");
}

TEST_F(ClientEditorsTest, BulkSendRunsItsLinesInTurnAndAnEmptyTextSendsALineEnd) {
  ConnectAndEstablish();
  std::ofstream(home() / "macros" / "walk.macro", std::ios::binary) << "#ECHO 2 walking\r\nwest\r\n";
  socket.sent.clear();
  client->OnBulkSend("north\r\n#ECHO 2 done\r\n@walk");
  EXPECT_EQ(socket.sent, "north\r\nwest\r\n");
  EXPECT_EQ(Shown(client->window(kCustomWindow1)), "DONE\r\nWALKING\r\n");
  socket.sent.clear();
  client->OnBulkSend("");
  EXPECT_EQ(socket.sent, "\r\n");
  socket.sent.clear();
  client->OnBulkSend("a\r\n\r\nb\r\n");
  EXPECT_EQ(socket.sent, "a\r\n\r\nb\r\n");
}

// A site of UTF-8: what the player types in the editors, the names of the files, the trace and
// the history's search all read the server's text as it is.
TEST_F(ClientEditorsTest, OnAUtf8SiteEditorsTraceAndSeekReadTheServersText) {
  std::ofstream(SiteOptionsFile::PathIn(home()), std::ios::binary) << "[sMux]\r\nencoding=utf-8\r\n";
  Restart();
  AddSite("sMux", "");
  ConnectAndEstablish();
  TriggerEditor& editor = client->triggerEditor();
  editor.label = "cr\xC3\xA8me.trigger";
  editor.flags = "";
  editor.body = "pattern1=cr\xC3\xA8me\r\naction=eat";
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(ReadFile(home() / "triggers" / "cr\xC3\xA8me.trigger"), "pattern1=cr\xC3\xA8me\r\naction=eat\r\n");
  EXPECT_NE(client->window(kDebugWindow).Text().find(U"loading trigger cr\u00e8me.trigger"), std::u32string::npos);
  socket.sent.clear();
  Receive("a cr\xC3\xA8me pie, \xC3\x9A\r\n");
  EXPECT_EQ(socket.sent, "eat\r\n");

  HistoryViewer& viewer = client->historyViewer();
  viewer.Seek("CR\xC3\xA8ME");
  EXPECT_NE(viewer.label(), "Not found");
  // Bytes of 128 and more are parts of characters here, not Windows-1252 letters: "Ê" is not "Ú".
  viewer.Seek("\xC3\x8A");
  EXPECT_EQ(viewer.label(), "Not found");
}

TEST_F(ClientEditorsTest, ClosingWithUnsavedEditsAsksFirst) {
  EXPECT_TRUE(client->MayClose());
  EXPECT_TRUE(ui.unsavedQuestions.empty());
  MacroEditor& editor = client->macroEditor();
  editor.label = "walk.macro";
  editor.commands = "north";
  ui.unsavedAnswer = UnsavedChoice::kCancel;
  EXPECT_FALSE(client->MayClose());
  EXPECT_EQ(ui.unsavedQuestions, std::vector<std::string>{"The macro \"walk.macro\" has changes that are not saved.\nSave them?"});
  ui.unsavedAnswer = UnsavedChoice::kSave;
  EXPECT_TRUE(client->MayClose());
  EXPECT_EQ(ReadFile(home() / "macros" / "walk.macro"), "north\r\n");
}

}  // namespace
}  // namespace bw::testing
