#include "net/telnet.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(TelnetOptionName, NamesKnownOptionsAndNumbersTheRest) {
  EXPECT_EQ(TelnetOptionName(0), " NOP ");
  EXPECT_EQ(TelnetOptionName(24), " terminal type ");
  EXPECT_EQ(TelnetOptionName(36), " environment variables ");
  EXPECT_EQ(TelnetOptionName(2), "unknown valopt 2");
}

TEST(HandleIac, CutOffCommandsWaitWithoutATrace) {
  std::string trace;
  const TraceFn collect = [&](std::string_view m) { trace += m; };
  for (std::string text : {std::string("\xff"), std::string("\xff\xfb"), std::string("\xff\xfa"),
                           std::string("\xff\xfa\x22" "abc"), std::string("\xff\xfa\x22" "abc\xff")}) {
    const TelnetResult result = HandleIac(text, collect);
    EXPECT_FALSE(result.complete) << ::testing::PrintToString(text);
  }
  EXPECT_EQ(trace, "");
  EXPECT_EQ(kTerminalTypeAnswer.size(), 11u);
}

}  // namespace
}  // namespace bw
