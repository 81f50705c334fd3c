#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

namespace bw {

// Where a web address stands in a text: its first character and its length.
struct LinkSpan {
  std::size_t start;
  std::size_t length;
  bool operator==(const LinkSpan&) const = default;
};

// The longest address taken as a link; anything longer is left as plain text.
inline constexpr std::size_t kMaxLinkLength = 2048;

// The http:// and https:// addresses of one line of text, for any character type (the view
// searches its own UTF-16 text, positions and all). An address starts at its scheme, which
// must not follow a letter or digit, and runs to the first blank or character that an address
// cannot hold; the punctuation that ends a sentence and a closing bracket it did not open are
// left out.
template <typename Char>
std::vector<LinkSpan> FindLinks(std::basic_string_view<Char> text) {
  const auto lower = [](Char c) { return (c >= 'A' && c <= 'Z') ? static_cast<Char>(c - 'A' + 'a') : c; };
  const auto isAlnum = [](Char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  };
  const auto mayHold = [](Char c) {
    if (c <= ' ' || c >= 0x7F) return false;
    switch (c) {
      case '"': case '<': case '>': case '\\': case '^': case '`': case '{': case '|': case '}': return false;
      default: return true;
    }
  };
  const auto startsWith = [&](std::size_t at, std::string_view prefix) {
    if (text.size() - at < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      if (lower(text[at + i]) != static_cast<Char>(prefix[i])) return false;
    }
    return true;
  };

  std::vector<LinkSpan> links;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t scheme = 0;
    if (lower(text[i]) == 'h' && (i == 0 || !isAlnum(text[i - 1]))) {
      if (startsWith(i, "https://")) scheme = 8;
      else if (startsWith(i, "http://")) scheme = 7;
    }
    if (scheme == 0) {
      ++i;
      continue;
    }
    std::size_t end = i + scheme;
    while (end < text.size() && mayHold(text[end])) ++end;
    // Sentence punctuation and unbalanced closing brackets belong to the text around it.
    while (end > i + scheme) {
      const Char last = text[end - 1];
      if (last == '.' || last == ',' || last == ';' || last == ':' || last == '!' || last == '?' || last == '\'') {
        --end;
        continue;
      }
      if (last == ')' || last == ']') {
        const Char open = last == ')' ? '(' : '[';
        std::ptrdiff_t depth = 0;
        for (std::size_t k = i; k < end; ++k) depth += text[k] == open ? 1 : text[k] == last ? -1 : 0;
        if (depth < 0) {
          --end;
          continue;
        }
      }
      break;
    }
    const std::size_t length = end - i;
    if (length > scheme && length <= kMaxLinkLength) links.push_back({i, length});
    i = std::max(end, i + scheme);
  }
  return links;
}

}  // namespace bw
