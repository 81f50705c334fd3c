#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/trace_fn.h"

namespace bw {

// Follows one byte stream's telnet subnegotiations (IAC SB ... IAC SE) across the pieces it
// comes in. Each whole one is handed on in stream order; one longer than
// kMaxSubnegotiation (net/telnet.h) is dropped whole, up to its IAC SE, however it was cut, so that nothing
// of it is ever read as text. Costs one pass over each byte.
class SubnegotiationCutter {
 public:
  using WholeFn = std::function<void(std::string_view command)>;

  // Appends to `text` (when given) the bytes of `input` outside subnegotiations and hands each
  // whole subnegotiation to `whole` (when given). With `stopAfterOne` it returns as soon as
  // the subnegotiation it is in, or that `input` begins with, has ended. Returns the bytes of
  // `input` used. An over-long one is traced once through `trace` (when given).
  std::size_t Cut(std::string_view input, std::string* text, const WholeFn& whole, const TraceFn& trace = {},
                  bool stopAfterOne = false);

  // Inside a subnegotiation begun in an earlier piece.
  bool inside() const { return state_ != State::kText && state_ != State::kIac; }
  // Inside one that was too long, waiting for its IAC SE.
  bool dropping() const { return state_ == State::kDropping || state_ == State::kDroppingIac; }
  // The bytes of an unfinished subnegotiation (or an IAC that ended the last piece), given
  // back and forgotten, for text that has no next piece.
  std::string TakeUnfinished();
  void Reset() { *this = SubnegotiationCutter{}; }

 private:
  enum class State { kText, kIac, kInside, kInsideIac, kDropping, kDroppingIac };
  void Drop(const TraceFn& trace);

  State state_ = State::kText;
  std::string held_;  // the subnegotiation so far, from its IAC SB
};

}  // namespace bw
