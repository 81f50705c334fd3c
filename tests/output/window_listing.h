#pragma once

#include <cstdio>
#include <string>

#include "output/rich_text.h"

namespace bw::testing {

inline void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The window as readable runs: "{RRGGBB}text{RRGGBB,b}bold text", characters in UTF-8.
inline std::string Listing(const RichText& window) {
  std::string out;
  const auto& text = window.Text();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const TextStyle style = window.StyleAt(i);
    if (i == 0 || style != window.StyleAt(i - 1)) {
      char head[16];
      std::snprintf(head, sizeof head, "{%06X%s}", static_cast<unsigned>(style.color), style.bold ? ",b" : "");
      out += head;
    }
    AppendUtf8(out, text[i]);
  }
  return out;
}

}  // namespace bw::testing
