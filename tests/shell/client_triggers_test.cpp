/*
 * Drives a connected client session and checks when trigger files fire and what their actions may
 * do. A test writes trigger files, calls Reload so the client reads them, then passes server bytes
 * through Receive, which sets socket.incoming and raises the arrival event. Results are read from
 * socket.sent, the windows, the trace and the log. Reload also empties the sent bytes and the
 * windows, so it has to come after the files are written and before the bytes being tested.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "client_fixture.h"

namespace bw::testing {
namespace {

class ClientTriggersTest : public ClientFixture {
 protected:
  // The session must be connected, because FakeSocket::Send drops bytes in any other state and
  // socket.sent would stay empty.
  void SetUp() override {
    ClientFixture::SetUp();
    ConnectAndEstablish();
  }
  void Trigger(const std::string& folder, const std::string& name, const std::string& content) {
    // Binary mode keeps the \r\n as given on every platform. The temporary stream closes at the
    // end of the statement, so the file is complete before a reload, and writing the same name
    // again replaces the old trigger.
    std::ofstream(dir.path() / "home" / folder / name, std::ios::binary) << content;
  }
  // Reloads, then the server sends `text`.
  void Receive(const std::string& text) {
    socket.incoming = text;
    client->OnDataArrival();
  }
  void Reload() {
    client->ReloadTriggers();
    // Clearing follows the reload so that output from connecting or loading cannot pass for the
    // work of a trigger.
    socket.sent.clear();
    client->window(kDebugWindow).Clear();
    for (int w = 0; w < kWindowCount; ++w) client->window(w).Clear();
  }
  std::string Window(int w) { return GameShown(client->window(w)); }
};

TEST_F(ClientTriggersTest, FlagsGateTheTrigger) {
  // Lines with the same flag number form one group whose flags must all be on, and one complete
  // group is enough. Flag 3 alone leaves group 1 short of 5; flag 7 then completes group 2 by
  // itself.
  Trigger("triggers", "eat.trigger", "flag1=3\r\nflag1=5\r\nflag2=7\r\npattern1=You are hungry\r\naction=eat bread");
  Reload();
  Receive("You are hungry\r\n");
  EXPECT_EQ(socket.sent, "");
  client->OnInputEnter("#SF 3");
  Receive("You are hungry\r\n");
  EXPECT_EQ(socket.sent, "");  // group 1 needs 3 and 5
  client->OnInputEnter("#SF 7");
  Receive("You are hungry\r\n");
  EXPECT_EQ(socket.sent, "eat bread\r\n");
  socket.sent.clear();
  Receive("you are hungry\r\n");  // letter case counts
  EXPECT_EQ(socket.sent, "");
}

TEST_F(ClientTriggersTest, TriggersFireInLoadOrderWithTheTextSpacedIn) {
  // The inserted text gets a blank on each side, and one at the very end is dropped. "say $*"
  // therefore sends two blanks before "You", and "$*$*" below shows two between the copies.
  Trigger("triggers", "a.trigger", "pattern1=hungry\r\naction=say $*");
  Trigger("triggers", "b.trigger", "pattern1=You\r\naction=#ECHO 2 $*$*");
  Reload();
  Receive("You are hungry\r\nnothing here\r\n");
  EXPECT_EQ(socket.sent, "say  You are hungry\r\n");
  EXPECT_EQ(Window(2), " YOU ARE HUNGRY  YOU ARE HUNGRY\r\n");
  const std::string trace = Trace();
  const auto first = trace.find("Fired trigger 0 :" + (dir.path() / "home/triggers/a.trigger").string() + " Part 1");
  const auto second = trace.find("Fired trigger 1 :" + (dir.path() / "home/triggers/b.trigger").string() + " Part 1");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
}

TEST_F(ClientTriggersTest, GlobalTriggersSeeTheWholeBlock) {
  // The two patterns lie on different lines of the block, so matching line by line could not
  // satisfy both. The second file needs "zeta" as well, which never comes, so its "no" must not be
  // sent.
  Trigger("gtriggers", "g.trigger", "pattern1=alpha\r\npattern1=omega\r\naction=x$*");
  Trigger("gtriggers", "never.trigger", "pattern1=alpha\r\npattern1=zeta\r\naction=no");
  Reload();
  Receive("alpha\r\nomega");
  // The block goes out in the one line the action makes, its line break and all.
  EXPECT_EQ(socket.sent, "x alpha\r\nomega\r\n");
}

TEST_F(ClientTriggersTest, ReceivedTextPutInAnActionIsNeverACommand) {
  // Macro words are split at blanks, not at line breaks. With "@hi $*" the second word is
  // "5\r\n#MB" and the fourth "server\r\n#BOSS\r\n#QUEUE", which gives the last row its odd line
  // breaks.
  std::ofstream(dir.path() / "home" / "macros" / "hi.macro", std::ios::binary) << "say %2\r\n%4\r\n";
  const std::string receipt = "Gold: 5\r\n#MB from server\r\n#BOSS\r\n#QUEUE ###\r\n@hi there\r\n";
  // The conditional commands take their test value from the inserted text: #IFNOTNULL uses up
  // "Gold:", so what it sends starts at "5", while #IFNULL finds the same word not null and does
  // nothing.
  const struct {
    const char* action;
    int window;          // where the action writes, -1 for none
    const char* shown;   // what that window shows
    const char* sent;    // what reaches the server
  } cases[] = {
      {"#ECHO 2 $*", 2, " GOLD: 5\r\n#MB FROM SERVER\r\n#BOSS\r\n#QUEUE ###\r\n@HI THERE\r\n\r\n", ""},
      {"say $*", -1, "", "say  Gold: 5\r\n#MB from server\r\n#BOSS\r\n#QUEUE ###\r\n@hi there\r\n\r\n"},
      {"$*", -1, "", "Gold: 5\r\n#MB from server\r\n#BOSS\r\n#QUEUE ###\r\n@hi there\r\n\r\n"},
      {"#IFEQ 1 1 $*", -1, "", "GOLD: 5\r\n#MB FROM SERVER\r\n#BOSS\r\n#QUEUE ###\r\n@HI THERE\r\n\r\n"},
      {"#IFGT 2 1 #ECHO 4 $*", 4, " GOLD: 5\r\n#MB FROM SERVER\r\n#BOSS\r\n#QUEUE ###\r\n@HI THERE\r\n\r\n", ""},
      {"#IFNULL $*", -1, "", ""},
      {"#IFNOTNULL $*", -1, "", "5\r\n#MB FROM SERVER\r\n#BOSS\r\n#QUEUE ###\r\n@HI THERE\r\n\r\n"},
      // The macro's own lines run; words from the server stay inside the line they fill.
      {"@hi $*", -1, "", "say 5\r\n#MB\r\nserver\r\n#BOSS\r\n#QUEUE\r\n"},
  };
  for (const auto& c : cases) {
    Trigger("gtriggers", "gold.trigger", std::string("pattern1=Gold:\r\naction=") + c.action);
    Reload();
    Receive(receipt);
    // Anything the block had wrongly queued gets its chance to go out or end the program before
    // the checks.
    for (int tick = 0; tick < 2; ++tick) client->OnQueueTick();
    const std::string what = ::testing::PrintToString(std::string(c.action));
    EXPECT_TRUE(ui.boxes.empty()) << what;
    EXPECT_TRUE(ui.visible) << what;
    EXPECT_FALSE(ui.ended) << what;
    EXPECT_EQ(client->sendQueue().sendQueueCount(), 0) << what;
    // The "@hi $*" row does run the macro, so the search is for the server's own "@hi there".
    EXPECT_EQ(Trace().find("Running Macro : @hi there"), std::string::npos) << what;
    if (c.window >= 0) {
      EXPECT_EQ(Window(c.window), c.shown) << what;
    }
    EXPECT_EQ(socket.sent, c.sent) << what;
  }
}

TEST_F(ClientTriggersTest, TriggersWithoutTextsFiringOnEveryLineStopAtTheBlocksBudget) {
  std::string parts;
  // Each action line closes a part, so this one file holds 2000 parts, and an empty pattern
  // matches any line.
  for (int i = 0; i < 2000; ++i) parts += "pattern1=\r\naction=\r\n";
  Trigger("triggers", "every.trigger", parts);
  Reload();
  std::string block;
  for (int i = 0; i < 5000; ++i) block += "\r\n";
  Receive(block);  // ten million firings, each with its trace line
  const std::string trace = Trace();
  std::size_t fired = 0;
  for (auto pos = trace.find("Fired trigger"); pos != std::string::npos; pos = trace.find("Fired trigger", pos + 1)) ++fired;
  // A loose ceiling far below the ten million, so the exact budget can change without breaking the
  // test.
  EXPECT_LT(fired, 100000u);
  EXPECT_NE(trace.find("Work stopped"), std::string::npos);
  Receive("next\r\n");  // the next block has its own budget
  EXPECT_NE(Window(0).find("next"), std::string::npos);
}

TEST_F(ClientTriggersTest, QueuedReceivedTextIsSentNotObeyed) {
  // The queued text equals the end mark "###", yet it came from the server, so the tick sends it
  // as plain text, with no line break added.
  Trigger("triggers", "q.trigger", "pattern1=###\r\naction=#Q$*");
  Reload();
  Receive("###\r\n");
  client->OnQueueTick();
  EXPECT_FALSE(ui.ended);
  EXPECT_EQ(socket.sent, "###");
  client->OnInputEnter("#Q ###");  // the player's own end mark still ends the program
  client->OnQueueTick();
  EXPECT_TRUE(ui.ended);
}

TEST_F(ClientTriggersTest, AnActionsFlagCountsForLaterTriggersInThePass) {
  // The flag is set while the pass is still running, so the second file, loaded later, already
  // sees it on the same line.
  Trigger("triggers", "1.trigger", "pattern1=go\r\naction=#SF 4");
  Trigger("triggers", "2.trigger", "flag1=4\r\npattern1=go\r\naction=#ECHO 2 second");
  Reload();
  Receive("go\r\n");
  EXPECT_EQ(Window(2), "SECOND\r\n");
}

TEST_F(ClientTriggersTest, AnEmptyActionFiresAndRunsNothing) {
  // The blank line ends part 1, which has a flag, no pattern and no action. Part 2 wants an "x",
  // which "abc" lacks.
  Trigger("triggers", "e.trigger", "flag1=1\r\n\r\npattern1=x\r\naction=y");
  Reload();
  client->OnInputEnter("#SF 1");
  client->window(kDebugWindow).Clear();
  Receive("abc");
  EXPECT_NE(Trace().find(" Part 1\r\n"), std::string::npos);
  EXPECT_EQ(Trace().find(" Part 2"), std::string::npos);
  EXPECT_EQ(socket.sent, "");
}

TEST_F(ClientTriggersTest, AFlagOutOfRangeAbandonsTheBlock) {
  // The bad flag raises the error although "zzz" is not in the line. The block is already in the
  // log by then, so the error text follows it.
  Trigger("triggers", "bad.trigger", "flag1=99\r\npattern1=zzz\r\naction=never");
  Reload();
  Receive("any\r\n");
  const std::string log = ReadFile(LogPath(clock.today));
  EXPECT_NE(log.find("any\r\n\r\n\r\nERROR : 9/Flag 99 out of range in "), std::string::npos);
  EXPECT_NE(log.find(" on line FireTriggers\r\n"), std::string::npos);
  Trigger("triggers", "bad.trigger", "pattern1=any\r\naction=ok");
  Reload();
  Receive("any\r\n");  // the next block goes through
  EXPECT_EQ(socket.sent, "ok\r\n");
}

TEST_F(ClientTriggersTest, ATriggerThatInjectsItsOwnPatternStops) {
  // Command arguments are put in capitals, so "boom" is injected as "BOOM" and matches the pattern
  // again.
  Trigger("triggers", "loop.trigger", "pattern1=BOOM\r\naction=#I boom");
  Reload();
  Receive("BOOM\r\n");
  EXPECT_NE(Trace().find("INJECT not run: injected text nested deeper than 64"), std::string::npos);
  // The received line, then one injected BOOM per level up to the bound.
  const std::string shown = Window(0);
  std::size_t count = 0;
  for (auto pos = shown.find("BOOM"); pos != std::string::npos; pos = shown.find("BOOM", pos + 4)) ++count;
  EXPECT_EQ(count, 1u + 64u);
}

TEST_F(ClientTriggersTest, TwoTriggersInjectingEachOthersTextStop) {
  // Each FOO fires both triggers and so injects two more. A depth limit of 64 alone would allow
  // about 2^64 firings, so the number of nested commands has to be bounded too.
  Trigger("triggers", "a.trigger", "pattern1=FOO\r\naction=#I FOO");
  Trigger("triggers", "b.trigger", "pattern1=FOO\r\naction=#I FOO");
  Reload();
  Receive("FOO\r\n");
  EXPECT_NE(Trace().find("nested commands"), std::string::npos);
  Receive("still here\r\n");
  EXPECT_NE(Window(0).find("still here"), std::string::npos);
}

TEST_F(ClientTriggersTest, AFlagOutOfRangeFailsWhateverTheOtherFlags) {
  // Flag 3 being off already rules the group out, but the check still goes on to 99 and reports
  // it.
  Trigger("triggers", "bad.trigger", "flag1=3\r\nflag1=99\r\npattern1=zzz\r\naction=never");
  Reload();
  Receive("any\r\n");  // flag 3 is off
  EXPECT_NE(ReadFile(LogPath(clock.today)).find("ERROR : 9/Flag 99 out of range"), std::string::npos);
}

TEST_F(ClientTriggersTest, ReloadForgetsTheVariables) {
  client->OnInputEnter("#SV X 1");
  client->ReloadTriggers();
  EXPECT_EQ(client->variables().variableCount(), 0);
}

}  // namespace
}  // namespace bw::testing
