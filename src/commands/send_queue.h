#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/trace_fn.h"

namespace bw {

// Texts held back and sent one per tick of the Queue timer at a random moment, and the
// memory of the no-spam send, which refuses a text it sent since the last tick.
class SendQueue {
 public:
  using SendFn = std::function<void(std::string&)>;
  static constexpr int kSlots = 20;
  static constexpr int kFirstIntervalMs = 42638;

  explicit SendQueue(TraceFn trace) : trace_(std::move(trace)) {}

  // Text that holds bytes a server sent is only ever sent, never read as the "###" end.
  void s_queuedata(const std::string& text, bool fromReceivedText = false);
  void S_SendDataNoSpam(const std::string& text, const SendFn& send);

  enum class TickResult { kDone, kEndProgram };
  // One tick: forgets the no-spam memory and hands the first queued text to `send`; the
  // others queued since the last tick are dropped. "###" asks for the end of the program.
  TickResult Tick(const SendFn& send);
  // The next tick's interval from a uniform number in [0, 1): 1 to 3000 ms.
  static int NextIntervalMs(double uniform);

  int sendQueueCount() const { return sendQueueCount_; }
  const std::string& lastNoSpamText() const { return lastNoSpamText_; }

 private:
  TraceFn trace_;
  std::array<std::string, kSlots> sendQueue_;
  std::array<bool, kSlots> fromReceivedText_{};
  int sendQueueCount_ = 0;
  std::string lastNoSpamText_;
};

}  // namespace bw
