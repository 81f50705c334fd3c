#include "net/ansi.h"

#include <gtest/gtest.h>

#include <string>

namespace bw {
namespace {

TEST(FrameEscape, FollowsTheShapeOfEscapeSequences) {
  const struct {
    std::string text;
    EscapeKind kind;
    std::size_t length;
  } cases[] = {
      {"\x1b[1;31mtext", EscapeKind::kCsi, 7},
      {"\x1b[2J", EscapeKind::kCsi, 4},
      {"\x1b[?25h", EscapeKind::kUnsupported, 6},
      {"\x1b[1;3", EscapeKind::kIncomplete, 0},
      {"\x1b", EscapeKind::kIncomplete, 0},
      {"\x1b[", EscapeKind::kIncomplete, 0},
      {"\x1b[1\x01m", EscapeKind::kNotASequence, 0},
      {"\x1bM", EscapeKind::kUnsupported, 2},
      {"\x1b(B", EscapeKind::kUnsupported, 3},
      {"\x1b(", EscapeKind::kIncomplete, 0},
      {"\x1b\x07", EscapeKind::kNotASequence, 0},
      {"\x1b\xc4", EscapeKind::kNotASequence, 0},
      {"\x1b\x7f", EscapeKind::kNotASequence, 0},
  };
  for (const auto& c : cases) {
    const EscapeFrame frame = FrameEscape(c.text);
    EXPECT_EQ(frame.kind, c.kind) << ::testing::PrintToString(c.text);
    EXPECT_EQ(frame.length, c.length) << ::testing::PrintToString(c.text);
  }
}

TEST(ShownColor, AddsTheIntensityToEachComponent) {
  AnsiState state;
  EXPECT_EQ(ShownColor(state), MakeRgb(255, 255, 255));
  state.normalIntensity = true;
  state.color = MakeRgb(128, 0, 128);
  EXPECT_EQ(ShownColor(state), MakeRgb(192, 64, 192));
}

TEST(HandleCsi, ShortColourSequenceFails) {
  AnsiState state;
  const TraceFn none = [](std::string_view) {};
  EXPECT_THROW(HandleCsi("\x1bm", state, none), std::runtime_error);
  EXPECT_EQ(HandleCsi("\x1b[2J", state, none), CsiEffect::kClearWindow);
  EXPECT_EQ(HandleCsi("\x1b[0J", state, none), CsiEffect::kClearWindow);
}

}  // namespace
}  // namespace bw
