/*
 * Sends messages through a trace into a text window and compares what the window then shows. The
 * fixture gives each test a fresh pair, and the trace starts switched off, so tests that expect
 * output enable it first. A final semicolon leaves the line open for the next message.
 */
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
  // Only one final semicolon is taken off, so "a;;" keeps its first, and ";" alone adds nothing at
  // all.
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

TEST_F(DebugTraceTest, ALongMessageIsCutWithAMark) {
  trace.SetEnabled(true);
  const std::string head(DebugTrace::kMaxLine, 'v');
  trace(head);
  EXPECT_EQ(testing::Shown(window), head + "\r\n");  // at the limit: whole
  window.Clear();
  // The semicolon is not counted: 4096 bytes of head plus the 4 of "tail" make the 4100 reported.
  trace(head + "tail;");
  EXPECT_EQ(testing::Shown(window), head + " [... cut: 4100 bytes in all]");  // continues the line
  window.Clear();
  trace(std::string(1 << 20, 'v'));
  EXPECT_EQ(testing::Shown(window), head + " [... cut: 1048576 bytes in all]\r\n");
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
  // Put in directly, past the trace, so the window holds a red bold run before the next message
  // makes everything one plain run.
  window.AppendBytes("red", TextStyle{MakeRgb(255, 0, 0), true});
  trace("x");
  EXPECT_EQ(testing::Shown(window), "redx\r\n");
  EXPECT_EQ(window.RunCount(), 1u);
  EXPECT_EQ(window.StyleAt(0), kPlainStyle);
}

}  // namespace
}  // namespace bw
