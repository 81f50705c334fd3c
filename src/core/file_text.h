#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bw {

// How the bytes of a rule file stand for characters. The editors hold their text as UTF-8
// and turn it into the file's encoding only when they write.
enum class FileEncoding { kWindows1252, kUtf8 };

// The encoding a file is opened in: UTF-8 when the site speaks it and the bytes are UTF-8,
// else Windows-1252, where every byte is a character and so nothing is ever lost.
FileEncoding EncodingToOpen(std::string_view bytes, bool siteUtf8);

// A file's bytes as the editors' UTF-8 text.
std::string DecodeFileText(std::string_view bytes, FileEncoding encoding);

// The editors' text as the file's bytes in `out`; the first character the encoding cannot
// hold, and `out` unspecified, when there is one.
std::optional<char32_t> EncodeFileText(std::string_view text, FileEncoding encoding, std::string& out);

// A character for a message: itself in quotes and its code point, such as "Ж" (U+0416).
std::string DescribeCharacter(char32_t c);

const char* EncodingName(FileEncoding encoding);

}  // namespace bw
