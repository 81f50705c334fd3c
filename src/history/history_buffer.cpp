/*
 * Stores appended text in fixed-size pieces and reads it back by absolute position. Appending
 * fills the last piece and begins another when it is full, which may drop the oldest and advance
 * front_. Every piece but the last is full, so dividing a position's distance from front_ by
 * kPieceSize gives its piece.
 */
#include "history/history_buffer.h"

#include <cstring>
#include <ostream>

namespace bw {

// The text must not point into this buffer: a dropped piece can be refilled while it is still
// being read.
void HistoryBuffer::append(std::string_view text) {
  while (!text.empty()) {
    if (pieces_.empty() || pieces_.back().size() == kPieceSize) BeginPiece();
    std::string& piece = pieces_.back();
    // With 10 bytes of room and 25 to add, 10 go here and 15 into the next piece.
    const std::size_t take = std::min(text.size(), kPieceSize - piece.size());
    piece.append(text.data(), take);  // within the reserved room: never reallocates
    end_ += take;
    text.remove_prefix(take);
  }
}

// The piece about to begin counts toward the cap: with a cap of two pieces and two held, one is
// dropped first. The newest piece always stays.
void HistoryBuffer::BeginPiece() {
  while (pieces_.size() >= 2 && (pieces_.size() + 1) * kPieceSize > cap_) DropOldest();
  if (spare_.capacity() >= kPieceSize) {
    spare_.clear();
    pieces_.push_back(std::move(spare_));
    // A moved-from string has an unspecified state; a new one cannot pass for a usable spare.
    spare_ = std::string();
  } else {
    pieces_.emplace_back();
    pieces_.back().reserve(kPieceSize);
  }
}

void HistoryBuffer::DropOldest() {
  spare_ = std::move(pieces_.front());
  pieces_.erase(pieces_.begin());  // moves a few handles, once per piece
  // Must follow the erase and precede the search, which turns positions into piece indexes through
  // front_.
  front_ += kPieceSize;
  // The new front piece is whole (only the last one fills), so its first line end is known.
  const std::size_t lf = FindByte('\n', front_, front_ + kPieceSize);
  // Without any LF in the piece, firstLine_ falls back to the front, even inside a line.
  firstLine_ = lf == npos ? front_ : LineEndStop(lf);
}

std::string HistoryBuffer::Copy(std::size_t from, std::size_t to) const {
  std::string out;
  if (from < front_) from = front_;
  if (to > end_) to = end_;
  if (from >= to) return out;
  out.reserve(to - from);
  ForEachRun(from, to, [&out](std::size_t, std::string_view run) {
    out.append(run);
    return true;
  });
  return out;
}

std::size_t HistoryBuffer::FindByte(char byte, std::size_t from, std::size_t to) const {
  if (from < front_) from = front_;
  if (to > end_) to = end_;
  // Piece by piece from the front, so a search that finds its byte near `from` never looks further.
  while (from < to) {
    const std::size_t offset = from - front_;
    // The nearer of `to` and the end of this piece, since memchr may not run past one piece's
    // storage.
    const std::size_t stop = std::min(to, from - offset % kPieceSize + kPieceSize);
    const char* data = pieces_[offset / kPieceSize].data() + offset % kPieceSize;
    const void* hit = std::memchr(data, byte, stop - from);
    if (hit != nullptr) return from + static_cast<std::size_t>(static_cast<const char*>(hit) - data);
    from = stop;
  }
  return npos;
}

std::size_t HistoryBuffer::FindLastByte(char byte, std::size_t from, std::size_t to) const {
  if (from < front_) from = front_;
  if (to > end_) to = end_;
  // Piece by piece from the back, so a search that finds its byte near `to` never looks further.
  while (from < to) {
    // `to` is exclusive, so the last byte searched picks the piece; a `to` on a piece boundary
    // would otherwise pick the following one.
    const std::size_t offset = (to - 1 - front_) / kPieceSize;
    const std::size_t base = front_ + offset * kPieceSize;
    const std::size_t start = std::max(from, base);
    const char* data = pieces_[offset].data();
    const void* hit = memrchr(data + (start - base), byte, to - start);
    if (hit != nullptr) return base + static_cast<std::size_t>(static_cast<const char*>(hit) - data);
    to = start;
  }
  return npos;
}

std::size_t HistoryBuffer::find(std::string_view text, std::size_t from) const {
  if (from < front_) from = front_;
  if (text.empty()) return from <= end_ ? from : npos;
  // Jumps between occurrences of the first byte and stops once the text could no longer fit before
  // end_.
  for (std::size_t at = FindByte(text.front(), from, end_); at != npos && at + text.size() <= end_;
       at = FindByte(text.front(), at + 1, end_)) {
    // The first byte already matched. The rest goes through at(), so a match may span two pieces.
    std::size_t k = 1;
    while (k < text.size() && this->at(at + k) == text[k]) ++k;
    if (k == text.size()) return at;
  }
  return npos;
}

bool HistoryBuffer::ends_with(std::string_view text) const {
  // The length test comes first because the unsigned subtraction could otherwise wrap or reach
  // below front_.
  return text.size() <= end_ - front_ && Copy(end_ - text.size(), end_) == text;
}

bool operator==(const HistoryBuffer& buffer, std::string_view text) {
  // Equal lengths keep each substr below within `text`; two empty texts visit no run and compare
  // equal.
  if (buffer.end_ - buffer.front_ != text.size()) return false;
  bool same = true;
  buffer.ForEachRun(buffer.front_, buffer.end_, [&](std::size_t at, std::string_view run) {
    same = run == text.substr(at - buffer.front_, run.size());
    return same;
  });
  return same;
}

std::ostream& operator<<(std::ostream& out, const HistoryBuffer& buffer) { return out << buffer.str(); }

void HistoryBuffer::SetMemoryCap(std::size_t bytes) { cap_ = std::max(bytes, kMinimumCap); }

}  // namespace bw
