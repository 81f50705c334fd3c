#include "net/receive_pipeline.h"

#include "core/box_chars.h"
#include "core/brackwater_error.h"
#include "core/text.h"
#include "net/telnet.h"

#include <new>
#include <stdexcept>
#include <utility>

namespace bw {
namespace {

constexpr char kStatusOpen = '\x18';
constexpr char kStatusField = '\x19';
constexpr char kStatusClose = '\x1A';
constexpr unsigned char kIac = 255;

bool IsOptionCommand(unsigned char b) { return b >= 250 && b <= 254; }

// Where the last line end before `pos` begins (CR LF, LF CR or a lone LF), or 0 when the text
// has none there.
std::size_t LastLineEndBefore(std::string_view text, std::size_t pos) {
  if (pos == 0) return 0;
  const auto lf = text.rfind('\n', pos - 1);
  if (lf == std::string_view::npos) return 0;
  return lf > 0 && text[lf - 1] == '\r' ? lf - 1 : lf;
}

}  // namespace

ReceivePipeline::ReceivePipeline(ReceiveSink& sink, TraceFn trace, const bool& graphicsMode, const bool& cleanerText)
    : sink_(sink), trace_(std::move(trace)), graphicsMode_(graphicsMode), cleanerText_(cleanerText) {}

void ReceivePipeline::OnReceived(std::string_view bytes, double now) { PassOn(StripStatusBlocks(bytes, now)); }

void ReceivePipeline::PassOn(std::string d) {
  if (!graphicsMode_ && !utf8_) ApplyAsciiFallback(d);
  if (d.empty()) return;
  sink_.AppendHistory(d);
  ProcessBlock(std::move(d), true);
}

void ReceivePipeline::Reset() {
  if (!pendingStatus_.empty()) trace_("Unclosed status block of the last connection dropped");
  pendingStatus_.clear();
  before1_ = before2_ = 0;
  gmcpCutter_.Reset();
  triggerCutter_.Reset();
  halfLineEnd_ = 0;
}

void ReceivePipeline::OnTick(double now) {
  if (pendingStatus_.empty()) return;
  // Past midnight the clock starts again from 0: that counts as having waited long enough.
  if (now >= pendingSince_ && now - pendingSince_ < kMaxPendingSeconds) return;
  trace_("Status block not closed within a second: its bytes are shown as text");
  std::string held = std::move(pendingStatus_);
  pendingStatus_.clear();
  PassOn(StripStatusBlocks(std::string_view(held).substr(1), now));
}

std::string ReceivePipeline::StripStatusBlocks(std::string_view received, double now) {
  const bool resumed = !pendingStatus_.empty();
  std::string d = std::move(pendingStatus_);
  pendingStatus_.clear();
  d.append(received);

  std::string out;  // the text that goes on
  out.reserve(d.size());
  std::size_t pos = 0;
  // The next closing byte, found once and kept: a receipt full of openers without a close
  // is still searched only once.
  std::size_t nextClose = 0;
  bool closeKnown = false;
  bool overlongReported = false;
  std::size_t readUpTo = 0;  // how much of `out` the GMCP reader has seen
  while (true) {
    const auto open = d.find(kStatusOpen, pos);
    if (open == std::string::npos) break;
    // The bytes before this one in the text that goes on, reaching back into earlier receipts.
    const auto before = [&](std::size_t back) -> unsigned char {
      if (back <= open - pos) return static_cast<unsigned char>(d[open - back]);
      const std::size_t intoOut = back - (open - pos);
      if (intoOut <= out.size()) return static_cast<unsigned char>(out[out.size() - intoOut]);
      return intoOut - out.size() == 1 ? before1_ : before2_;
    };
    const bool heldOpener = resumed && open == 0;
    // A byte 24 right after IAC and an option command is TERMINAL-TYPE, not a status block.
    if (!heldOpener && before(2) == kIac && IsOptionCommand(before(1))) {
      out.append(d, pos, open + 1 - pos);
      pos = open + 1;
      continue;
    }
    out.append(d, pos, open - pos);
    if (!closeKnown || (nextClose != std::string::npos && nextClose <= open)) {
      nextClose = d.find(kStatusClose, open + 1);
      closeKnown = true;
    }
    const auto close = nextClose;
    // The same bound whether the block came whole or was held across receipts.
    if (close != std::string::npos && close - open <= kMaxPendingStatus) {
      // What came before the block in the stream takes effect first.
      ReadSubnegotiations(std::string_view(out).substr(readUpTo));
      readUpTo = out.size();
      SplitStatusFields(std::string_view(d).substr(open + 1, close - open - 1));
      pos = close + 1;
      continue;
    }
    if (close != std::string::npos || d.size() - open > kMaxPendingStatus) {
      if (!overlongReported) trace_("Status block longer than 4096 bytes: its bytes are shown as text");
      overlongReported = true;
      pos = open + 1;  // the opening byte goes, the rest is text
      continue;
    }
    pendingStatus_.assign(d, open, std::string::npos);
    if (!heldOpener) pendingSince_ = now;
    pos = d.size();
    break;
  }
  out.append(d, pos, std::string::npos);
  ReadSubnegotiations(std::string_view(out).substr(readUpTo));
  if (out.size() >= 2) {
    before2_ = static_cast<unsigned char>(out[out.size() - 2]);
    before1_ = static_cast<unsigned char>(out.back());
  } else if (out.size() == 1) {
    before2_ = before1_;
    before1_ = static_cast<unsigned char>(out.back());
  }
  return out;
}

void ReceivePipeline::SplitStatusFields(std::string_view block) {
  std::size_t start = 0;
  while (true) {
    const auto end = block.find(kStatusField, start);
    if (end == std::string_view::npos) return;  // text after the last field end is ignored
    sink_.InterpretStatusField(block.substr(start, end - start));
    start = end + 1;
  }
}

void ReceivePipeline::ReadSubnegotiations(std::string_view text) {
  if (text.empty()) return;
  gmcpCutter_.Cut(text, nullptr, [this](std::string_view command) {
    if (gmcp_ && command.size() > 2 && static_cast<unsigned char>(command[2]) == kGmcpOption) {
      gmcp_(SubnegotiationPayload(command));
    }
  });
}

void ReceivePipeline::ProcessIncoming(std::string block) { ProcessBlock(std::move(block), false); }

std::string ReceivePipeline::TriggerText(std::string_view b, bool fromServer) {
  std::string text;
  text.reserve(b.size());
  if (fromServer) {
    triggerCutter_.Cut(b, &text, {});
    return text;
  }
  // Injected text stands alone: it neither continues nor leaves open the server's commands.
  SubnegotiationCutter own;
  own.Cut(b, &text, {});
  text.append(own.TakeUnfinished());
  return text;
}

// Each line once, the piece after the last line end included (empty when the text ends with
// one). A line end cut between two of the server's blocks ended its line with the first.
void ReceivePipeline::FireLines(std::string_view text, bool fromServer) {
  std::size_t start = 0;
  if (fromServer) {
    const char half = std::exchange(halfLineEnd_, 0);
    if (half != 0 && !text.empty() && text.front() == (half == '\r' ? '\n' : '\r')) start = 1;
  }
  const bool skippedFirst = start == 1;
  LineEnd last{std::string_view::npos, 0};
  while (true) {
    const LineEnd brk = NextReceivedLineEnd(text, start);
    sink_.FireNormalTriggers(text.substr(start, brk.at == std::string_view::npos ? brk.at : brk.at - start));
    if (brk.at == std::string_view::npos) break;
    last = brk;
    start = brk.at + brk.length;
  }
  // A text that was nothing but the end of the last one leaves nothing half open.
  if (!fromServer || text.empty() || (skippedFirst && text.size() == 1)) return;
  const bool endsWithBreak = last.at != std::string_view::npos && last.at + last.length == text.size();
  if (text.back() == '\n' && endsWithBreak && last.length == 1) halfLineEnd_ = '\n';
  if (text.back() == '\r' && !endsWithBreak) halfLineEnd_ = '\r';
}

void ReceivePipeline::ProcessBlock(std::string b, bool fromServer) {
  try {
    if (cleanerText_ && b.find("Gold:") != std::string::npos && b.find("MPP:") != std::string::npos) {
      // The line holding the gold figures starts on a fresh line, after an empty one.
      const auto gold = b.find("Gold:");
      b.insert(LastLineEndBefore(b, gold), kCrLf);
    }
    // Worked out before anything can fail, so that the server's stream is followed whole.
    const std::string triggerText = TriggerText(b, fromServer);
    sink_.WriteMainWindow(b, fromServer);
    sink_.AppendLog(b);
    // A block that was nothing but subnegotiations holds no text for the triggers.
    if (triggerText.empty() && !b.empty()) return;
    sink_.FireGlobalTriggers(triggerText);
    FireLines(triggerText, fromServer);
  } catch (const BrackwaterError& e) {
    sink_.AppendLog("\r\nERROR : " + std::to_string(e.number()) + "/" + e.description() + " on line " + e.source());
  } catch (const std::bad_alloc&) {
    sink_.AppendLog("\r\nERROR : 7/Out of memory on line ProcessIncoming");
  } catch (const std::exception& e) {
    sink_.AppendLog("\r\nERROR : 5/" + std::string(e.what()) + " on line ProcessIncoming");
  }
}

}  // namespace bw
