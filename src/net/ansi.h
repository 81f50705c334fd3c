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
  bool reverse = false;  // stored only; with full colour it swaps the two colours
  // With full colour only: underline, a foreground named exactly (256-colour, truecolour or
  // a bright 90-97 colour, shown as given whatever the intensity), and a background.
  bool underline = false;
  bool exactColor = false;
  Rgb foreground = 0;
  bool hasBackground = false;  // else the window's own background shows
  Rgb background = 0;
};

// How colour sequences are read: the classic rules, or full colour as xterm has it.
enum class ColourMode { kClassic, kFull };

// The colour text is shown in: the base colour plus 64 per component at normal intensity,
// plus 127 when bright.
Rgb ShownColor(const AnsiState& state);

// The foreground shown with full colour: an exact colour as given, else as ShownColor.
Rgb FullShownColor(const AnsiState& state);

// Entry `index` (0..255) of the xterm 256-colour table. The first 16 are the classic colours
// (the normal column, then the bright one); as a foreground, black is the dark grey of a base
// colour 0, 0, 0, so that it stays readable on the black window.
Rgb XtermColor(int index, bool background);

// Base colour of a colour digit; other values trace "unknown color " and give black.
Rgb AnsiColor(int digit, const TraceFn& trace);

// One parameter of a colour sequence.
void ApplySgrParam(std::string_view parameter, AnsiState& state, const TraceFn& trace);
// The parameter text of a colour sequence (between ESC [ and the final character) read with
// full colour: the extended colours take the parameters after them (38;5;n, 38;2;r;g;b, or
// the same with ':' inside one parameter), and an empty parameter is 0. Codes this does not
// know go to ApplySgrParam; an extended colour that is cut short or out of range is traced
// and changes nothing.
void ApplyFullSgr(std::string_view parameters, AnsiState& state, const TraceFn& trace);

enum class CsiEffect { kNone, kClearWindow };

// Acts on one complete ESC [ ... sequence ending in a character of the supported final set.
CsiEffect HandleCsi(std::string_view sequence, AnsiState& state, const TraceFn& trace,
                    ColourMode mode = ColourMode::kClassic);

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
