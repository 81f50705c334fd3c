#include "macro/statement_runner.h"

#include "core/text.h"

namespace bw {

std::string NextWord(std::string& line) {
  const auto space = line.find(' ');
  const auto brk = line.find(kCrLf);
  if (brk != std::string::npos && (space == std::string::npos || brk < space)) {
    std::string word = UpperCase(line.substr(0, brk));
    line.erase(0, brk);
    return word;
  }
  if (space == std::string::npos) {
    std::string word = UpperCase(line);
    line.clear();
    return word;
  }
  std::string word = UpperCase(line.substr(0, space));
  line.erase(0, space + 1);
  return word;
}

void StatementRunner::RunStatement(std::string line) {
  line = variables_.Substitute(Trim(UpperCase(std::string_view(line).substr(line.empty() ? 0 : 1))));
  const std::string keyword = NextWord(line);
  trace_("Unknown key word " + keyword);
}

}  // namespace bw
