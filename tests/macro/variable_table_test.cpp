#include "macro/variable_table.h"

#include <gtest/gtest.h>

#include <string>

#include "macro/flag_table.h"
#include "macro/statement_runner.h"

namespace bw {
namespace {

class VariableTableTest : public ::testing::Test {
 protected:
  std::string traced;
  double now = 100.0;
  VariableTable table{[this](std::string_view m) { traced += std::string(m) + "\n"; }, [this] { return now; }};
};

TEST_F(VariableTableTest, EntriesKeepTheirNumbersAndAreReported) {
  EXPECT_EQ(table.FindVariable("A"), 1);
  table.SetVariable("A", "1");
  table.SetVariable("B", "2");
  table.SetVariable("A", "3");
  EXPECT_EQ(table.variableCount(), 2);
  EXPECT_EQ(table.FindVariable("A"), 1);
  EXPECT_EQ(table.FindVariable("a"), 3);
  EXPECT_EQ(traced,
            "Setting value of 1 A to 1  operation took 0 seconds.\n"
            "Setting value of 2 B to 2  operation took 0 seconds.\n"
            "Setting value of 1 A to 3  operation took 0 seconds.\n");
}

TEST_F(VariableTableTest, SubstitutionRunsInOrderOfCreation) {
  table.SetVariable("HP", "120");
  table.SetVariable("HPMAX", "200");
  table.SetVariable("EMPTY", "");
  table.SetVariable("LATER", "x");
  EXPECT_EQ(table.Substitute("%HP/%HPMAX"), "120/120MAX");
  EXPECT_EQ(table.Substitute("[%EMPTY] %UNDEFINED %hp"), "[] %UNDEFINED %hp");
  table.SetVariable("REF", "%LATER%HP");  // created after both: neither is substituted again
  EXPECT_EQ(table.Substitute("%REF"), "%LATER%HP");
  table.SetVariable("HP", "%LATER");  // an earlier value naming a later entry is
  EXPECT_EQ(table.Substitute("%HP"), "x");
  // The empty name is stored, but a bare "%" is no reference: "#SV  %%" would otherwise
  // double its value at every assignment.
  table.SetVariable("", "!");
  EXPECT_EQ(table.FindVariable(""), 6);
  EXPECT_EQ(table.Substitute("50% off %%"), "50% off %%");
}

TEST_F(VariableTableTest, AValueFeedingOnItselfStopsGrowing) {
  table.SetVariable("A", std::string(1000, 'x'));
  for (int i = 0; i < 20; ++i) table.SetVariable("A", table.Substitute("%A%A"));
  EXPECT_LE(table.variables()[0].value.size(), VariableTable::kMaxText);
  EXPECT_NE(traced.find("Substitution stopped at %A: the text would grow past 1048576 bytes"), std::string::npos);
  table.SetVariable("B", std::string(VariableTable::kMaxText + 1, 'y'));
  EXPECT_EQ(table.FindVariable("B"), 2);  // not created
  EXPECT_NE(traced.find("Value of B not set: longer than 1048576 bytes"), std::string::npos);
}

TEST(FlagTable, StartsClearWithNumbersAsLabels) {
  FlagTable flags;
  EXPECT_EQ(flags.Value(17), 0);
  EXPECT_EQ(flags.Label(17), "17");
  flags.SetValue(17, 5);
  flags.SetLabel(17, "FIGHT");
  EXPECT_EQ(flags.Value(17), 1);
  flags.Reset();
  EXPECT_EQ(flags.Value(17), 0);
  EXPECT_EQ(flags.Label(83), "83");
  EXPECT_FALSE(FlagTable::InRange(84));
  EXPECT_FALSE(FlagTable::InRange(-1));
}

TEST(NextWord, TakesTheFirstWordUpperCased) {
  std::string line = "sf  1 on";
  EXPECT_EQ(NextWord(line), "SF");
  EXPECT_EQ(NextWord(line), "");  // two spaces give an empty word
  EXPECT_EQ(NextWord(line), "1");
  EXPECT_EQ(line, "on");
  EXPECT_EQ(NextWord(line), "ON");
  EXPECT_EQ(line, "");
}

}  // namespace
}  // namespace bw
