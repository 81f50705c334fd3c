#pragma once

#include <cstddef>
#include <string_view>

#include "core/rgb.h"
#include "core/trace_fn.h"

namespace bw {

// The colour state a window keeps for ANSI colour sequences.
struct AnsiState {
  Rgb color = MakeRgb(128, 128, 128);  // base foreground colour
  bool normalIntensity = false;        // false: bright
  Rgb backColor = 0;                   // stored, never shown
  bool bold = false;
  bool blink = false;    // stored only
  bool reverse = false;  // stored only
};

// The colour text is shown in: the base colour plus 64 per component at normal intensity,
// plus 127 when bright.
Rgb ShownColor(const AnsiState& state);

// Base colour of a colour digit; other values trace "unknown color " and give black.
Rgb AnsiColor(int digit, const TraceFn& trace);

// One parameter of a colour sequence.
void ApplySgrParam(std::string_view parameter, AnsiState& state, const TraceFn& trace);

enum class CsiEffect { kNone, kClearWindow };

// Acts on one complete ESC [ ... sequence ending in a character of the supported final set.
CsiEffect HandleCsi(std::string_view sequence, AnsiState& state, const TraceFn& trace);

// How the text at an ESC begins.
enum class EscapeKind {
  kCsi,          // ESC [ params final, final in the supported set: for HandleCsi
  kUnsupported,  // a complete sequence of another kind: traced and dropped
  kIncomplete,   // the text ends inside a sequence: wait for more
  kNotASequence, // only the ESC is dropped; what follows is text
};

struct EscapeFrame {
  EscapeKind kind;
  std::size_t length;  // of the sequence, ESC included (0 for the last two kinds)
};

// Frames the sequence at the front of `text` (which begins with ESC) by the standard shape:
// ESC [ then bytes 0x20..0x3F up to a final byte 0x40..0x7E; or ESC, bytes 0x20..0x2F and one
// byte 0x30..0x7E. Anything else after ESC is no sequence.
EscapeFrame FrameEscape(std::string_view text);

// The longest escape sequence, ESC and final byte included. Framing never looks further, so a
// longer one is no sequence but text however the bytes were split between receipts.
inline constexpr std::size_t kMaxEscapeLength = 64;

}  // namespace bw
