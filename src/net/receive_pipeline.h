#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/trace_fn.h"
#include "net/subnegotiation_cutter.h"

namespace bw {

// Where the receive pipeline's results go; the client wires each to its subsystem.
class ReceiveSink {
 public:
  virtual ~ReceiveSink() = default;
  virtual void InterpretStatusField(std::string_view field) = 0;
  virtual void AppendHistory(std::string_view block) = 0;
  // May throw BrackwaterError: the rest of the block is then abandoned. `fromServer` tells the
  // server's stream from text the program injects, so that neither completes the other's
  // cut-off commands.
  virtual void WriteMainWindow(std::string_view block, bool fromServer) = 0;
  virtual void AppendLog(std::string_view entry) = 0;
  virtual void FireGlobalTriggers(std::string_view block) = 0;
  virtual void FireNormalTriggers(std::string_view line) = 0;
};

// Turns what the socket delivers into status fields, history, the main window, the log and
// trigger tests, one received block at a time.
class ReceivePipeline {
 public:
  // A status block whose end comes more than this many bytes after its opener, or that stays
  // open this long, is no block: its bytes go on as text.
  static constexpr std::size_t kMaxPendingStatus = 4096;
  static constexpr double kMaxPendingSeconds = 1.0;

  ReceivePipeline(ReceiveSink& sink, TraceFn trace, const bool& graphicsMode, const bool& cleanerText);

  // One receipt from the socket, at `now` seconds since midnight.
  void OnReceived(std::string_view bytes, double now);
  // The part of the road that injected text takes too: Cleaner Text, window, log, triggers.
  void ProcessIncoming(std::string block);
  // Releases a status block that has waited too long for its end.
  void OnTick(double now);
  // A new connection: nothing half-received from the last one carries over.
  void Reset();
  // A UTF-8 site: its bytes are characters of their own, so no line-drawing fallback applies.
  void SetUtf8(bool on) { utf8_ = on; }
  // The payload of each GMCP message of the server's stream, for a site that takes GMCP. It
  // is called in stream order with the status blocks' fields, however the stream was cut.
  using GmcpFn = std::function<void(std::string_view payload)>;
  void SetGmcp(GmcpFn gmcp) { gmcp_ = std::move(gmcp); }

  // Cuts the status blocks out of `d` (with what an earlier receipt left open in front) and
  // hands their fields on; what is left is the text that goes on.
  std::string StripStatusBlocks(std::string_view d, double now);

  const std::string& pendingStatus() const { return pendingStatus_; }

 private:
  void SplitStatusFields(std::string_view block);
  void PassOn(std::string d);
  void ProcessBlock(std::string block, bool fromServer);
  // Hands on the GMCP messages of the text that has gone on since the last call.
  void ReadSubnegotiations(std::string_view text);
  // What the triggers are offered of `b`: the text without its subnegotiations.
  std::string TriggerText(std::string_view b, bool fromServer);
  void FireLines(std::string_view text, bool fromServer);

  ReceiveSink& sink_;
  TraceFn trace_;
  const bool& graphicsMode_;
  const bool& cleanerText_;
  bool utf8_ = false;
  std::string pendingStatus_;
  double pendingSince_ = 0.0;
  // The last two bytes of the text that went on, to tell a telnet option byte 24 that
  // follows IAC and a command across two receipts.
  unsigned char before1_ = 0;
  unsigned char before2_ = 0;
  GmcpFn gmcp_;
  // The server's subnegotiations, followed once for GMCP (in order with the status blocks)
  // and once for the text the triggers see.
  SubnegotiationCutter gmcpCutter_;
  SubnegotiationCutter triggerCutter_;
  // The server's last block ended in half a two-byte line end (a CR or a lone LF): a
  // matching LF or CR at the start of its next block ends no further line.
  char halfLineEnd_ = 0;
};

}  // namespace bw
