#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bw {

inline constexpr std::string_view kCrLf = "\r\n";

// Removes the space character at both ends; tabs and other blanks stay.
std::string Trim(std::string_view text);

// Every occurrence of `from` replaced by `to`, scanning left to right without rescanning
// replaced text. An empty `from` leaves the text as it is.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

// Line n (from 1) of a CR LF separated text without its CR LF, or "" when the text has fewer
// lines. With onlyOneLine false, line n and everything after it.
std::string getline(std::string_view text, std::int32_t n, bool onlyOneLine);

// Number of lines of a CR LF separated text: its CR LF pairs plus one.
std::int32_t lignes(std::string_view text);

// A line end found in a text: where it begins and how many bytes it takes (npos and 0 when
// the line runs to the end of the text).
struct LineEnd {
  std::size_t at;
  std::size_t length;
};

// The first end of a received line at or after `from`: CR LF, LF CR or a lone LF. A lone CR
// is no line end: servers send it to return to the line's start, and CR LF text reads as it
// always did.
LineEnd NextReceivedLineEnd(std::string_view text, std::size_t from);

// The first end of a line of a file at or after `from`: CR LF, LF CR, a lone CR or a lone LF,
// so files from any editor read line by line.
LineEnd NextFileLineEnd(std::string_view text, std::size_t from);

}  // namespace bw

namespace bw {

// Upper case in the single-byte charset: a-z and the accented letters that have a capital
// there (so "é" becomes "É"; "ß" stays).
std::string UpperCase(std::string_view text);
// Upper case of a-z only: for UTF-8 text, whose other bytes are parts of characters.
std::string AsciiUpperCase(std::string_view text);

}  // namespace bw
