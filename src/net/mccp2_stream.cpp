#include "net/mccp2_stream.h"
#include "net/telnet.h"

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

Mccp2Stream::Mccp2Stream() = default;
Mccp2Stream::~Mccp2Stream() = default;

void Mccp2Stream::Reset(bool enabled) {
  enabled_ = enabled;
  worker_.Stop();
  inflating_ = false;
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
  if (inflating_) {
    worker_.Feed(raw);
    return;
  }
  if (queueStart_ > 0) {
    queue_.erase(0, queueStart_);
    queueStart_ = 0;
  }
  queue_.append(raw);
}

bool Mccp2Stream::Next(std::string* piece) {
  piece->clear();
  while (failure_.empty()) {
    if (inflating_) {
      if (!Inflate(piece)) return false;
    } else if (queueStart_ < queue_.size()) {
      ScanPlain(piece);
    } else {
      break;
    }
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
  worker_.Stop();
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
          // Only a compression the client agreed to starts: a marker the client never said
          // DO COMPRESS2 to is a subnegotiation like any other.
          started = scan_ == Scan::kSbStartIac && agreed_;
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
    // Everything after the marker is compressed: from here on the worker reads it.
    worker_.Start();
    worker_.Feed(std::string_view(queue_).substr(queueStart_));
    queue_.clear();
    queueStart_ = 0;
    inflating_ = true;
  }
}

bool Mccp2Stream::Inflate(std::string* piece) {
  switch (worker_.Next(piece)) {
    case InflateWorker::Item::kText:
      return true;
    case InflateWorker::Item::kEnd:
      // The server has ended compression: what follows is plain again, and a later start
      // marker begins a new compressed stream.
      inflating_ = false;
      scan_ = Scan::kData;
      queue_ = std::move(*piece);
      queueStart_ = 0;
      piece->clear();
      return true;
    case InflateWorker::Item::kFailure:
      Fail(std::move(*piece));
      piece->clear();
      return false;
    case InflateWorker::Item::kNone:
      break;
  }
  return false;
}

}  // namespace bw
