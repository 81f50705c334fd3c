/*
 * Runs a small state machine over the stream and keeps its state and the held bytes between calls,
 * so a piece may end anywhere, even between an IAC and the byte that gives it meaning. Text goes
 * out in stretches up to the next IAC, while a subnegotiation gathers in held_ until its IAC SE
 * and is then handed over. One that outgrows the limit is let go, and the machine skips on to the
 * same end mark.
 */
#include "net/subnegotiation_cutter.h"

#include "net/telnet.h"

namespace bw {
namespace {

constexpr char kIac = static_cast<char>(telnet::kIac);
constexpr char kSb = static_cast<char>(telnet::kSb);
constexpr char kSe = static_cast<char>(telnet::kSe);

}  // namespace

void SubnegotiationCutter::Drop(const TraceFn& trace) {
  if (trace) {
    const int option = held_.size() > 2 ? static_cast<unsigned char>(held_[2]) : -1;
    trace("IAC ;");
    trace(" SB ;");
    trace(TelnetOptionName(option) + ";");
    trace("dropped: longer than " + std::to_string(kMaxSubnegotiation) + " bytes");
  }
  held_.clear();
  held_.shrink_to_fit();
  state_ = State::kDropping;
}

std::string SubnegotiationCutter::TakeUnfinished() {
  std::string out;
  // While dropping, nothing is given back. After a lone IAC the text before it has already gone
  // out, so only that byte is owed.
  if (state_ == State::kInside || state_ == State::kInsideIac) out = std::move(held_);
  if (state_ == State::kIac) out.push_back(kIac);
  Reset();
  return out;
}

std::size_t SubnegotiationCutter::Cut(std::string_view input, std::string* text, const WholeFn& whole,
                                      const TraceFn& trace, bool stopAfterOne) {
  std::size_t i = 0;
  while (i < input.size()) {
    switch (state_) {
      case State::kText: {
        // Bytes were used and the state is text again, so the command was no subnegotiation: for
        // FF FB 01 this returns 2, leaving the option byte to the caller.
        if (stopAfterOne && i > 0) return i;
        const auto iac = input.find(kIac, i);
        const std::size_t end = iac == std::string_view::npos ? input.size() : iac;
        if (text) text->append(input.substr(i, end - i));
        if (iac == std::string_view::npos) return input.size();
        // The byte after the IAC decides, even when it comes with the next piece.
        state_ = State::kIac;
        i = iac + 1;
        break;
      }
      case State::kIac: {
        const char c = input[i++];
        if (c == kSb) {
          held_.assign({kIac, kSb});
          state_ = State::kInside;
        } else {
          // Other commands stay in the text.
          if (text) text->append({kIac, c});
          // A doubled IAC also ends here with both bytes kept, so its second byte cannot open a
          // command.
          state_ = State::kText;
        }
        break;
      }
      case State::kInside: {
        const auto iac = input.find(kIac, i);
        const std::size_t end = iac == std::string_view::npos ? input.size() : iac;
        held_.append(input.substr(i, end - i));
        // The IAC at `end` is not used yet, so after a Drop the skipping still sees it and can
        // pair it with an SE.
        i = end;
        if (held_.size() > kMaxSubnegotiation) {
          Drop(trace);
          break;
        }
        if (iac != std::string_view::npos) {
          held_.push_back(kIac);
          state_ = State::kInsideIac;
          ++i;
        }
        break;
      }
      case State::kInsideIac: {
        const char c = input[i++];
        held_.push_back(c);
        if (c != kSe) {
          // A doubled IAC is a data byte; anything else after an IAC is data too.
          state_ = State::kInside;
          if (held_.size() > kMaxSubnegotiation) Drop(trace);
          break;
        }
        // Exactly kMaxSubnegotiation bytes, end mark included, still pass. The kDropping that Drop
        // sets is replaced below, because the end has just been read.
        if (held_.size() > kMaxSubnegotiation) {
          Drop(trace);
        } else if (whole) {
          // The view points into held_, which is cleared next, so it holds only during the call.
          whole(held_);
        }
        held_.clear();
        state_ = State::kText;
        if (stopAfterOne) return i;
        break;
      }
      case State::kDropping: {
        const auto iac = input.find(kIac, i);
        if (iac == std::string_view::npos) return input.size();
        state_ = State::kDroppingIac;
        i = iac + 1;
        break;
      }
      case State::kDroppingIac: {
        const char c = input[i++];
        // Any other byte uses up the IAC, so a doubled IAC followed by a data byte 240 does not
        // end the skipping.
        state_ = c == kSe ? State::kText : State::kDropping;
        if (state_ == State::kText && stopAfterOne) return i;
        break;
      }
    }
  }
  return i;
}

}  // namespace bw
