#include "output/debug_trace.h"

#include <gtest/gtest.h>

#include "window_text.h"

namespace bw {
namespace {

class DebugTraceTest : public ::testing::Test {
 protected:
  RichText window;
  DebugTrace trace{window};
};

TEST_F(DebugTraceTest, SemicolonJoinsMessagesIntoOneLine) {
  trace.SetEnabled(true);
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"plain", "plain\r\n"},
      {"", "\r\n"},
      {";", ""},
      {"a;;", "a;"},
      {"IAC ;", "IAC "},
  };
  for (const auto& c : cases) {
    window.Clear();
    trace(c.message);
    EXPECT_EQ(testing::Shown(window), c.shown) << "message \"" << c.message << "\"";
  }
  window.Clear();
  trace("IAC ;");
  trace(" WILL ;");
  trace("ECHO");
  EXPECT_EQ(testing::Shown(window), "IAC  WILL ECHO\r\n");
}

TEST_F(DebugTraceTest, MessagesWhileOffAreDroppedForGood) {
  trace("lost");
  EXPECT_EQ(window.Length(), 0u);
  trace.SetEnabled(true);
  trace("kept");
  EXPECT_EQ(testing::Shown(window), "kept\r\n");
}

TEST_F(DebugTraceTest, StylingOfTheWindowIsLostAtTheNextLine) {
  trace.SetEnabled(true);
  window.AppendBytes("red", TextStyle{MakeRgb(255, 0, 0), true});
  trace("x");
  EXPECT_EQ(testing::Shown(window), "redx\r\n");
  EXPECT_EQ(window.RunCount(), 1u);
  EXPECT_EQ(window.StyleAt(0), kPlainStyle);
}

}  // namespace
}  // namespace bw
