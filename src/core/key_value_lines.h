#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bw {

// The pieces of the program's small "key=value" files (site options, preferences), which the
// player may edit with any editor.

// Without the blanks and tabs at both ends.
std::string_view TrimBlanks(std::string_view s);
// ASCII letters in lower case, every other byte as it is.
std::string AsciiLowerCase(std::string_view s);
// The lines of a file: a line ends at CR LF, LF CR, a lone CR or a lone LF.
std::vector<std::string> SplitFileLines(std::string_view content);
// The key (lower case) and value of a "key=value" line, both without their blanks; false for
// comments ("#"), blank lines and other text.
bool SplitKeyValue(std::string_view line, std::string* key, std::string* value);

}  // namespace bw
