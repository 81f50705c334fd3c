/*
 * Trims, replaces, splits and upper-cases byte strings, with no state kept between calls. The two
 * line-end finders return a position and a length, so a caller resumes at their sum. getline and
 * lignes split at CR LF pairs only.
 */
#include "core/text.h"

#include <limits>

namespace bw {

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  // Past this test a non-space byte exists, so the search from the back must succeed.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
  // An empty pattern would match at pos forever, and the loop below would never end.
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (true) {
    const auto hit = text.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    // Resumes after the match, so "aaa" with "aa" replaced by "b" gives "ba".
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

LineEnd NextReceivedLineEnd(std::string_view text, std::size_t from) {
  const auto lf = text.find('\n', from);
  if (lf == std::string_view::npos) return {std::string_view::npos, 0};
  // The test against `from` leaves out a CR that lies before the range. In "a\r\nb" searched from
  // 0, the LF is at 2 and the result is {1, 2}.
  if (lf > from && text[lf - 1] == '\r') return {lf - 1, 2};
  if (lf + 1 < text.size() && text[lf + 1] == '\r') return {lf, 2};
  return {lf, 1};
}

LineEnd NextFileLineEnd(std::string_view text, std::size_t from) {
  const auto at = text.find_first_of("\r\n", from);
  if (at == std::string_view::npos) return {std::string_view::npos, 0};
  // Only the opposite byte completes a pair, so "\n\n" is two line ends with an empty line between
  // them.
  const char other = text[at] == '\r' ? '\n' : '\r';
  return {at, at + 1 < text.size() && text[at + 1] == other ? 2u : 1u};
}

std::string getline(std::string_view text, std::int32_t n, bool onlyOneLine) {
  if (n < 1) return {};
  std::size_t start = 0;
  // Skips n - 1 separators: for "a\r\nb" and n = 2, start becomes 3; for n = 3 the second search
  // fails and the result is empty.
  for (std::int32_t line = 1; line < n; ++line) {
    const auto brk = text.find(kCrLf, start);
    if (brk == std::string_view::npos) return {};
    start = brk + kCrLf.size();
  }
  if (!onlyOneLine) return std::string(text.substr(start));
  const auto brk = text.find(kCrLf, start);
  return std::string(text.substr(start, brk == std::string_view::npos ? brk : brk - start));
}

std::int32_t lignes(std::string_view text) {
  std::int64_t count = 1;
  for (auto pos = text.find(kCrLf); pos != std::string_view::npos; pos = text.find(kCrLf, pos + 2)) {
    ++count;
  }
  // Counted in 64 bits, so a huge text gives the largest 32-bit value instead of wrapping.
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  return count > kMax ? kMax : static_cast<std::int32_t>(count);
}

}  // namespace bw

namespace bw {

std::string AsciiUpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Plain char may be signed; bytes from 0x80 up would then compare as negative.
    const auto b = static_cast<unsigned char>(c);
    // 0xE9 becomes 0xC9; 0xF7 is left out because it is the division sign, not a letter.
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7)) {
      c = static_cast<char>(b - 0x20);
    } else if (b == 0x9A || b == 0x9C || b == 0x9E) {
      c = static_cast<char>(b - 0x10);
    } else if (b == 0xFF) {
      c = static_cast<char>(0x9F);
    }
  }
  return out;
}

}  // namespace bw
