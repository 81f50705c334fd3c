#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>

#include "core/trace_fn.h"

namespace bw {

// The lines typed into the input line, oldest first, and the walk through them with Up and
// Down. The line being typed when the walk began is held aside and given back by Down past
// the newest. Kept in a file of the program directory, one line each.
class InputHistory {
 public:
  static constexpr std::size_t kMaxLines = 500;
  static constexpr const char* kFileName = "input-history.txt";

  explicit InputHistory(TraceFn trace) : trace_(std::move(trace)) {}

  // A line sent with Enter. Empty lines, a repeat of the newest line and lines that a file
  // line could not hold (CR, LF) are not kept. Ends any walk.
  void Add(std::string line);
  // Up: the next older line, or nothing at the oldest. `typed` is what the input line holds,
  // kept aside when the walk begins.
  std::optional<std::string> Older(const std::string& typed);
  // Down: the next newer line, the held-aside text past the newest, or nothing when not walking.
  std::optional<std::string> Newer();
  // A line sent without being kept: the walk ends all the same.
  void EndWalk();

  const std::deque<std::string>& lines() const { return lines_; }

  // Reads the file, when there is one, in place of what is kept. Lines end at CR LF, a lone
  // CR or LF; only the newest kMaxLines are kept.
  void Load(const std::filesystem::path& file);
  // Writes the lines when they changed since Load: into a new file first, which then takes
  // the old one's place, so a failure leaves the old file whole.
  bool Save(const std::filesystem::path& file);

 private:
  void Keep(std::string line);

  TraceFn trace_;
  std::deque<std::string> lines_;
  std::size_t pos_ = 0;  // lines_.size() while not walking
  std::string typed_;
  bool changed_ = false;
};

}  // namespace bw
