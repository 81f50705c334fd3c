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

// How a style reads in a listing: "RRGGBB", then " on RRGGBB" for a background, ",b" bold,
// ",u" underline, ",r" inverse.
inline std::string StyleListing(const TextStyle& style) {
  char head[40];
  std::snprintf(head, sizeof head, "%06X", static_cast<unsigned>(style.color));
  std::string out = head;
  if (style.hasBackground) {
    std::snprintf(head, sizeof head, " on %06X", static_cast<unsigned>(style.background));
    out += head;
  }
  if (style.bold) out += ",b";
  if (style.underline) out += ",u";
  if (style.inverse) out += ",r";
  return out;
}

// The window as readable runs: "{RRGGBB}text{RRGGBB,b}bold text", characters in UTF-8.
inline std::string Listing(const RichText& window) {
  std::string out;
  const auto& text = window.Text();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const TextStyle style = window.StyleAt(i);
    if (i == 0 || style != window.StyleAt(i - 1)) out += "{" + StyleListing(style) + "}";
    AppendUtf8(out, text[i]);
  }
  return out;
}

}  // namespace bw::testing
