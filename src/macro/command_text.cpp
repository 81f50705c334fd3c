/*
 * Keeps text and marks in step while command texts are built, cut and searched. Append carries the
 * marks for Sub, and through it for TrimCommand and ReplaceCommand, while FindOwnLineBreak reads
 * them. The invariant is that `data` is empty or exactly as long as `text`.
 */
#include "macro/command_text.h"

#include <algorithm>

#include "core/text.h"

namespace bw {

void CommandText::AppendOwn(std::string_view s) {
  text.append(s);
  if (!data.empty()) data.append(s.size(), '\0');
}

void CommandText::AppendData(std::string_view s) {
  if (s.empty()) return;
  // The first received bytes create the marks, with zeros for what the text already held.
  if (data.empty()) data.assign(text.size(), '\0');
  text.append(s);
  data.append(s.size(), '\1');
}

void CommandText::Append(const CommandText& other, std::size_t pos, std::size_t n) {
  // A start past the end is clamped, so Sub gives an empty text there instead of throwing.
  if (pos > other.text.size()) pos = other.text.size();
  n = std::min(n, other.text.size() - pos);
  if (other.data.empty()) {
    AppendOwn(std::string_view(other.text).substr(pos, n));
    return;
  }
  if (data.empty()) data.assign(text.size(), '\0');
  text.append(other.text, pos, n);
  data.append(other.data, pos, n);
}

CommandText CommandText::Sub(std::size_t pos, std::size_t n) const {
  CommandText out;
  out.Append(*this, pos, n);
  return out;
}

CommandText TrimCommand(const CommandText& text) {
  const auto first = text.text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = text.text.find_last_not_of(' ');
  return text.Sub(first, last - first + 1);
}

CommandText ReplaceCommand(const CommandText& text, std::string_view from, const CommandText& to) {
  // Without marks on either side a plain replacement gives the same result.
  if (text.data.empty() && to.data.empty()) return CommandText(Replace(text.text, from, to.text));
  if (from.empty()) return text;
  CommandText out;
  out.text.reserve(text.size());
  std::size_t pos = 0;
  while (true) {
    const auto hit = text.text.find(from, pos);
    if (hit == std::string::npos) break;
    out.Append(text, pos, hit - pos);
    out.Append(to);
    pos = hit + from.size();
  }
  out.Append(text, pos);
  return out;
}

std::size_t FindOwnLineBreak(const CommandText& text, std::size_t pos, std::size_t end) {
  const std::string_view all = std::string_view(text.text).substr(0, end);
  while (true) {
    const auto brk = all.find(kCrLf, pos);
    if (brk == std::string_view::npos) return std::string::npos;
    if (!text.IsData(brk) && !text.IsData(brk + 1)) return brk;
    // The byte at brk + 1 is the LF, which cannot start another CR LF, so no match is missed.
    pos = brk + 1;
  }
}

}  // namespace bw
