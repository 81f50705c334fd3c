/*
 * Backs the clock, random and pause ports with the standard library; both clock readings break
 * down local time through LocalNow.
 */
#include "shell/std_ports.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace bw {
namespace {

std::tm LocalNow(double* fraction) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&secs, &tm);
  // The part below a whole second: 12.25 s since the epoch leaves 0.25.
  if (fraction != nullptr) {
    const auto sinceEpoch = now.time_since_epoch();
    const auto whole = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch);
    *fraction = std::chrono::duration<double>(sinceEpoch - whole).count();
  }
  return tm;
}

}  // namespace

LocalDate SystemClock::Today() const {
  const std::tm tm = LocalNow(nullptr);
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

double SystemClock::SecondsSinceMidnight() const {
  double fraction = 0.0;
  const std::tm tm = LocalNow(&fraction);
  // 01:02:03.5 gives 3600 + 120 + 3 + 0.5 = 3723.5.
  return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + fraction;
}

double MersenneRandom::Next() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

void ThreadPause::Sleep(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace bw
