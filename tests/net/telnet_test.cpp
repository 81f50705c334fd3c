/*
 * Compares option names, the outcome for unfinished commands and the built window-size message
 * with literal values. The parser test passes a callback that gathers trace text, so it can check
 * silence as well as the result. The tests share no state.
 */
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
  // Each text stops before its command is decided: the last ends in an IAC that could still begin
  // IAC SE or a doubled IAC.
  for (std::string text : {std::string("\xff"), std::string("\xff\xfb"), std::string("\xff\xfa"),
                           std::string("\xff\xfa\x22" "abc"), std::string("\xff\xfa\x22" "abc\xff")}) {
    const TelnetResult result = HandleIac(text, collect);
    EXPECT_FALSE(result.complete) << ::testing::PrintToString(text);
  }
  EXPECT_EQ(trace, "");
  EXPECT_EQ(kTerminalTypeAnswer.size(), 11u);
}

// Two bytes each, high byte first; a byte 255 is doubled so that it cannot end the message.
TEST(NawsMessage, SizesAsTwoBytesWithIacDoubled) {
  // 511 is 0x01FF, so it goes out as 01 FF FF; 70000 is held to 65535 and -3 to 0.
  const struct {
    int columns, rows;
    std::string payload;
  } cases[] = {
      {80, 24, std::string("\x00\x50\x00\x18", 4)},
      {255, 511, std::string("\x00\xFF\xFF\x01\xFF\xFF", 6)},
      {65535, 0, std::string("\xFF\xFF\xFF\xFF\x00\x00", 6)},
      {70000, -3, std::string("\xFF\xFF\xFF\xFF\x00\x00", 6)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    EXPECT_EQ(NawsMessage(c.columns, c.rows), "\xFF\xFA\x1F" + c.payload + "\xFF\xF0");
  }
}

}  // namespace
}  // namespace bw
