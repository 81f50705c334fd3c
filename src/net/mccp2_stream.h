#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "net/inflate_worker.h"

namespace bw {

// The server's raw stream before the receive road, for a site that lets the server compress
// (telnet option COMPRESS2, 86). It answers the server's offer, finds the start of the
// compressed stream and inflates everything after it until the compressed stream ends, when
// plain bytes follow again. A start without an agreed offer starts nothing. Telnet commands themselves are passed on untouched: the window
// writer traces and removes them as it does every other command.
//
// It answers from the raw stream rather than from the window writer because only here is the
// offer seen once, as the server sent it: an offer cut between two receipts is still one
// offer, and the same bytes coming back through an echo, INJECT or the history pager never
// reach this stage and so never start a negotiation.
class Mccp2Stream {
 public:
  static constexpr unsigned char kOption = 86;
  // The longest piece of inflated text handed on at a time, so that a small receipt that
  // inflates to a great deal is taken in bounded steps.
  static constexpr std::size_t kMaxPiece = InflateWorker::kMaxPiece;

  Mccp2Stream();
  ~Mccp2Stream();
  Mccp2Stream(const Mccp2Stream&) = delete;
  Mccp2Stream& operator=(const Mccp2Stream&) = delete;

  // A new connection; `enabled` tells whether the site lets the server compress. Disabled,
  // the stage takes no part: the caller hands receipts on as they came.
  void Reset(bool enabled);
  bool enabled() const { return enabled_; }
  bool inflating() const { return inflating_; }

  // One receipt from the socket, queued behind what earlier receipts left.
  void Take(std::string_view raw);
  // The next piece of the plain stream into *piece; false when nothing is left or the stream
  // has failed. Bytes before the start of compression, the start marker included, come as
  // they were received; after it, inflated text.
  bool Next(std::string* piece);
  // Whether Next may have more to hand on from what was taken: plain bytes not yet scanned,
  // or compressed ones the inflater has not finished with.
  bool holding() const {
    return failure_.empty() && (queueStart_ < queue_.size() || (inflating_ && worker_.busy()));
  }
  // Whether the next receipt may be taken without the backlog growing past two receipts: the
  // plain bytes are all scanned, or the inflater has taken all it was fed.
  bool hungry() const {
    return !failure_.empty() || (inflating_ ? worker_.hungry() : queueStart_ >= queue_.size());
  }

  // The protocol answer for the server, to go out on the socket as it is; then empty.
  std::string TakeAnswer() { return std::move(answer_); }
  // Why the compressed stream cannot be read, or "" while it can. Once set, nothing more
  // comes out until the next Reset.
  const std::string& failure() const { return failure_; }

 private:
  enum class Scan { kData, kIac, kOption, kSbOption, kSbStart, kSbStartIac, kSb, kSbIac };

  // Hands on plain bytes from the front of the queue up to the start of compression, if
  // there is one among them.
  void ScanPlain(std::string* piece);
  // The next piece from the inflater, or the end of the compressed stream; false when the
  // inflater has nothing to give.
  bool Inflate(std::string* piece);
  void Fail(std::string why);

  InflateWorker worker_;
  bool enabled_ = false;
  bool inflating_ = false;  // everything taken goes to the worker
  bool agreed_ = false;  // the offer has been answered, and not taken back by WONT
  Scan scan_ = Scan::kData;
  unsigned char command_ = 0;  // WILL, WONT, DO or DONT awaiting its option
  std::string queue_;
  std::size_t queueStart_ = 0;
  std::string answer_;
  std::string failure_;
};

}  // namespace bw
