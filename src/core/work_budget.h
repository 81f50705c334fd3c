#pragma once

#include <cstdint>
#include <string>

#include "core/trace_fn.h"

namespace bw {

// How much work one event (a typed line, a received block, a timer tick) may start: bytes
// copied and substituted, lines dispatched, macro files looked up, bytes sent. Whatever the
// event asks for beyond it is dropped, with one trace line. The allowance grows with the
// event's own input, so plain long input still runs in full.
class WorkBudget {
 public:
  static constexpr std::uint64_t kBase = 16u << 20;
  static constexpr std::uint64_t kPerInputByte = 64;
  // A byte that is shown, logged or sent (a line for the server is also echoed, logged and
  // kept; text in a window is parsed for escapes and traced) costs this many units.
  static constexpr std::uint64_t kShownByteCost = 16;

  explicit WorkBudget(TraceFn trace) : trace_(std::move(trace)) {}
  WorkBudget(const WorkBudget&) = delete;
  WorkBudget& operator=(const WorkBudget&) = delete;

  // The budget of one event for as long as it lives. An event handled inside another (a
  // message box lets the loop run) gets its own; the outer one's is restored after it.
  class Scope {
   public:
    Scope(WorkBudget& budget, std::size_t inputSize);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    WorkBudget& budget_;
    std::uint64_t savedLeft_;
    bool savedActive_;
    bool savedSpent_;
  };

  bool active() const { return active_; }
  bool spent() const { return spent_; }
  // Takes `units` of work; false, once and for the rest of the event, when they are not
  // left. Outside any event there is no limit.
  bool Charge(std::uint64_t units);
  // Whether `units` are still left, without taking them: for work that can wait for a later
  // event instead of being dropped.
  bool Affords(std::uint64_t units) const { return !active_ || (!spent_ && units <= left_); }
  // Takes `units` of work already done, as much of them as is left; nothing is stopped.
  void Spend(std::uint64_t units) { left_ -= units < left_ ? units : left_; }

 private:
  TraceFn trace_;
  std::uint64_t left_ = 0;
  bool active_ = false;
  bool spent_ = false;
};

}  // namespace bw
