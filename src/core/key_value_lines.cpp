/*
 * Cuts file content into lines and a line into key and value, working on bytes without any locale.
 * SplitKeyValue relies on TrimBlanks, whose result is a view into its argument and lives no longer
 * than that text.
 */
#include "core/key_value_lines.h"

namespace bw {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string AsciiLowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::vector<std::string> SplitFileLines(std::string_view content) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < content.size(); ++i) {
    const char c = content[i];
    if (c != '\r' && c != '\n') continue;
    lines.emplace_back(content.substr(start, i - start));
    // Only the opposite character completes a pair, so "\n\n" is two line ends while "\r\n" is
    // one.
    const char pair = c == '\r' ? '\n' : '\r';
    if (i + 1 < content.size() && content[i + 1] == pair) ++i;
    start = i + 1;
  }
  // Content that ends with a line end yields no extra empty line.
  if (start < content.size()) lines.emplace_back(content.substr(start));
  return lines;
}

bool SplitKeyValue(std::string_view line, std::string* key, std::string* value) {
  const std::string_view trimmed = TrimBlanks(line);
  if (trimmed.empty() || trimmed.front() == '#') return false;
  // The first "=" divides, so "Name = a=b" gives "name" and "a=b".
  const auto eq = trimmed.find('=');
  if (eq == std::string_view::npos) return false;
  *key = AsciiLowerCase(TrimBlanks(trimmed.substr(0, eq)));
  *value = std::string(TrimBlanks(trimmed.substr(eq + 1)));
  return true;
}

}  // namespace bw
