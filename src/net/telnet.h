#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/trace_fn.h"

namespace bw {

// IAC SB TERMINAL-TYPE IS "ANSI" NUL IAC SE: the one answer the client ever gives.
inline constexpr std::string_view kTerminalTypeAnswer{"\xFF\xFA\x18\x00" "ANSI" "\x00\xFF\xF0", 11};

// A subnegotiation still without its IAC SE after this many bytes is dropped.
inline constexpr std::size_t kMaxSubnegotiation = 4096;

// " echo ", " terminal type ", ..., or "unknown valopt " and the number.
std::string TelnetOptionName(int option);

enum class TelnetEffect {
  kNone,
  kInkOn,              // WONT ECHO: the window being written shows text again
  kSendTerminalType,   // DO TERMINAL-TYPE: send kTerminalTypeAnswer
  kServerEchoes,       // WILL ECHO: the server shows what is typed itself, as for a password
};

struct TelnetResult {
  bool complete;       // false: the text ends inside the command; wait for more
  std::size_t length;  // bytes to remove from the front
  TelnetEffect effect;
};

// Reads the telnet command at the front of `text` (which begins with IAC) and traces it as
// one line. A command cut off by the end of the text traces nothing and asks for more.
TelnetResult HandleIac(std::string_view text, const TraceFn& trace);

}  // namespace bw
