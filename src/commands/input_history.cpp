/*
 * Keeps typed lines in a bounded deque and walks it with one index, pos_, where the value
 * lines_.size() means no walk is under way. Add and Load both feed lines through Keep and then end
 * the walk. Save writes only when changed_ is set, which Keep does for each line it accepts.
 */
#include "commands/input_history.h"

#include <cstdio>
#include <system_error>
#include <utility>

namespace bw {

// Leaves pos_ untouched even when the oldest line is dropped, so a caller must run EndWalk
// afterwards.
void InputHistory::Keep(std::string line) {
  if (line.empty() || line.find_first_of("\r\n") != std::string::npos) return;
  if (!lines_.empty() && lines_.back() == line) return;
  lines_.push_back(std::move(line));
  if (lines_.size() > kMaxLines) lines_.pop_front();
  changed_ = true;
}

void InputHistory::Add(std::string line) {
  Keep(std::move(line));
  EndWalk();
}

std::optional<std::string> InputHistory::Older(const std::string& typed) {
  if (pos_ == 0) return std::nullopt;
  // With three lines pos_ starts at 3: the typed text is set aside here and lines_[2] returned.
  // Newer then steps back to 3 and returns that text.
  if (pos_ == lines_.size()) typed_ = typed;
  return lines_[--pos_];
}

std::optional<std::string> InputHistory::Newer() {
  if (pos_ >= lines_.size()) return std::nullopt;
  ++pos_;
  if (pos_ == lines_.size()) return std::exchange(typed_, std::string());
  return lines_[pos_];
}

void InputHistory::EndWalk() {
  pos_ = lines_.size();
  typed_.clear();
}

void InputHistory::Load(const std::filesystem::path& file) {
  lines_.clear();
  std::FILE* in = std::fopen(file.c_str(), "rb");
  std::error_code ec;
  if (in == nullptr && std::filesystem::exists(file, ec)) trace_("Input history: cannot read " + file.string());
  if (in != nullptr) {
    std::string line;
    int c;
    int last = 0;
    while ((c = std::fgetc(in)) != EOF) {
      if (c == '\n' && last == '\r') {
        last = c;
        continue;  // the LF of a CR LF
      }
      last = c;
      if (c == '\r' || c == '\n') Keep(std::exchange(line, std::string()));
      else line.push_back(static_cast<char>(c));
    }
    // Keeps a last line that has no line end; after a final line end this is empty and ignored.
    Keep(std::move(line));
    if (std::ferror(in)) trace_("Input history: cannot read " + file.string());
    std::fclose(in);
  }
  EndWalk();
  // Keep set the flag while reading, but these lines already match the file.
  changed_ = false;
}

bool InputHistory::Save(const std::filesystem::path& file) {
  if (!changed_) return true;
  std::filesystem::path fresh = file;
  fresh += ".new";
  std::FILE* out = std::fopen(fresh.c_str(), "wb");
  bool ok = out != nullptr;
  for (const std::string& line : lines_) {
    if (!ok) break;
    ok = std::fwrite(line.data(), 1, line.size(), out) == line.size() && std::fwrite("\r\n", 1, 2, out) == 2;
  }
  // Buffered bytes may reach the disk only at the close, so its failure counts too.
  if (out != nullptr && std::fclose(out) != 0) ok = false;
  std::error_code ec;
  if (ok) std::filesystem::rename(fresh, file, ec);
  if (!ok || ec) {
    std::filesystem::remove(fresh, ec);
    trace_("Input history: cannot write " + file.string());
    return false;
  }
  changed_ = false;
  return true;
}

}  // namespace bw
