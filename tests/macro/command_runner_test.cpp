#include "macro/command_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "core/text.h"
#include "temp_dir.h"

namespace bw {
namespace {

class RecordingHost : public CommandHost {
 public:
  void S_SendData(std::string& text) override { events.push_back("send " + Replace(text, ";;", "|")); }
  void RunStatement(CommandText line) override { events.push_back("stmt " + line.text); }
  std::vector<std::string> events;
};

class CommandRunnerTest : public ::testing::Test {
 protected:
  CommandRunnerTest() { std::filesystem::create_directory(dir.path() / "macros"); }

  void WriteMacro(const std::string& relative, const std::string& content) {
    std::ofstream(dir.path() / "macros" / relative, std::ios::binary) << content;
  }
  std::vector<std::string> Run(const std::string& text) {
    host.events.clear();
    traced.clear();
    runner.RunCommandLines(text);
    return host.events;
  }

  testing::TempDir dir;
  RecordingHost host;
  std::string traced;
  VariableTable variables{[](std::string_view) {}, [] { return 0.0; }};
  CommandRunner runner{host, variables, dir.path() / "macros", [this](std::string_view m) { traced += std::string(m) + "\n"; }};
};

using Events = std::vector<std::string>;

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) ++n;
  return n;
}

TEST_F(CommandRunnerTest, DispatchesEachLineByItsFirstCharacter) {
  const struct {
    const char* text;
    Events events;
  } cases[] = {
      {"north;;east", {"send north|east|"}},
      {"  look  ", {"send look|"}},
      {"   ", {}},
      {"", {}},
      {"@", {"send @|"}},
      {"#echo 1 hi", {"stmt #echo 1 hi"}},
      {"a\r\n\r\nb", {"send a|", "send |", "send b|"}},
      {"a\r\n  #sf 1\r\n", {"send a|", "stmt #sf 1"}},
      {"\\.#ECHO", {"send \\.#ECHO|"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.text), c.events) << ::testing::PrintToString(std::string(c.text));
}

TEST_F(CommandRunnerTest, AMillionLinesRunInOrderWithoutRecursion) {
  std::string text;
  for (int i = 0; i < 1000000; ++i) text += "#l\r\n";
  EXPECT_EQ(Run(text).size(), 1000000u);
}

TEST_F(CommandRunnerTest, MacroWordsFillTheParameterMarks) {
  WriteMacro("heal.macro", "cast heal %1\r\n   \r\n\r\nsay %2 and %3%4\rgive %12 %21\r\n");
  // Marks are replaced in increasing order over the whole body, so "%1" and "%2" also take
  // the front of "%12" and "%21".
  EXPECT_EQ(Run("@heal a, b! c"), (Events{"send cast heal a|", "send say b and c|", "send give a2 b1|"}));
  EXPECT_EQ(traced.rfind("Running Macro : @heal a, b! c\n", 0), 0u);
  EXPECT_EQ(Run("@HEAL bob"), (Events{"send cast heal bob|", "send say  and|", "send give bob2 1|"}));
}

// Files from Linux editors (LF) and from LF CR writers run line by line, like CR LF ones.
TEST_F(CommandRunnerTest, MacroFilesWithAnyLineEndRunLineByLine) {
  const struct {
    const char* body;
  } cases[] = {{"cast %1\n  \n\nsay done\n"}, {"cast %1\n\r\n\rsay done\n\r"}, {"cast %1\r\n\r\nsay done"}};
  for (const auto& c : cases) {
    WriteMacro("walk.macro", c.body);
    EXPECT_EQ(Run("@walk x"), (Events{"send cast x|", "send say done|"})) << c.body;
  }
}

TEST_F(CommandRunnerTest, NestedMacrosRunBeforeTheNextLine) {
  WriteMacro("outer.macro", "@inner %1\r\nafter\r\n");
  WriteMacro("inner.macro", "in %1\r\n#stmt\r\n");
  EXPECT_EQ(Run("@outer x\r\nlast"), (Events{"send in x|", "stmt #stmt", "send after|", "send last|"}));
}

TEST_F(CommandRunnerTest, MissingMacroTracesThePathAndSendsNothing) {
  EXPECT_EQ(Run("@nope a b\r\nnext"), Events{"send next|"});
  EXPECT_NE(traced.find("\r\n" + (dir.path() / "macros" / "nope.macro").string() + " UNKNOWN MACRO for command a b\r\n"),
            std::string::npos);
}

TEST_F(CommandRunnerTest, OverrideFolderWinsWhereItHasTheMacro) {
  std::filesystem::create_directory(dir.path() / "macros" / "Warrior");
  WriteMacro("both.macro", "plain both");
  WriteMacro("only.macro", "plain only");
  WriteMacro("Warrior/both.macro", "override both");
  runner.macroOverrideDir = "WARRIOR";
  EXPECT_EQ(Run("@both\r\n@only"), (Events{"send override both|", "send plain only|"}));
}

TEST_F(CommandRunnerTest, MacroNamesNeverLeaveTheMacrosFolder) {
  std::ofstream(dir.path() / "secret.macro") << "leak";
  for (const char* call : {"@../secret", "@a/b", "@*", "@x?"}) {
    EXPECT_EQ(Run(call), Events{}) << call;
    EXPECT_NE(traced.find("refused"), std::string::npos) << call;
  }
}

TEST_F(CommandRunnerTest, SelfCallingMacroStopsAtTheNestingBound) {
  WriteMacro("loop.macro", "tick\r\n@loop\r\n");
  const Events events = Run("@loop\r\ndone");
  EXPECT_EQ(events.size(), static_cast<std::size_t>(CommandRunner::kMaxMacroDepth) + 1);
  EXPECT_EQ(events.back(), "send done|");
  EXPECT_NE(traced.find("macros nested deeper than 64"), std::string::npos);
}

TEST_F(CommandRunnerTest, AMacroCallingItselfTwiceStopsWithinItsBudget) {
  WriteMacro("x.macro", "@x\r\n@x\r\n");
  // Once the command's work is spent, the rest of it is dropped, with one trace line.
  EXPECT_EQ(Run("@x\r\nafter"), Events{});
  EXPECT_EQ(Count(traced, "Work stopped"), 1u);
  EXPECT_LT(Count(traced, "Running Macro"), 2100u);
  // The budget is per command: the next one runs in full.
  EXPECT_EQ(Run("next"), Events{"send next|"});
}

TEST_F(CommandRunnerTest, ConditionalsNestedInOneLineStopAtTheDepthBound) {
  // Each statement line hands the rest of its line to a nested command text.
  struct Nesting : CommandHost {
    CommandRunner* runner = nullptr;
    int deepest = 0;
    int depth = 0;
    void S_SendData(std::string&) override {}
    void RunStatement(CommandText line) override {
      ++depth;
      deepest = std::max(deepest, depth);
      runner->RunCommandLines(line.text.substr(3));
      --depth;
    }
  } nestingHost;
  CommandRunner nested{nestingHost, variables, dir.path() / "macros", [this](std::string_view m) { traced += std::string(m) + "\n"; }};
  nestingHost.runner = &nested;
  std::string line;
  for (int i = 0; i < 20000; ++i) line += "#N ";
  nested.RunCommandLines(line + "end");
  EXPECT_EQ(nestingHost.deepest, CommandRunner::kMaxNesting);
  EXPECT_NE(traced.find("commands nested deeper than 200"), std::string::npos);
}

TEST_F(CommandRunnerTest, WordsThatHoldParameterMarksCannotGrowAMacroWithoutBound) {
  WriteMacro("reply.macro", "say %4");
  std::string call = "@reply a b c";
  for (int k = 5; k <= 20; ++k) {
    call += " ";
    for (int r = 0; r < 8; ++r) call += "%" + std::to_string(k + 1);
  }
  EXPECT_EQ(Run(call), Events{});
  EXPECT_NE(traced.find("Macro reply not run: with the call's words its text grew past 1048576 bytes"), std::string::npos);
}

TEST_F(CommandRunnerTest, VariablesAreSubstitutedAsWrittenIntoLinesAndCalls) {
  variables.SetVariable("HP", "120");
  variables.SetVariable("M", "heal");
  WriteMacro("heal.macro", "cast %1");
  EXPECT_EQ(Run("say %hp\r\nsay %HP\r\n@%M %HP"), (Events{"send say %hp|", "send say 120|", "send cast 120|"}));
}

}  // namespace
}  // namespace bw
