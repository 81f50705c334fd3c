#pragma once

#include <string>
#include <string_view>

namespace bw {

// A command text that remembers, byte for byte, which of its bytes came from received text
// (a trigger's "$*"). Received bytes are data: a line break among them never ends a command
// line, and a line, a conditional's rest or a queued text that starts with them is never
// read as a statement, a macro call or a queue command. Text the player wrote has no marks.
struct CommandText {
  std::string text;
  // Empty while every byte is the player's own; otherwise one byte per byte of `text`,
  // 1 where that byte came from received text.
  std::string data;

  CommandText() = default;
  explicit CommandText(std::string own) : text(std::move(own)) {}

  std::size_t size() const { return text.size(); }
  bool empty() const { return text.empty(); }
  bool IsData(std::size_t i) const { return !data.empty() && data[i] != 0; }
  bool HasData() const { return data.find('\1') != std::string::npos; }

  void AppendOwn(std::string_view s);
  void AppendData(std::string_view s);
  void Append(const CommandText& other, std::size_t pos = 0, std::size_t n = std::string::npos);
  CommandText Sub(std::size_t pos, std::size_t n = std::string::npos) const;
};

// Spaces removed at both ends, the marks kept with their bytes.
CommandText TrimCommand(const CommandText& text);
// Every `from` replaced by `to`, left to right, replaced text not searched again.
CommandText ReplaceCommand(const CommandText& text, std::string_view from, const CommandText& to);
// The first CR LF at or after `pos`, before `end`, whose two bytes are both the player's own;
// npos when there is none.
std::size_t FindOwnLineBreak(const CommandText& text, std::size_t pos, std::size_t end);

}  // namespace bw
