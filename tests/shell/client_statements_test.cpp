/*
 * Types lines into a connected client and checks what each leaves in the windows, the trace, the
 * bytes sent and the variables, flags and send queue. The fixture connects first and then empties
 * windows and sent bytes, so a test sees only its own effects. Tables whose rows must not
 * influence each other restart the client for each row; the others rely on the state left by the
 * row before. Queue tests call the tick by hand with a fixed random number, so no real time
 * passes. The closing test writes macros that multiply their own work and checks that one typed
 * line cannot run on without limit.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "client_fixture.h"
#include "core/text.h"

namespace bw::testing {
namespace {

class StatementsTest : public ClientFixture {
 protected:
  void SetUp() override {
    ClientFixture::SetUp();
    ConnectAndEstablish();
    Fresh();
  }
  // Empties output only. Variables, flags and queued texts survive, so a test that needs those
  // gone has to call Restart().
  void Fresh() {
    socket.sent.clear();
    for (int w = 0; w < kWindowCount; ++w) client->window(w).Clear();
  }
  std::string Window(int w) { return GameShown(client->window(w)); }
  // FindVariable counts from 1 and answers with a position past variableCount() for an unknown
  // name. Position 1 therefore reads vars[0], and "<undefined>" stays distinct from a variable
  // whose value is empty.
  std::string Var(const std::string& name) {
    const auto& vars = client->variables().variables();
    const auto i = client->variables().FindVariable(name);
    return i > client->variables().variableCount() ? "<undefined>" : vars[static_cast<std::size_t>(i - 1)].value;
  }
};

struct StatementCase {
  const char* typed;
  int window;          // window whose text is checked
  const char* shown;   // its text afterwards
  const char* traced;  // the trace afterwards
  const char* sent;    // bytes at the server
};

TEST_F(StatementsTest, StatementLinesAndTheirEffects) {
  // Statement text comes out in capitals. The flag range is checked on the number as typed: 83.6
  // is refused, not cut to 83. Division by zero stores 0 in R, while a result or operand too large
  // for a double leaves R alone; 1 / 1E999 is refused even though dividing by infinity would give
  // a finite 0.
  const StatementCase cases[] = {
      {"#echo 2 Hello there", 2, "HELLO THERE\r\n", "", ""},
      {"#E 0 x", 0, "X\r\n", "", ""},
      {"#ECHO 9 lost", 0, "", "No such window :9\r\n", ""},
      {"#", 0, "", "Unknown key word \r\n", ""},
      {"#frobnicate now", 0, "", "Unknown key word FROBNICATE\r\n", ""},
      {"#SF 84 1", 0, "", "Flag 84 out of boundries 0,83\r\n", ""},
      {"#SF -1 1", 0, "", "Flag -1 out of boundries 0,83\r\n", ""},
      {"#SF 83.6 1", 0, "", "Flag 83.6 out of boundries 0,83\r\n", ""},
      {"#LW 5 FOO", 0, "", "Window 5 out of boundries 1,4\r\n", ""},
      {"#IFGT 10 9 #ECHO 0 yes", 0, "YES\r\n", "", ""},
      {"#IFGT 9 10 #ECHO 0 yes", 0, "", "", ""},
      {"#IFLT 9 10 #ECHO 0 lt", 0, "LT\r\n", "", ""},
      {"#IFGTE 5 5 #ECHO 0 gte", 0, "GTE\r\n", "", ""},
      {"#IFLTE 6 5 #ECHO 0 lte", 0, "", "", ""},
      {"#IFEQ abc ABC #ECHO 0 same", 0, "SAME\r\n", "", ""},
      {"#IFDIF abc abd #ECHO 0 dif", 0, "DIF\r\n", "", ""},
      {"#IFNEQ a a #ECHO 0 dif", 0, "", "", ""},
      {"#IFGT 2 1 look", 0, "LOOK\r\n", "", "LOOK\r\n"},
      {"#IFGT 2 1", 0, "", "", ""},
      {"#MATH R / 1 0", 0, "", "Division by 0\r\nSetting value of 1 R to 0  operation took 0 seconds.\r\n", ""},
      {"#MATH R * 1E300 1E300", 0, "", "MATH result is not a finite number: R left unchanged\r\n", ""},
      {"#MATH R / 1 1E999", 0, "", "MATH result is not a finite number: R left unchanged\r\n", ""},
      {"#OVERRIDE warrior", 0, "", "Override Directory is now: WARRIOR\r\n", ""},
      {"#OVERRIDE", 0, "", "Override Directory has been cleared.\r\n", ""},
      {"#NOP anything at all", 0, "", "", ""},
      {"#REM comment", 0, "", "", ""},
      {"#CF", 0, "", "Clearing all flags\r\n", ""},
      {"#I injected", 0, "INJECTED", "", ""},
  };
  for (const auto& c : cases) {
    // Restarting drops the connection too, so each row connects again, and Fresh() comes last to
    // keep the connection's own output out of the exact comparisons.
    Restart();
    ConnectAndEstablish();
    Fresh();
    client->OnInputEnter(c.typed);
    EXPECT_EQ(Window(c.window), c.shown) << c.typed;
    EXPECT_EQ(Trace(), c.traced) << c.typed;
    EXPECT_EQ(socket.sent, c.sent) << c.typed;
  }
}

TEST_F(StatementsTest, FlagsFollowTheirStatements) {
  FlagTable& flags = client->flags();
  const struct {
    const char* typed;
    int flag;
    int value;
  } cases[] = {
      {"#SF 5", 5, 1},     {"#SF 5 0", 5, 0},  {"#SF 5 1", 5, 1}, {"#sf 5 0", 5, 0},
      {"#SF 5 OFF", 5, 1}, {"#SF  5 1", 0, 1},  // two spaces: the flag number is the empty word
      {"#SWF 3", 3, 1},    {"#SWF 3", 3, 0},   {"#SF 2.5", 2, 1},
  };
  // The rows run on one client and their order matters: #SWF 3 flips the flag to 1 and then back
  // to 0, and OFF finds flag 5 at 0, which shows that this word sets the flag.
  for (const auto& c : cases) {
    client->OnInputEnter(c.typed);
    EXPECT_EQ(flags.Value(c.flag), c.value) << c.typed;
  }
  client->OnInputEnter("#LF 7 two words");
  EXPECT_EQ(flags.Label(7), "TWO");
  // Flag 5 is still 1 from the OFF row. Clearing resets labels as well, and a label without a text
  // of its own reads as the flag's number.
  client->OnInputEnter("#CLEARFLAGS");
  EXPECT_EQ(flags.Value(5), 0);
  EXPECT_EQ(flags.Label(7), "7");
}

TEST_F(StatementsTest, VariablesAndLabels) {
  // The value is the whole rest of the line with its inner spaces, unlike #LF, which takes a
  // single word.
  client->OnInputEnter("#SV greeting hello   world");
  EXPECT_EQ(Var("GREETING"), "HELLO   WORLD");
  client->OnInputEnter("#SV target orc");
  // In a line that is no statement only the reference is replaced: "kill" keeps its case, and ORC
  // is in capitals because #SV stored it so.
  client->OnInputEnter("kill %TARGET");
  EXPECT_EQ(socket.sent, "kill ORC\r\n");
  client->OnInputEnter("#echo 0 %target");
  EXPECT_EQ(Window(0), "kill ORC\r\nORC\r\n");
  client->OnInputEnter("#UV target");
  // Empty rather than "<undefined>": #UV clears the value but the variable stays in the list.
  EXPECT_EQ(Var("TARGET"), "");
  client->OnInputEnter("#LW 1 Chat");
  EXPECT_EQ(client->windowLabels().Label(1), "CHAT");
  client->OnInputEnter("#ULW");
  EXPECT_EQ(client->windowLabels().Label(1), "Custom 1");
  // Results are stored as text, whole numbers without decimals. The unknown operator ^ overwrites
  // the earlier 2.5 with 0 instead of leaving it.
  for (const auto& [typed, value] : std::vector<std::pair<const char*, const char*>>{
           {"#MATH R + 2 3", "5"}, {"#MATH R - 10 4", "6"}, {"#MATH R * 2.5 4", "10"},
           {"#MATH R / 10 4", "2.5"}, {"#MATH R ^ 2 3", "0"}, {"#MATH R * 1E10 1E10", "1E+20"}}) {
    client->OnInputEnter(typed);
    EXPECT_EQ(Var("R"), value) << typed;
  }
}

TEST_F(StatementsTest, NullTestsDecideByTheVariable) {
  const struct {
    const char* setup;  // how X stands
    const char* ifNull;
    const char* ifNotNull;
  } cases[] = {
      {"", "NONE\r\n", ""},                   // undefined: the reference stays
      {"#SV X", "NONE\r\n", ""},              // empty value
      {"#SV X abc", "", "SET\r\n"},           // one word
  };
  for (const auto& c : cases) {
    // The first row needs X never to have been set, and #UV would leave it defined, so every row
    // starts with a new client.
    Restart();
    ConnectAndEstablish();
    if (*c.setup != '\0') client->OnInputEnter(c.setup);
    Fresh();
    client->OnInputEnter("#IFNULL %X #ECHO 0 none");
    EXPECT_EQ(Window(0), c.ifNull) << c.setup;
    Fresh();
    client->OnInputEnter("#IFNOTNULL %X #ECHO 0 set");
    EXPECT_EQ(Window(0), c.ifNotNull) << c.setup;
  }
}

TEST_F(StatementsTest, InkHidesTheMainWindowsText) {
  // Text that arrives while ink is off is not kept for later: switching it on again brings back
  // neither "hidden" nor "gone". A bare #INK switches it off here because it was on.
  client->OnInputEnter("#INK 0");
  client->ProcessIncoming("hidden");
  client->OnInputEnter("#INK ON");
  client->ProcessIncoming("shown");
  client->OnInputEnter("#INK");
  client->ProcessIncoming("gone");
  client->OnInputEnter("#INK 1");
  client->ProcessIncoming("!");
  EXPECT_EQ(Window(0), "shown!");
}

TEST_F(StatementsTest, BossHidesAndMsgBoxAsksTheUser) {
  client->OnInputEnter("#BOSS");
  EXPECT_FALSE(ui.visible);
  client->OnInputEnter("#MB hello there");
  EXPECT_EQ(ui.boxes, std::vector<std::string>{"HELLO THERE"});
}

TEST_F(StatementsTest, HelpListsTwentyTwoLines) {
  client->OnInputEnter("#HELP");
  // One more than the help has lines, because the line break after the last one opens an empty
  // line.
  EXPECT_EQ(lignes(Trace()), 23);
  EXPECT_EQ(getline(Trace(), 1, true), "OVERRIDE par1 : sets an override directory for macros");
  EXPECT_EQ(getline(Trace(), 13, true), "QUEUE/Q par1 : Queues par1 for later use (random timing less tha  53 seconds)");
  EXPECT_EQ(getline(Trace(), 22, true),
            "MATH par1 par2 par3 par4: sets a variable par1 to the value of par2(par3,par4). par2 is an operand of + - * / ");
}

TEST_F(StatementsTest, QueueSendsTheFirstTextOfEachTick) {
  random.next = 0.5;
  client->OnInputEnter("#Q first;;");
  client->OnInputEnter("#Q second;;");
  EXPECT_EQ(socket.sent, "");
  // The returned number matches 1 plus the whole part of 3000 times the random value: 0.5 gives
  // 1501, 0.0 gives 1 and 0.99999 gives 3000, so it stays within 1 to 3000.
  EXPECT_EQ(client->OnQueueTick(), 1501);
  EXPECT_EQ(socket.sent, "FIRST\r\n");
  client->OnQueueTick();
  EXPECT_EQ(socket.sent, "FIRST\r\n");  // the second was dropped with the tick
  // Queuing adds no line end of its own; the earlier texts got theirs from ";;".
  client->OnInputEnter("#Q no line end");
  client->OnQueueTick();
  EXPECT_EQ(socket.sent, "FIRST\r\nNO LINE END");
  random.next = 0.0;
  EXPECT_EQ(client->OnQueueTick(), 1);
  random.next = 0.99999;
  EXPECT_EQ(client->OnQueueTick(), 3000);
}

TEST_F(StatementsTest, QueuedHashesEndTheProgramOnlyWhenFirst) {
  client->s_queuedata("x;;");
  client->s_queuedata("###");
  client->OnQueueTick();
  EXPECT_FALSE(ui.ended);
  // The tick above emptied the queue, "###" included, so this one is now at the front.
  client->s_queuedata("###");
  client->s_queuedata("y;;");
  client->OnQueueTick();
  EXPECT_TRUE(ui.ended);
  EXPECT_FALSE(client->log().IsOpen());
}

TEST_F(StatementsTest, QueueHoldsTwentyTextsBetweenTicks) {
  // Texts t0 to t19 fill the queue. The newest, t20, is refused; no older text is pushed out for
  // it.
  for (int i = 0; i < 21; ++i) client->s_queuedata("t" + std::to_string(i));
  EXPECT_EQ(client->sendQueue().sendQueueCount(), 20);
  EXPECT_NE(Trace().find("Send queue full: \"t20\" dropped"), std::string::npos);
}

TEST_F(StatementsTest, NoSpamSendRefusesRepeatsUntilTheNextTick) {
  client->S_SendDataNoSpam("kick;;");
  client->S_SendDataNoSpam("kick;;");
  EXPECT_EQ(socket.sent, "kick\r\n");
  // The tick forgets the remembered text even with nothing queued, so the same kick goes out
  // again.
  client->OnQueueTick();
  client->S_SendDataNoSpam("kick;;");
  EXPECT_EQ(socket.sent, "kick\r\nkick\r\n");
  client->OnDisconnectClicked();
  client->S_SendDataNoSpam("bash;;");  // remembered although dropped
  // The text is remembered as it was passed in, with ";;" not yet turned into a line end.
  EXPECT_EQ(client->sendQueue().lastNoSpamText(), "bash;;");
}

}  // namespace
}  // namespace bw::testing

namespace bw::testing {
namespace {

// Moves on by one character after a match, so overlapping matches count: "aa" occurs twice in
// "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) ++n;
  return n;
}

// Short lines and small files that used to start megabytes of work: each stops at the one
// budget of its event, with one trace line, and the next event runs in full.
TEST_F(StatementsTest, WorkOfOneLineIsBoundedWhateverItStarts) {
  const auto macros = dir.path() / "home" / "macros";
  std::ofstream(macros / "hi.macro", std::ios::binary) << "say hello %1\r\n#SV greeted %1\r\n#ECHO 2 greeted %1 %2\r\n";
  // Swapping two equal arguments leaves them equal, so the condition holds again on each call and
  // the recursion has no end of its own.
  std::ofstream(macros / "twice.macro", std::ios::binary) << "@hi %1\r\n#IFEQ %1 %2 @twice %2 %1\r\n";
  std::string fz;
  // Each call starts 800 more, so the second level alone would be 640,000 calls.
  for (int i = 0; i < 800; ++i) fz += "@fz\r\n";
  std::ofstream(macros / "fz.macro", std::ios::binary) << fz;
  std::string grow;
  // Each line makes V four times as long, about a million times after ten lines. This happens
  // within one macro call, so counting calls alone could not bound it.
  for (int i = 0; i < 400; ++i) grow += "#SV V %V%V%V%V\r\n";
  std::ofstream(macros / "grow.macro", std::ios::binary) << grow;
  // Every byte sent is also echoed, logged and kept: sending is dear.
  std::ofstream(macros / "flood.macro", std::ios::binary) << "say a %V%V\r\n#SV V %V%V%V x\r\n@flood\r\n";
  // The limits are ceilings, not exact results: 256 << 10 is 262,144 bytes and 1200 << 10 is
  // 1,228,800.
  const struct {
    const char* typed;
    std::size_t maxSent;
    std::size_t maxMacroCalls;
  } cases[] = {
      {"@twice %2 U#%GREETED#ETED#", 256 << 10, 2100},
      {"@fz", 0, 2100},
      {"@grow", 0, 1},
      {"#SV V x\r\n@flood", 1200 << 10, 64},
  };
  // The rows share one client, so V keeps what @grow left in it. The last row sets V to x first;
  // each flood round then takes its length n to 3n + 2, so 1, 5, 17, 53.
  for (const auto& c : cases) {
    Fresh();
    client->window(kDebugWindow).Clear();
    client->OnInputEnter(c.typed);
    const std::string trace = Trace();
    EXPECT_EQ(Count(trace, "Work stopped"), 1u) << c.typed;
    EXPECT_LE(socket.sent.size(), c.maxSent) << c.typed;
    EXPECT_LE(Count(trace, "Running Macro : "), c.maxMacroCalls) << c.typed;
    Fresh();
    client->OnInputEnter("next");
    EXPECT_EQ(socket.sent, "next\r\n") << c.typed;
  }
}

}  // namespace
}  // namespace bw::testing
