/*
 * Reads one telnet command from the front of a text and builds or unpacks the messages that carry
 * a payload. HandleIac goes by the second byte: SB leads to Subnegotiation, the four option
 * commands take a third byte, and the rest are two bytes long. It sends nothing; the caller
 * removes the returned length and acts on the effect. No state is kept between calls, so a command
 * that was cut off has to be offered again from its IAC with more bytes behind it.
 */
#include "net/telnet.h"

#include <algorithm>
#include <array>

namespace bw {
namespace {

using telnet::kDo;
using telnet::kDont;
using telnet::kIac;
using telnet::kSb;
using telnet::kSe;
using telnet::kWill;
using telnet::kWont;
constexpr int kOptionEcho = 1;
constexpr int kOptionTerminalType = 24;
constexpr int kOptionCharset = 42;
constexpr int kOptionGmcp = 201;
constexpr unsigned char kCharsetRequestCode = 1;

struct OptionName {
  int option;
  std::string_view name;
};
// Only for the trace: an option absent from this table can still have an effect, as 42 and 201 do,
// and is traced by its number.
constexpr std::array<OptionName, 11> kOptionNames{{
    {0, " NOP "},
    {1, " echo "},
    {3, " suppress go ahead "},
    {5, " status "},
    {6, " timing mark "},
    {24, " terminal type "},
    {31, " window size "},
    {32, " terminal speed "},
    {33, " remote flow control "},
    {34, " linemode "},
    {36, " environment variables "},
}};

// Plain char may be signed, and a raw byte 255 would then read as -1 and never equal kIac.
unsigned char At(std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

// Position of the IAC of the IAC SE that ends a subnegotiation starting at `from`, skipping
// doubled IACs (a data byte 255); npos when the text holds none.
std::size_t FindSubnegotiationEnd(std::string_view text, std::size_t from) {
  for (std::size_t i = from; i + 1 < text.size(); ++i) {
    if (At(text, i) != kIac) continue;
    if (At(text, i + 1) == kSe) return i;
    // Stepping over the pair keeps its second IAC from joining the next byte: in FF FF F0 the F0
    // is data, not an end.
    if (At(text, i + 1) == kIac) ++i;
  }
  return std::string_view::npos;
}

// A subnegotiation is at most kMaxSubnegotiation bytes, IAC SB to IAC SE. One without its
// end within that many bytes loses those bytes here; readers of a stream go through
// SubnegotiationCutter, which drops such a one whole, up to its IAC SE.
TelnetResult Subnegotiation(std::string_view text, const TraceFn& trace) {
  // HandleIac calls this only with at least three bytes, so the option byte is there.
  const int option = At(text, 2);
  const auto end = FindSubnegotiationEnd(text.substr(0, kMaxSubnegotiation), 3);
  if (end == std::string_view::npos) {
    // Returns before anything is traced, so trying again with more bytes does not repeat the line.
    if (text.size() < kMaxSubnegotiation) return {false, 0, TelnetEffect::kNone};
    trace("IAC ;");
    trace(" SB ;");
    trace(TelnetOptionName(option) + ";");
    trace("dropped: no IAC SE within " + std::to_string(kMaxSubnegotiation) + " bytes");
    return {true, kMaxSubnegotiation, TelnetEffect::kNone};
  }
  trace("IAC ;");
  trace(" SB ;");
  trace(TelnetOptionName(option) + ";");
  trace(std::string(text.substr(3, end - 3)) + "IAC SE");
  // With an empty payload `end` is 3 and byte 3 is the closing IAC, not a request code, hence the
  // test on `end`.
  const bool charsetRequest = option == kOptionCharset && end > 3 && At(text, 3) == kCharsetRequestCode;
  TelnetEffect effect = charsetRequest ? TelnetEffect::kCharsetRequest : TelnetEffect::kNone;
  if (option == kOptionGmcp) effect = TelnetEffect::kGmcpMessage;
  // `end` is where the closing IAC stands, so two more bytes cover IAC SE: FF FA 18 01 FF F0 has
  // its end at 4 and length 6.
  return {true, end + 2, effect};
}

}  // namespace

std::string SubnegotiationPayload(std::string_view command) {
  std::string out;
  // IAC SB, the option and IAC SE make five bytes; anything shorter would make the subtraction
  // below wrap around.
  if (command.size() < 5) return out;
  const std::string_view payload = command.substr(3, command.size() - 5);
  out.reserve(payload.size());
  for (std::size_t i = 0; i < payload.size(); ++i) {
    out.push_back(payload[i]);
    // The first IAC of a pair is already copied and the second is skipped, so FF FF 01 gives FF
    // 01. A single IAC stays as it is.
    if (At(payload, i) == kIac && i + 1 < payload.size() && At(payload, i + 1) == kIac) ++i;
  }
  return out;
}

std::string Subnegotiate(int option, std::string_view payload) {
  std::string out{static_cast<char>(kIac), static_cast<char>(kSb), static_cast<char>(option)};
  for (char c : payload) {
    out.push_back(c);
    if (static_cast<unsigned char>(c) == kIac) out.push_back(c);
  }
  out.push_back(static_cast<char>(kIac));
  out.push_back(static_cast<char>(kSe));
  return out;
}

std::string NawsMessage(int columns, int rows) {
  std::string payload;
  for (int value : {columns, rows}) {
    // Clamped before the split, since the two casts would otherwise drop the higher bits. 300
    // columns become 01 2C; 255 become 00 FF, and Subnegotiate then doubles the FF.
    const int clamped = value < 0 ? 0 : (value > 65535 ? 65535 : value);
    payload.push_back(static_cast<char>(clamped >> 8));
    payload.push_back(static_cast<char>(clamped & 0xFF));
  }
  return Subnegotiate(kNawsOption, payload);
}

bool CharsetOffersUtf8(std::string_view command) {
  // IAC SB 42 REQUEST, an optional "[TTABLE]" and its version byte, then the separator byte
  // and the names it separates; the closing IAC SE is not part of the list.
  if (command.size() < 7) return false;
  // Four bytes go from the front (IAC SB 42 and the request code) and two from the back.
  std::string_view list = command.substr(4, command.size() - 6);
  constexpr std::string_view kTtable = "[TTABLE]";
  // The prefix is eight bytes and its version one more; the minimum covers a list that stops right
  // after the bracket, where removing nine would run past its end.
  if (list.substr(0, kTtable.size()) == kTtable) list.remove_prefix(std::min(list.size(), kTtable.size() + 1));
  if (list.size() < 2) return false;
  const char separator = list.front();
  list.remove_prefix(1);
  while (true) {
    const auto end = list.find(separator);
    // With no separator left, `end` is npos and the name is the whole rest, so the last name is
    // tested too. For ";latin1;utf-8" the names are LATIN1, then UTF-8, which matches.
    std::string name(list.substr(0, end));
    for (char& c : name) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (name == "UTF-8" || name == "UTF8") return true;
    if (end == std::string_view::npos) return false;
    list.remove_prefix(end + 1);
  }
}

std::string TelnetOptionName(int option) {
  for (const auto& entry : kOptionNames) {
    if (entry.option == option) return std::string(entry.name);
  }
  return "unknown valopt " + std::to_string(option);
}

TelnetResult HandleIac(std::string_view text, const TraceFn& trace) {
  if (text.size() < 2) return {false, 0, TelnetEffect::kNone};
  const unsigned char command = At(text, 1);
  // SB, WILL, WONT, DO and DONT are the consecutive values 250 to 254; SE, at 240, falls outside.
  const bool takesOption = command >= kSb && command <= kDont;
  if (takesOption && text.size() < 3) return {false, 0, TelnetEffect::kNone};
  // Handed over before the first trace call, because Subnegotiation writes its own "IAC" once it
  // knows the command is complete.
  if (command == kSb) return Subnegotiation(text, trace);

  trace("IAC ;");
  if (command == kSe) {
    trace(" EON ");
    return {true, 2, TelnetEffect::kNone};
  }
  if (!takesOption) {
    trace("unknown iac command " + std::to_string(command));
    return {true, 2, TelnetEffect::kNone};
  }
  const int option = At(text, 2);
  TelnetEffect effect = TelnetEffect::kNone;
  switch (command) {
    case kWill:
      trace(" WILL ;");
      if (option == kOptionCharset) effect = TelnetEffect::kCharsetWill;
      if (option == kOptionEcho) effect = TelnetEffect::kServerEchoes;
      if (option == kOptionGmcp) effect = TelnetEffect::kGmcpWill;
      break;
    case kWont:
      trace(" WONT ;");
      if (option == kOptionEcho) effect = TelnetEffect::kInkOn;
      break;
    case kDo:
      trace(" DO ;");
      if (option == kOptionTerminalType) effect = TelnetEffect::kSendTerminalType;
      if (option == kOptionCharset) effect = TelnetEffect::kCharsetDo;
      if (option == kNawsOption) effect = TelnetEffect::kNawsDo;
      break;
    // Only DONT gets here: SB has returned above and the range test let no other value through. It
    // has no effect, but its three bytes are still removed.
    default: trace(" DONT ;"); break;
  }
  trace(TelnetOptionName(option));
  return {true, 3, effect};
}

}  // namespace bw
