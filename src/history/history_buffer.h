#pragma once

#include <algorithm>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

// The session's text as a row of fixed pieces. A piece is reserved whole when it is begun and
// never grows, so appending never moves text already held, however long the session. Past the
// memory cap the oldest pieces are let go; positions keep counting from the session's first
// byte, so a position taken before a drop still names the same byte after it.
class HistoryBuffer {
 public:
  static constexpr std::size_t kPieceSize = std::size_t{1} << 20;
  static constexpr std::size_t kDefaultCapMiB = 1024;
  // Two pieces at least: the one being filled and one whole piece before it.
  static constexpr std::size_t kMinimumCap = 2 * kPieceSize;
  static constexpr std::size_t npos = std::string_view::npos;

  void append(std::string_view text);

  // One past the last byte ever appended: the end of the text.
  std::size_t size() const { return end_; }
  bool empty() const { return end_ == 0; }
  // The first byte still held (0 until a piece has been let go).
  std::size_t front() const { return front_; }
  // Where the first whole line still held begins: the front, or just after the first line end
  // of a front piece that begins inside a line.
  std::size_t firstLine() const { return firstLine_; }
  bool dropped() const { return front_ > 0; }

  // The byte at position `at`, which must be held; '\0' elsewhere, so neighbours can be asked for
  // at either end without a test.
  char at(std::size_t at) const {
    if (at < front_ || at >= end_) return '\0';
    const std::size_t offset = at - front_;
    return pieces_[offset / kPieceSize][offset % kPieceSize];
  }
  // The held bytes of [from, to).
  std::string Copy(std::size_t from, std::size_t to) const;
  std::string str() const { return Copy(front_, end_); }

  // First (last) position in [from, to) holding `byte`, or npos.
  std::size_t FindByte(char byte, std::size_t from, std::size_t to) const;
  std::size_t FindLastByte(char byte, std::size_t from, std::size_t to) const;
  // The bytes from `from` (held) to the end of its piece.
  std::string_view RunFrom(std::size_t from) const {
    const std::size_t offset = from - front_;
    const std::string& piece = pieces_[offset / kPieceSize];
    return std::string_view(piece).substr(offset % kPieceSize);
  }
  // The held bytes of [from, to) as runs, in order; `visit` returns false to stop.
  template <typename Visit>
  void ForEachRun(std::size_t from, std::size_t to, Visit&& visit) const;

  // Lines end at CR LF, LF CR or a lone LF; a lone CR is text. Every line end holds one LF, so
  // each is found by its LF: a CR just before it makes a CR LF, else a CR just after it that does
  // not begin a CR LF of its own makes an LF CR. Text in CR LF alone splits as it always has.
  // Where the line end holding the LF at `lf` (a held byte) begins, and one past where it ends.
  std::size_t LineEndStart(std::size_t lf) const { return lf > front_ && at(lf - 1) == '\r' ? lf - 1 : lf; }
  std::size_t LineEndStop(std::size_t lf) const {
    const std::size_t offset = lf - front_;
    const std::size_t inPiece = offset % kPieceSize;
    const std::string& piece = pieces_[offset / kPieceSize];
    if (inPiece >= 1 && inPiece + 2 < piece.size()) {  // the neighbours in the same piece
      const char* p = piece.data() + inPiece;
      return p[-1] != '\r' && p[1] == '\r' && p[2] != '\n' ? lf + 2 : lf + 1;
    }
    return LineEndStart(lf) == lf && at(lf + 1) == '\r' && at(lf + 2) != '\n' ? lf + 2 : lf + 1;
  }

  // As a string does, over the held text: for callers that look at the text as a whole.
  std::size_t find(std::string_view text, std::size_t from = 0) const;
  bool ends_with(std::string_view text) const;
  friend bool operator==(const HistoryBuffer& buffer, std::string_view text);
  friend std::ostream& operator<<(std::ostream& out, const HistoryBuffer& buffer);

  // The most the pieces may take, in bytes (at least kMinimumCap); applies from the next append.
  void SetMemoryCap(std::size_t bytes);
  std::size_t memoryCap() const { return cap_; }
  // Bytes reserved by the pieces held.
  std::size_t memoryHeld() const { return pieces_.size() * kPieceSize; }

 private:
  void BeginPiece();
  void DropOldest();

  std::vector<std::string> pieces_;  // oldest first
  std::string spare_;  // a piece let go, kept to be filled again
  std::size_t front_ = 0;
  std::size_t firstLine_ = 0;
  std::size_t end_ = 0;
  std::size_t cap_ = kDefaultCapMiB << 20;
};

template <typename Visit>
void HistoryBuffer::ForEachRun(std::size_t from, std::size_t to, Visit&& visit) const {
  if (from < front_) from = front_;
  if (to > end_) to = end_;
  while (from < to) {
    const std::size_t index = (from - front_) / kPieceSize;
    const std::size_t base = front_ + index * kPieceSize;
    const std::string& piece = pieces_[index];
    const std::size_t stop = std::min(to, base + piece.size());
    if (!visit(from, std::string_view(piece.data() + (from - base), stop - from))) return;
    from = stop;
  }
}

}  // namespace bw
