#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "output/debug_trace.h"
#include "net/option_agreement.h"
#include "net/telnet.h"
#include "output/window_state.h"

namespace bw {

// WriteWindow: the one way text reaches an output window besides the debug trace. It writes
// text in the window's colour, hands telnet commands and escape sequences to their parsers as
// it meets them, shows line-drawing bytes as line-drawing characters with Graphics on, and
// keeps the window under its length limit.
class WindowWriter {
 public:
  using SendFn = std::function<void(const std::string&)>;

  WindowWriter(OutputWindows& windows, DebugTrace& trace, const bool& graphicsMode, SendFn send);

  // The program's own text for window w (echoes, ECHO, INJECT). May throw BrackwaterError;
  // what was written before the failure stays.
  void WriteWindow(std::string_view text, int w);
  // The local echo of a sent command in the main window: WriteWindow's text, shown in the
  // echo colour when the player has chosen one. The window's own colour state is untouched.
  void WriteEcho(std::string_view text);
  void SetEchoColour(std::optional<Rgb> colour) { echoColour_ = colour; }
  // Old text written again (the history pager, Filter): shown as it was, but its telnet
  // commands were answered when they first came and are not answered a second time.
  void WriteReplay(std::string_view text, int w);
  // Empties window w for a fresh page, its half-finished sequence included.
  void ClearWindow(int w);
  // Bytes of the server's stream for the main window. What a receipt leaves cut off waits for
  // the server's next receipt, whatever the program writes in between.
  void WriteReceived(std::string_view text);
  // The client's own words in the main window (connected, closed, not sent ...): one line of
  // its own in kLocalStyle, begun on a fresh line when the window's last line is unfinished.
  // Shown as the characters they are, whatever the window's colours, INK or a half-received
  // sequence: no escape or telnet command in them is acted on, and the window's writing state
  // is left as it was. Nothing else is done with them (no log, history or triggers).
  void WriteLocal(std::string_view line);

  // The start values of every window's state.
  void ResetStates();

  // A site that speaks UTF-8: text is decoded as UTF-8 for display, a character split between
  // two writes of one source waits for the rest, and there is no line-drawing replacement.
  void SetUtf8(bool on) { utf8_ = on; }
  bool utf8() const { return utf8_; }
  // A site that asked for full colour: 256-colour and truecolour sequences, backgrounds,
  // bright 90-97, underline and inverse are shown. Off, colour sequences follow the classic
  // rules.
  void SetFullColour(bool on) { colourMode_ = on ? ColourMode::kFull : ColourMode::kClassic; }
  bool fullColour() const { return colourMode_ == ColourMode::kFull; }
  // Where answers to the server's telnet negotiation go: straight to the socket, neither
  // echoed nor logged. Only the server's own stream is answered.
  using AnswerFn = std::function<void(std::string_view)>;
  void SetProtocolAnswer(AnswerFn answer) { answer_ = std::move(answer); }
  // The server's offer of GMCP, for a site that takes it. Without a sink the option is
  // refused by silence, as every other one. The messages themselves are read by the receive
  // pipeline, in stream order with the status blocks.
  struct GmcpSink {
    std::function<void()> offered;
  };
  void SetGmcp(GmcpSink sink) { gmcp_ = std::move(sink); }

  // The server asks for the window's size (DO NAWS), for a site that sends it: called once the
  // option is agreed. Without a sink the request is refused by silence.
  void SetNaws(std::function<void()> agreed) { naws_ = std::move(agreed); }
  // The options in effect on the server's connection.
  const OptionAgreement& agreement() const { return agreement_; }

  // Whether the server shows what is typed itself (WILL ECHO, not yet WONT ECHO): a typed line
  // is then a secret such as a password. Told on each change.
  bool serverEchoes() const { return windows_.state[kMainWindow].serverEchoes; }
  void SetServerEchoObserver(std::function<void(bool)> observer) { echoObserver_ = std::move(observer); }
  // A new connection: no option is in effect and the client echoes again.
  void BeginConnection() {
    agreement_.Reset();
    SetServerEchoes(windows_.state[kMainWindow], false);
  }

 private:
  // Writes `input` after the bytes `held` kept from the same source; what is cut off at the
  // end goes back into `held`.
  enum class Source { kServer, kProgram, kReplay };
  void Write(std::string_view input, int w, std::string& held, Source source);
  void Negotiate(const TelnetResult& command, std::string_view bytes);
  void Insert(int w, std::string_view run);
  TextStyle StyleOf(const WindowState& state) const;
  void SetServerEchoes(WindowState& state, bool on);
  // `run` as the characters window text shows it as, into scratch_.
  void Decode(std::string_view run, bool lineDrawing);
  // The bytes handled at the front of `rest`, or npos when the rest must wait for the
  // window's next write.
  std::size_t HandleEscape(int w, std::string_view rest);

  OutputWindows& windows_;
  DebugTrace& trace_;
  const bool& graphicsMode_;
  SendFn send_;
  AnswerFn answer_;
  GmcpSink gmcp_;
  std::function<void()> naws_;
  OptionAgreement agreement_;
  std::function<void(bool)> echoObserver_;
  bool utf8_ = false;
  ColourMode colourMode_ = ColourMode::kClassic;
  std::optional<Rgb> echoColour_;
  std::optional<Rgb> colourOverride_;  // set while an echo is written
  TraceFn traceFn_;
  std::u32string scratch_;
};

}  // namespace bw
