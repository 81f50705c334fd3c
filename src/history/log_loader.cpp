/*
 * Reads files chunk by chunk and hands the bytes to hooks: begin, then chunk, progress and
 * turnEvents in a loop, then end. Since turnEvents may call back into Load or Cancel, busy_ turns
 * a nested Load into a queue entry and cancelled_ is tested before each chunk. A file that cannot
 * be opened gets a trace line and neither begin nor end.
 */
#include "history/log_loader.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace bw {

std::string LoadingPercent(std::uint64_t read, std::uint64_t length) {
  std::uint64_t whole = 100;
  if (length != 0 && read < length) {
    // Long division of 100 × read by length, adding read a hundred times to a remainder kept
    // below length: no intermediate value exceeds length.
    whole = 0;
    std::uint64_t rest = 0;
    for (int i = 0; i < 100; ++i) {
      // Asks whether rest + read reaches length without forming the sum, which could overflow.
      if (read >= length - rest) {
        rest = read - (length - rest);
        ++whole;
      } else {
        rest += read;
      }
    }
    // Ties go to the even number: 1 of 8 leaves whole 12 and rest 4, so 12 stays; 3 of 8 leaves 37
    // and 4, so it becomes 38.
    const std::uint64_t toNext = length - rest;
    if (rest > toNext || (rest == toNext && whole % 2 == 1)) ++whole;
  }
  std::string text = std::to_string(whole);
  if (text.size() < 2) text.insert(0, "0");
  return text;
}

void LogLoader::Load(const std::filesystem::path& file) {
  if (busy_) {
    if (file != current_ && std::find(waiting_.begin(), waiting_.end(), file) == waiting_.end()) waiting_.push_back(file);
    return;
  }
  busy_ = true;
  // Reset only here, so the end hook and later callers can still ask how the load finished.
  cancelled_ = false;
  waiting_.push_back(file);
  while (!waiting_.empty()) {
    current_ = std::move(waiting_.front());
    waiting_.pop_front();
    LoadOne(current_);
  }
  current_.clear();
  busy_ = false;
}

void LogLoader::Cancel() {
  if (!busy_) return;
  cancelled_ = true;
  waiting_.clear();
}

void LogLoader::LoadOne(const std::filesystem::path& file) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!in) {
    hooks_.trace("History: " + file.filename().string() + " is no longer there");
    return;
  }
  // Only what the file held when the load began: today's log may still be growing.
  std::uint64_t length = 0;
  if (std::fseek(in.get(), 0, SEEK_END) == 0) {
    const auto size = ftello(in.get());
    if (size > 0) length = static_cast<std::uint64_t>(size);
  }
  std::rewind(in.get());
  hooks_.begin(length);
  std::string buffer(kChunkSize, '\0');
  std::uint64_t read = 0;
  while (read < length && !cancelled_) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkSize, length - read));
    const std::size_t got = std::fread(buffer.data(), 1, want, in.get());
    if (got == 0) break;  // the file ended sooner
    hooks_.chunk(std::string_view(buffer.data(), got));
    read += got;
    hooks_.progress(LoadingPercent(read, length));
    hooks_.turnEvents();
    // A short read means the end of the file or an error; ferror below tells which.
    if (got < want) break;
  }
  if (std::ferror(in.get())) hooks_.trace("History: reading " + file.filename().string() + " failed");
  hooks_.end();
}

}  // namespace bw
