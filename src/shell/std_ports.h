/*
 * Declares standard-library versions of the clock, random and pause ports; until Seed is called,
 * the random engine repeats the same default sequence.
 */
#pragma once

#include <random>

#include "shell/ports.h"

namespace bw {

class SystemClock : public Clock {
 public:
  LocalDate Today() const override;
  double SecondsSinceMidnight() const override;
};

class MersenneRandom : public RandomSource {
 public:
  void Seed(std::uint32_t seed) override { engine_.seed(seed); }
  double Next() override;

 private:
  std::mt19937 engine_;
};

class ThreadPause : public Pause {
 public:
  void Sleep(int milliseconds) override;
};

}  // namespace bw
