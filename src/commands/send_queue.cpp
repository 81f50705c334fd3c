/*
 * Holds texts until Tick, which sends the first and discards the rest. Each Tick also clears the
 * remembered no-spam text, so the same text may be sent again.
 */
#include "commands/send_queue.h"

#include <cmath>

namespace bw {

void SendQueue::s_queuedata(const std::string& text, bool fromReceivedText) {
  if (sendQueueCount_ >= kSlots) {
    trace_("Send queue full: \"" + text + "\" dropped");
    return;
  }
  sendQueue_[static_cast<std::size_t>(sendQueueCount_)] = text;
  fromReceivedText_[static_cast<std::size_t>(sendQueueCount_)] = fromReceivedText;
  ++sendQueueCount_;
}

void SendQueue::S_SendDataNoSpam(const std::string& text, const SendFn& send) {
  if (text == lastNoSpamText_) return;
  lastNoSpamText_ = text;  // remembered even when the send path drops it
  // SendFn may rewrite its argument, so it gets a copy and the remembered text stays as the caller
  // gave it.
  std::string copy = text;
  send(copy);
}

SendQueue::TickResult SendQueue::Tick(const SendFn& send) {
  lastNoSpamText_.clear();
  if (sendQueueCount_ == 0) return TickResult::kDone;
  // The queue is emptied before send runs, so text queued from within send survives until the next
  // tick.
  sendQueueCount_ = 0;
  std::string first = std::move(sendQueue_[0]);
  const bool received = fromReceivedText_[0];
  for (auto& slot : sendQueue_) slot.clear();
  fromReceivedText_.fill(false);
  if (first == "###" && !received) return TickResult::kEndProgram;
  send(first);
  return TickResult::kDone;
}

// 0 gives 1 and 0.9999 gives 2999 + 1 = 3000, so the interval is never zero.
int SendQueue::NextIntervalMs(double uniform) { return static_cast<int>(std::floor(uniform * 3000.0)) + 1; }

}  // namespace bw
