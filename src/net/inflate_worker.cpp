#include "net/inflate_worker.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace bw {

InflateWorker::~InflateWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  workCv_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void InflateWorker::Start() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++generation_;
    active_ = true;
    ended_ = false;
    restart_ = true;
    workLeft_ = false;
    pending_ = false;
    input_.clear();
    ready_.clear();
  }
  // The thread is made with the first compressed stream: most connections never have one.
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  workCv_.notify_one();
}

void InflateWorker::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++generation_;
  active_ = false;
  restart_ = true;
  workLeft_ = false;
  pending_ = false;
  input_.clear();
  ready_.clear();
}

void InflateWorker::Feed(std::string_view bytes) {
  if (bytes.empty()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    input_.append(bytes);
  }
  workCv_.notify_one();
}

bool InflateWorker::HasWork() const { return active_ && !ended_ && (!input_.empty() || workLeft_ || pending_); }

bool InflateWorker::busy() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return !ready_.empty() || working_ || HasWork();
}

bool InflateWorker::hungry() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return input_.empty();
}

InflateWorker::Item InflateWorker::Next(std::string* text) {
  text->clear();
  std::unique_lock<std::mutex> lock(mutex_);
  readyCv_.wait(lock, [this] { return !ready_.empty() || !(working_ || HasWork()); });
  if (ready_.empty()) return Item::kNone;
  Entry entry = std::move(ready_.front());
  ready_.pop_front();
  *text = std::move(entry.text);
  // What was fed after the end is plain, as much of it as the worker never took.
  if (entry.item == Item::kEnd) text->append(std::exchange(input_, {}));
  lock.unlock();
  workCv_.notify_one();  // room for one more piece
  return entry.item;
}

void InflateWorker::Push(Item item, std::string text) {
  ready_.push_back({item, std::move(text)});
  readyCv_.notify_one();
}

void InflateWorker::Run() {
  z_stream z{};
  bool zReady = false;
  std::string work;  // input taken from input_, read by zlib from workPos on
  std::size_t workPos = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    workCv_.wait(lock, [this] { return quit_ || restart_ || (HasWork() && ready_.size() < kAhead); });
    if (quit_) break;
    if (restart_) {
      restart_ = false;
      work.clear();
      workPos = 0;
      const bool ok = zReady ? inflateReset(&z) == Z_OK : (zReady = inflateInit(&z) == Z_OK);
      if (!ok && active_) {
        ended_ = true;
        Push(Item::kFailure, "zlib cannot start a stream");
      }
      continue;
    }
    if (workPos >= work.size()) {
      work.clear();
      work.swap(input_);
      workPos = 0;
      workLeft_ = !work.empty();
    }
    const unsigned generation = generation_;
    working_ = true;
    lock.unlock();

    std::string piece(kMaxPiece, '\0');
    const std::size_t available = work.size() - workPos;
    z.next_in = reinterpret_cast<Bytef*>(work.data() + workPos);
    z.avail_in = static_cast<uInt>(std::min<std::size_t>(available, UINT_MAX));
    z.next_out = reinterpret_cast<Bytef*>(piece.data());
    z.avail_out = static_cast<uInt>(kMaxPiece);
    const uInt givenIn = z.avail_in;
    const int result = inflate(&z, Z_NO_FLUSH);
    const std::size_t consumed = givenIn - z.avail_in;
    piece.resize(kMaxPiece - z.avail_out);
    const bool full = z.avail_out == 0;
    const bool produced = !piece.empty();

    lock.lock();
    working_ = false;
    readyCv_.notify_one();  // also when nothing came of it: the owner may stop waiting
    if (generation != generation_) continue;  // Start or Stop came meanwhile: restart_ is set
    workPos += consumed;
    workLeft_ = workPos < work.size();
    // A full piece may have stopped zlib in the middle of a match whose input it has already
    // read: the rest comes with the next call.
    pending_ = full;
    if (produced) Push(Item::kText, std::move(piece));
    switch (result) {
      case Z_OK:
        break;
      case Z_STREAM_END:
        ended_ = true;
        pending_ = false;
        workLeft_ = false;
        Push(Item::kEnd, work.substr(workPos));
        work.clear();
        workPos = 0;
        break;
      case Z_BUF_ERROR:
        // Without input that only means zlib had nothing more to give.
        if (available > 0 && consumed == 0 && !produced) {
          ended_ = true;
          Push(Item::kFailure, "the compressed stream makes no progress");
        }
        break;
      default:
        ended_ = true;
        Push(Item::kFailure, z.msg != nullptr ? z.msg : "zlib error " + std::to_string(result));
        break;
    }
  }
  if (zReady) inflateEnd(&z);
}

}  // namespace bw
