#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace bw {

// Inflates one compressed stream after another on a thread of its own, a few pieces ahead of
// the one who takes them, so that a flood is inflated while the text before it is shown. The
// owner sees the same sequence of pieces as if it inflated them itself: Next waits for the
// worker when the next piece is still being made, and says kNone only when nothing is left.
// All calls come from the owner's thread; zlib's state is touched only by the worker.
class InflateWorker {
 public:
  // The longest piece of inflated text, and how many the worker may make ahead of the owner.
  static constexpr std::size_t kMaxPiece = 64 * 1024;
  static constexpr std::size_t kAhead = 8;

  enum class Item {
    kNone,     // nothing more until more compressed bytes are fed
    kText,     // a piece of inflated text
    kEnd,      // the compressed stream has ended: the text is every byte fed after its end
    kFailure,  // the stream cannot be read: the text says why; nothing more comes
  };

  InflateWorker() = default;
  ~InflateWorker();
  InflateWorker(const InflateWorker&) = delete;
  InflateWorker& operator=(const InflateWorker&) = delete;

  // A fresh compressed stream starts; whatever was left of the last one is dropped.
  void Start();
  // Drops everything; nothing more comes until the next Start.
  void Stop();
  // Compressed bytes that follow what was fed before.
  void Feed(std::string_view bytes);
  Item Next(std::string* text);
  // Whether Next may still give something from what was fed.
  bool busy() const;
  // Whether the worker has taken every byte fed, so that more may be fed: it then holds at
  // most what it is reading and what comes next, and never runs dry between feeds.
  bool hungry() const;

 private:
  struct Entry {
    Item item;
    std::string text;
  };

  void Run();
  // Under the lock: whether the worker has something to do.
  bool HasWork() const;
  void Push(Item item, std::string text);

  mutable std::mutex mutex_;
  std::condition_variable workCv_;   // the worker waits here
  std::condition_variable readyCv_;  // the owner waits here
  std::thread thread_;
  bool quit_ = false;
  bool active_ = false;   // a stream is being inflated
  bool ended_ = false;    // it has ended or failed: nothing more is read
  bool restart_ = false;  // the worker is to begin a fresh zlib stream
  bool working_ = false;  // the worker is inflating outside the lock
  bool workLeft_ = false;  // the worker's own buffer still holds unread input
  bool pending_ = false;   // the last piece was full: zlib may have more without new input
  unsigned generation_ = 0;  // raised by Start and Stop; a piece made for an older one is dropped
  std::string input_;        // fed, not yet taken by the worker
  std::deque<Entry> ready_;
};

}  // namespace bw
