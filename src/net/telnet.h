#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/trace_fn.h"

namespace bw {

// Telnet's command bytes (RFC 854).
namespace telnet {
inline constexpr unsigned char kIac = 255;
inline constexpr unsigned char kDont = 254;
inline constexpr unsigned char kDo = 253;
inline constexpr unsigned char kWont = 252;
inline constexpr unsigned char kWill = 251;
inline constexpr unsigned char kSb = 250;
inline constexpr unsigned char kSe = 240;
}  // namespace telnet

// IAC SB TERMINAL-TYPE IS "ANSI" NUL IAC SE: the one answer the client ever gives.
inline constexpr std::string_view kTerminalTypeAnswer{"\xFF\xFA\x18\x00" "ANSI" "\x00\xFF\xF0", 11};

// The longest subnegotiation read, IAC SB to IAC SE; a longer one is dropped whole. Room for
// the large GMCP messages real servers send (room descriptions, inventories, group lists),
// while a stream that never closes one holds at most this much.
inline constexpr std::size_t kMaxSubnegotiation = 65536;

// " echo ", " terminal type ", ..., or "unknown valopt " and the number.
std::string TelnetOptionName(int option);

enum class TelnetEffect {
  kNone,
  kInkOn,              // WONT ECHO: the window being written shows text again
  kSendTerminalType,   // DO TERMINAL-TYPE: send kTerminalTypeAnswer
  kCharsetWill,        // WILL CHARSET: the server offers to choose a character set
  kCharsetDo,          // DO CHARSET
  kCharsetRequest,     // SB CHARSET REQUEST ... SE: the server's list of character sets
  kServerEchoes,       // WILL ECHO: the server shows what is typed itself, as for a password
  kGmcpWill,           // WILL GMCP: the server offers to describe the game in GMCP messages
  kGmcpMessage,        // SB GMCP ... SE: one message
  kNawsDo,             // DO NAWS: the server asks for the window's size in characters
};

// The charset option's answers, sent only for a site set to UTF-8.
inline constexpr int kCharsetOption = 42;
inline constexpr std::string_view kCharsetDo{"\xFF\xFD\x2A", 3};
inline constexpr std::string_view kCharsetWill{"\xFF\xFB\x2A", 3};
inline constexpr std::string_view kCharsetAcceptUtf8{"\xFF\xFA\x2A\x02" "UTF-8" "\xFF\xF0", 11};
inline constexpr std::string_view kCharsetReject{"\xFF\xFA\x2A\x03\xFF\xF0", 6};

inline constexpr int kGmcpOption = 201;
inline constexpr std::string_view kGmcpDo{"\xFF\xFD\xC9", 3};

// The window-size option (NAWS, RFC 1073), sent only for a site that turned it on.
inline constexpr int kNawsOption = 31;
inline constexpr std::string_view kNawsWill{"\xFF\xFB\x1F", 3};
// IAC SB NAWS, width and height as two bytes each (high byte first, a 255 doubled), IAC SE.
// Sizes beyond what two bytes hold are sent as 65535.
std::string NawsMessage(int columns, int rows);

// The payload of a whole subnegotiation (IAC SB option ... IAC SE), doubled IACs made single.
std::string SubnegotiationPayload(std::string_view command);

// Wraps a payload as a subnegotiation of `option`, doubling every IAC in it.
std::string Subnegotiate(int option, std::string_view payload);

// Whether a whole CHARSET REQUEST subnegotiation (IAC SB 42 1 ... IAC SE) names UTF-8.
bool CharsetOffersUtf8(std::string_view command);

struct TelnetResult {
  bool complete;       // false: the text ends inside the command; wait for more
  std::size_t length;  // bytes to remove from the front
  TelnetEffect effect;
};

// Reads the telnet command at the front of `text` (which begins with IAC) and traces it as
// one line. A command cut off by the end of the text traces nothing and asks for more.
TelnetResult HandleIac(std::string_view text, const TraceFn& trace);

}  // namespace bw
