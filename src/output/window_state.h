#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "net/ansi.h"
#include "net/subnegotiation_cutter.h"
#include "output/rich_text.h"

namespace bw {

// Window numbers of the eight output windows.
enum WindowNumber : int {
  kMainWindow = 0,     // t
  kDebugWindow = 1,    // DBGWindow
  kCustomWindow1 = 2,  // Mwindow 0..3 are windows 2..5
  kHistoryView = 6,    // HistView
  kHistoryText = 7,    // HistT
  kWindowCount = 8,
};

// Longest text each window keeps before its oldest text is cut (0: no limit).
inline constexpr std::array<std::size_t, kWindowCount> kWindowLimits{3500, 5000, 5000, 5000, 5000, 5000, 0, 10000};

// The client's own lines: a muted cyan that none of the server's sixteen colours (components
// 64, 127, 192 and 255 only) and no entry of the 256-colour palette comes out as, so they
// can be told apart from the game's text.
inline constexpr TextStyle kLocalStyle{MakeRgb(0x66, 0xAA, 0xBB), false};

// The writing state of one window: its colours, whether written text is shown, the unfinished
// escape sequence or telnet command kept for its next write, and where the current write began.
// The server's stream keeps its own unfinished command apart from the program's own writes
// (echoes, ECHO, INJECT): a half-received command is completed only by the server's next bytes,
// never by a typed line's echo.
struct WindowState : AnsiState {
  bool ink = true;
  bool serverEchoes = false;  // WILL ECHO seen and not taken back by WONT ECHO: typing is secret
  std::string pending;        // held from the program's own writes
  std::string serverPending;  // held from the server's stream (window 0)
  // A subnegotiation still open at the end of a write, for each of the two sources.
  SubnegotiationCutter pendingSb;
  SubnegotiationCutter serverSb;
  std::int32_t startPos = 0;
};

// The eight windows' texts and writing states.
struct OutputWindows {
  std::array<RichText, kWindowCount> text;
  std::array<WindowState, kWindowCount> state;
  // The limits in force: the main window's may be a player's choice.
  std::array<std::size_t, kWindowCount> limit = kWindowLimits;
};

}  // namespace bw
