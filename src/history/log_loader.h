#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/trace_fn.h"

namespace bw {

// "NN": read × 100 ÷ length rounded to a whole number (halves to even), at least two digits.
// Exact for any length: nothing is multiplied before it is divided.
std::string LoadingPercent(std::uint64_t read, std::uint64_t length);

// Reads log files into the history in chunks, letting the events of the program run between
// two chunks. A file asked for while one is loading waits for its turn: the chunks of two
// files never mix.
class LogLoader {
 public:
  static constexpr std::size_t kChunkSize = 32768;

  struct Hooks {
    std::function<void(std::uint64_t length)> begin;  // the file is open; this much will be read
    std::function<void(std::string_view chunk)> chunk;
    std::function<void(const std::string& percent)> progress;
    std::function<void()> end;
    std::function<void()> turnEvents;
    TraceFn trace;
  };

  explicit LogLoader(Hooks hooks) : hooks_(std::move(hooks)) {}

  // Loads the file, and every file asked for meanwhile, before returning; called during a
  // load, it only puts the file in line (once: a file loading or waiting is not taken again).
  void Load(const std::filesystem::path& file);
  // Stops after the chunk being read and forgets the waiting files.
  void Cancel();
  bool busy() const { return busy_; }
  // Whether the load that ended last was stopped by Cancel.
  bool cancelled() const { return cancelled_; }

 private:
  void LoadOne(const std::filesystem::path& file);

  Hooks hooks_;
  std::deque<std::filesystem::path> waiting_;
  std::filesystem::path current_;
  bool busy_ = false;
  bool cancelled_ = false;
};

}  // namespace bw
