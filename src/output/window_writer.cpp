#include "output/window_writer.h"

#include <algorithm>
#include <array>

#include "core/charset.h"
#include "core/utf8.h"
#include "net/telnet.h"
#include "core/box_chars.h"

namespace bw {
namespace {

constexpr char kEsc = '\x1B';
constexpr char kIac = '\xFF';

// The character each byte shows as, with Graphics off and on.
struct ShownChars {
  std::array<char32_t, 256> plain{};
  std::array<char32_t, 256> graphics{};
  ShownChars() {
    for (int b = 0; b < 256; ++b) {
      const auto byte = static_cast<unsigned char>(b);
      plain[byte] = Cp1252ToUnicode(byte);
      const char32_t box = BoxCharFor(byte);
      graphics[byte] = box != 0 ? box : plain[byte];
    }
  }
};
const ShownChars kShown;

// The next position of `c` at or after `from`. `cache` holds the last answer (npos: none to
// the end), so a long text is searched once however many sequences it holds.
std::size_t NextOf(std::string_view text, char c, std::size_t from, std::size_t& cache) {
  if (cache == std::string_view::npos || cache >= from) return cache;
  cache = text.find(c, from);
  return cache;
}

}  // namespace

WindowWriter::WindowWriter(OutputWindows& windows, DebugTrace& trace, const bool& graphicsMode, SendFn send)
    : windows_(windows), trace_(trace), graphicsMode_(graphicsMode), send_(std::move(send)),
      traceFn_([this](std::string_view message) { trace_(message); }) {}

void WindowWriter::ResetStates() {
  for (auto& state : windows_.state) state = WindowState{};
}

void WindowWriter::WriteWindow(std::string_view input, int w) {
  if (w < 0 || w >= kWindowCount) {
    trace_("No such window :" + std::to_string(w));
    return;
  }
  Write(input, w, windows_.state[static_cast<std::size_t>(w)].pending, Source::kProgram);
}

void WindowWriter::WriteEcho(std::string_view input) {
  // An answer sent from inside this write echoes through here too, and restores what it found.
  const std::optional<Rgb> outer = colourOverride_;
  colourOverride_ = echoColour_;
  try {
    WriteWindow(input, kMainWindow);
  } catch (...) {
    colourOverride_ = outer;
    throw;
  }
  colourOverride_ = outer;
}

void WindowWriter::WriteReplay(std::string_view input, int w) {
  if (w < 0 || w >= kWindowCount) return;
  Write(input, w, windows_.state[static_cast<std::size_t>(w)].pending, Source::kReplay);
}

void WindowWriter::ClearWindow(int w) {
  if (w < 0 || w >= kWindowCount) return;
  windows_.text[static_cast<std::size_t>(w)].Clear();
  WindowState& state = windows_.state[static_cast<std::size_t>(w)];
  state.pending.clear();
  state.pendingSb.Reset();
  state.startPos = 0;
}

void WindowWriter::WriteReceived(std::string_view input) {
  Write(input, kMainWindow, windows_.state[kMainWindow].serverPending, Source::kServer);
}

void WindowWriter::WriteLocal(std::string_view line) {
  RichText& window = windows_.text[kMainWindow];
  std::string text;
  if (window.Length() > 0 && window.Text().back() != U'\n') text = "\r\n";
  text.append(line);
  text.append("\r\n");
  Decode(text, false);
  window.Append(scratch_, kLocalStyle);
  const std::size_t limit = windows_.limit[kMainWindow];
  window.KeepWithin(limit, limit > kWindowLimits[kMainWindow]);
}

void WindowWriter::Write(std::string_view input, int w, std::string& held, Source source) {
  WindowState& state = windows_.state[static_cast<std::size_t>(w)];
  // The text is held here, privately: an answer sent from inside this call echoes into
  // window 0 through a write of its own.
  std::string text = std::move(held);
  held.clear();
  text.append(input);
  state.startPos = static_cast<std::int32_t>(windows_.text[static_cast<std::size_t>(w)].Length());

  const std::string_view all = text;
  std::string_view rest = all;
  SubnegotiationCutter& subnegotiation = source == Source::kServer ? state.serverSb : state.pendingSb;
  const auto apply = [&](const TelnetResult& command, std::string_view bytes) {
    if (command.effect == TelnetEffect::kInkOn) {
      state.ink = true;
      SetServerEchoes(state, false);
    }
    if (command.effect == TelnetEffect::kServerEchoes) SetServerEchoes(state, true);
    if (command.effect == TelnetEffect::kSendTerminalType && source != Source::kReplay) {
      send_(std::string(kTerminalTypeAnswer));
    }
    if (source == Source::kServer) Negotiate(command, bytes);
  };
  // Subnegotiations are read whole, however they are cut; one too long is dropped up to its
  // end, and nothing of it is shown.
  const SubnegotiationCutter::WholeFn whole = [&](std::string_view command) {
    apply(HandleIac(command, traceFn_), command);
  };
  if (subnegotiation.inside()) rest.remove_prefix(subnegotiation.Cut(rest, nullptr, whole, traceFn_, true));
  std::size_t nextEsc = all.find(kEsc);  // cached search results, positions in `all`
  std::size_t nextIac = all.find(kIac);
  while (true) {
    const std::size_t at = all.size() - rest.size();
    const std::size_t esc = NextOf(all, kEsc, at, nextEsc);
    const std::size_t iac = NextOf(all, kIac, at, nextIac);
    const std::size_t special = std::min(esc, iac);
    if (special == std::string_view::npos) {
      // A character cut by the end of this write is completed by the same source's next one.
      const std::size_t tail = utf8_ ? Utf8IncompleteTail(rest) : 0;
      Insert(w, rest.substr(0, rest.size() - tail));
      held.append(rest.substr(rest.size() - tail));
      break;
    }
    Insert(w, rest.substr(0, special - at));
    rest.remove_prefix(special - at);
    if (rest.front() == kEsc) {
      const std::size_t used = HandleEscape(w, rest);
      if (used == std::string_view::npos) {
        held.append(rest);
        break;
      }
      rest.remove_prefix(used);
      continue;
    }
    if (rest.size() >= 2 && rest[1] == static_cast<char>(telnet::kSb)) {
      rest.remove_prefix(subnegotiation.Cut(rest, nullptr, whole, traceFn_, true));
      continue;
    }
    const TelnetResult command = HandleIac(rest, traceFn_);
    if (!command.complete) {
      held.append(rest);
      break;
    }
    const std::string_view bytes = rest.substr(0, command.length);
    rest.remove_prefix(command.length);
    apply(command, bytes);
  }
  // The program's own text (an echo, ECHO, INJECT) never hides what it writes next: an
  // over-long subnegotiation in it ends with the write.
  if (source == Source::kProgram && subnegotiation.dropping()) subnegotiation.Reset();
  // Above the classic limit a window is the player's scrollback, and loses whole lines only.
  const auto i = static_cast<std::size_t>(w);
  windows_.text[i].KeepWithin(windows_.limit[i], windows_.limit[i] > kWindowLimits[i]);
}

// The options a site may turn on, each answered once while it stays in effect. GMCP's offer
// goes to its sink, and so does the window size. A UTF-8 site may choose UTF-8 through the charset
// option: the client agrees to talk about it and accepts UTF-8 when the server offers it, and
// refuses every other offer.
void WindowWriter::Negotiate(const TelnetResult& command, std::string_view bytes) {
  using Side = OptionAgreement::Side;
  if (bytes.size() == 3 && static_cast<unsigned char>(bytes[1]) == telnet::kWont) {
    agreement_.Withdraw(Side::kServer, static_cast<unsigned char>(bytes[2]));
  }
  if (bytes.size() == 3 && static_cast<unsigned char>(bytes[1]) == telnet::kDont) {
    agreement_.Withdraw(Side::kClient, static_cast<unsigned char>(bytes[2]));
  }
  if (command.effect == TelnetEffect::kGmcpWill && gmcp_.offered && agreement_.Agree(Side::kServer, kGmcpOption)) {
    gmcp_.offered();
  }
  if (command.effect == TelnetEffect::kNawsDo && naws_ && agreement_.Agree(Side::kClient, kNawsOption)) naws_();
  if (!utf8_ || !answer_) return;
  switch (command.effect) {
    case TelnetEffect::kCharsetWill:
      if (agreement_.Agree(Side::kServer, kCharsetOption)) answer_(kCharsetDo);
      break;
    case TelnetEffect::kCharsetDo:
      if (agreement_.Agree(Side::kClient, kCharsetOption)) answer_(kCharsetWill);
      break;
    case TelnetEffect::kCharsetRequest:
      answer_(CharsetOffersUtf8(bytes) ? kCharsetAcceptUtf8 : kCharsetReject);
      break;
    default: break;
  }
}

void WindowWriter::SetServerEchoes(WindowState& state, bool on) {
  if (state.serverEchoes == on) return;
  state.serverEchoes = on;
  if (&state == &windows_.state[kMainWindow] && echoObserver_) echoObserver_(on);
}

TextStyle WindowWriter::StyleOf(const WindowState& state) const {
  // The player's own echoed commands in the colour the player chose for them, plainly.
  if (colourOverride_) return TextStyle{*colourOverride_, state.bold};
  if (colourMode_ == ColourMode::kClassic) return TextStyle{ShownColor(state), state.bold};
  TextStyle style{FullShownColor(state), state.bold};
  style.underline = state.underline;
  style.inverse = state.reverse;
  style.hasBackground = state.hasBackground;
  style.background = state.hasBackground ? state.background : 0;
  return style;
}

void WindowWriter::Insert(int w, std::string_view run) {
  const WindowState& state = windows_.state[static_cast<std::size_t>(w)];
  if (run.empty() || !state.ink) return;
  Decode(run, graphicsMode_);
  windows_.text[static_cast<std::size_t>(w)].Append(scratch_, StyleOf(state));
}

void WindowWriter::Decode(std::string_view run, bool lineDrawing) {
  if (utf8_) {
    scratch_.clear();
    AppendDecodedUtf8(run, scratch_);
    return;
  }
  // Line-drawing bytes are replaced as each run goes in; a replaced character never matches
  // again, so this gives what one pass over the whole write would.
  const auto& shown = lineDrawing ? kShown.graphics : kShown.plain;
  scratch_.resize(run.size());
  for (std::size_t i = 0; i < run.size(); ++i) scratch_[i] = shown[static_cast<unsigned char>(run[i])];
}

std::size_t WindowWriter::HandleEscape(int w, std::string_view rest) {
  const EscapeFrame frame = FrameEscape(rest);
  switch (frame.kind) {
    case EscapeKind::kCsi: {
      WindowState& state = windows_.state[static_cast<std::size_t>(w)];
      if (HandleCsi(rest.substr(0, frame.length), state, traceFn_, colourMode_) == CsiEffect::kClearWindow) {
        windows_.text[static_cast<std::size_t>(w)].Clear();
        state.startPos = 0;
      }
      return frame.length;
    }
    case EscapeKind::kUnsupported:
      trace_("ANSI not supported " + std::string(rest.substr(0, frame.length)));
      return frame.length;
    case EscapeKind::kIncomplete:
      return std::string_view::npos;  // framing never waits for more than kMaxEscapeLength bytes
    case EscapeKind::kNotASequence:
      return 1;
  }
  return 1;
}

}  // namespace bw
