#include "net/mccp2_stream.h"
#include "net/telnet.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace bw {
namespace {

using telnet::kDo;
using telnet::kDont;
using telnet::kIac;
using telnet::kSb;
using telnet::kSe;
using telnet::kWill;
using telnet::kWont;

}  // namespace

struct Mccp2Stream::Inflater {
  z_stream z{};
  bool ready = false;

  ~Inflater() {
    if (ready) inflateEnd(&z);
  }
  // A fresh compressed stream; false when zlib cannot start one.
  bool Start() {
    if (ready) return inflateReset(&z) == Z_OK;
    z = z_stream{};
    ready = inflateInit(&z) == Z_OK;
    return ready;
  }
};

Mccp2Stream::Mccp2Stream() : inflater_(std::make_unique<Inflater>()) {}
Mccp2Stream::~Mccp2Stream() = default;

void Mccp2Stream::Reset(bool enabled) {
  enabled_ = enabled;
  inflating_ = false;
  outputPending_ = false;
  agreed_ = false;
  scan_ = Scan::kData;
  command_ = 0;
  queue_.clear();
  queueStart_ = 0;
  answer_.clear();
  failure_.clear();
}

void Mccp2Stream::Take(std::string_view raw) {
  if (!failure_.empty()) return;
  if (queueStart_ > 0) {
    queue_.erase(0, queueStart_);
    queueStart_ = 0;
  }
  queue_.append(raw);
}

bool Mccp2Stream::Next(std::string* piece) {
  piece->clear();
  while (holding()) {
    if (inflating_) Inflate(piece);
    else ScanPlain(piece);
    if (!piece->empty()) return true;
  }
  if (queueStart_ >= queue_.size()) {
    queue_.clear();
    queueStart_ = 0;
  }
  return false;
}

void Mccp2Stream::Fail(std::string why) {
  failure_ = std::move(why);
  queue_.clear();
  queueStart_ = 0;
  inflating_ = false;
  outputPending_ = false;
}

// Follows the telnet framing byte by byte around each IAC and skips plain text in one step.
// The scan state survives the end of a receipt, so a command cut anywhere is still read
// whole; an escaped IAC IAC is a data byte and starts nothing.
void Mccp2Stream::ScanPlain(std::string* piece) {
  const char* const data = queue_.data();
  const std::size_t end = queue_.size();
  std::size_t pos = queueStart_;
  bool started = false;
  while (pos < end && !started) {
    if (scan_ == Scan::kData || scan_ == Scan::kSb) {
      const void* found = std::memchr(data + pos, kIac, end - pos);
      if (found == nullptr) {
        pos = end;
        break;
      }
      pos = static_cast<std::size_t>(static_cast<const char*>(found) - data) + 1;
      scan_ = scan_ == Scan::kData ? Scan::kIac : Scan::kSbIac;
      continue;
    }
    const auto byte = static_cast<unsigned char>(data[pos]);
    switch (scan_) {
      case Scan::kIac:
        if (byte >= kWill && byte <= kDont) {
          command_ = byte;
          scan_ = Scan::kOption;
        } else {
          scan_ = byte == kSb ? Scan::kSbOption : Scan::kData;  // IAC IAC is a data byte
        }
        break;
      case Scan::kOption:
        if (byte == kOption && command_ == kWill && !agreed_) {
          answer_ += {static_cast<char>(kIac), static_cast<char>(kDo), static_cast<char>(kOption)};
          agreed_ = true;
        } else if (byte == kOption && command_ == kWont) {
          agreed_ = false;
        }
        scan_ = Scan::kData;
        break;
      case Scan::kSbOption:
        scan_ = byte == kOption ? Scan::kSbStart : Scan::kSb;
        break;
      case Scan::kSbStart:
        scan_ = byte == kIac ? Scan::kSbStartIac : Scan::kSb;
        break;
      case Scan::kSbStartIac:
      case Scan::kSbIac:
        if (byte == kSe) {
          started = scan_ == Scan::kSbStartIac;
          scan_ = Scan::kData;
        } else if (byte == kIac) {
          scan_ = Scan::kSb;
        } else {
          // A command inside a subnegotiation ends it: read the byte again as a command.
          scan_ = Scan::kIac;
          continue;
        }
        break;
      case Scan::kData:
      case Scan::kSb:
        break;
    }
    ++pos;
  }
  piece->assign(data + queueStart_, pos - queueStart_);
  queueStart_ = pos;
  if (started) {
    if (inflater_->Start()) inflating_ = true;
    else Fail("zlib cannot start a stream");
  }
}

void Mccp2Stream::Inflate(std::string* piece) {
  z_stream& z = inflater_->z;
  piece->resize(kMaxPiece);
  const std::size_t available = queue_.size() - queueStart_;
  z.next_in = reinterpret_cast<Bytef*>(queue_.data() + queueStart_);
  z.avail_in = static_cast<uInt>(std::min<std::size_t>(available, UINT_MAX));
  z.next_out = reinterpret_cast<Bytef*>(piece->data());
  z.avail_out = static_cast<uInt>(kMaxPiece);
  const uInt givenIn = z.avail_in;
  const int result = inflate(&z, Z_NO_FLUSH);
  const std::size_t consumed = givenIn - z.avail_in;
  piece->resize(kMaxPiece - z.avail_out);
  queueStart_ += consumed;
  // A full piece may have stopped zlib in the middle of a match whose input it has already
  // read: the rest comes with the next call, not with the server's next receipt.
  outputPending_ = z.avail_out == 0;
  switch (result) {
    case Z_OK:
      break;
    case Z_STREAM_END:
      // The server has ended compression: what follows is plain again, and a later start
      // marker begins a new compressed stream.
      inflating_ = false;
      outputPending_ = false;
      scan_ = Scan::kData;
      break;
    case Z_BUF_ERROR:
      // Without input that only means zlib had nothing more to give.
      if (available > 0 && consumed == 0 && piece->empty()) Fail("the compressed stream makes no progress");
      break;
    default:
      Fail(z.msg != nullptr ? z.msg : "zlib error " + std::to_string(result));
      break;
  }
}

}  // namespace bw
