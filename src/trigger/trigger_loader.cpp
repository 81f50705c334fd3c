#include "trigger/trigger_loader.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

#include "core/numeric_value.h"
#include "core/text.h"

namespace bw {
namespace {

// The lines of a file, one at a time: a file of a hundred million line ends is read without
// a hundred million strings. Lines end at CR LF, LF CR, a lone CR or a lone LF (files from
// Linux editors); a line end at the very end starts no further line.
class LineCursor {
 public:
  explicit LineCursor(std::string_view content) : content_(content) { Read(0); }
  bool empty() const { return content_.empty(); }
  const std::string& current() const { return line_; }
  // Whether a line follows the current one.
  bool more() const { return next_ < content_.size(); }
  // Moves to the next line; false, staying where it is, at the last line.
  bool advance() {
    if (!more()) return false;
    Read(next_);
    return true;
  }

 private:
  void Read(std::size_t pos) {
    pos = std::min(pos, content_.size());
    const LineEnd brk = NextFileLineEnd(content_, pos);
    const std::size_t end = brk.at == std::string_view::npos ? content_.size() : brk.at;
    line_.assign(content_.substr(pos, end - pos));
    next_ = brk.at == std::string_view::npos ? content_.size() : end + brk.length;
  }

  std::string_view content_;
  std::string line_;
  std::size_t next_ = 0;
};

bool StartsWithNoCase(const std::string& line, std::string_view key) {
  return line.size() >= key.size() && UpperCase(std::string_view(line).substr(0, key.size())) == key;
}

bool IsFlagLine(const std::string& line) { return StartsWithNoCase(line, "FLAG"); }
bool IsPatternLine(const std::string& line) { return StartsWithNoCase(line, "PATTERN"); }

struct GroupLine {
  int group;
  std::string value;
};

// The group number and value of a FLAG or PATTERN line; nothing (and a trace line) when the
// line is outside the format.
std::optional<GroupLine> ReadGroupLine(const std::string& line, std::size_t keyLength, const TraceFn& trace) {
  const auto eq = line.find('=');
  if (eq == std::string::npos) {
    trace("Trigger line without \"=\" skipped: " + line);
    return std::nullopt;
  }
  const std::int32_t group = ToInt32(NumericValue(std::string_view(line).substr(keyLength, eq - keyLength)));
  if (group < 0 || group > kMaxGroup) {
    trace("Trigger line with group outside 0..50 skipped: " + line);
    return std::nullopt;
  }
  return GroupLine{group, line.substr(eq + 1)};
}

template <typename Group, typename Value>
bool AddEntry(Group& group, Value value, const std::string& line, const TraceFn& trace) {
  auto& entries = [&]() -> auto& {
    if constexpr (std::is_same_v<Group, FlagGroup>) return group.flags;
    else return group.texts;
  }();
  if (static_cast<int>(entries.size()) >= kMaxGroupEntries) {
    trace("Trigger line past 50 entries of its group skipped: " + line);
    return false;
  }
  entries.push_back(std::move(value));
  return true;
}

}  // namespace

void LoadTriggerFile(const std::filesystem::path& file, const std::string& folder, TriggerList& list,
                     const TraceFn& trace) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    trace("Trigger file " + file.string() + " cannot be opened: skipped");
    return;
  }
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LineCursor lines(content);
  if (lines.empty()) {
    trace("Trigger file " + file.string() + " is empty: skipped");
    return;
  }

  const std::size_t first = list.size();
  list.emplace_back();
  trace("loading trigger " + file.filename().string() + " from " + folder);
  list[first].sourceFile = file.string();
  list[first].partNumber = 1;

  const auto current = [&]() -> const std::string& { return lines.current(); };
  const auto more = [&] { return lines.more(); };
  // Reading past the end (a file ending in a FLAG or PATTERN line) stops where it is.
  const auto advance = [&] { return lines.advance(); };

  int lastFlagGroup = 0;
  bool headEnded = false;
  while (IsFlagLine(current())) {
    if (auto entry = ReadGroupLine(current(), 4, trace)) {
      const std::int32_t flag = ToInt32(NumericValue(entry->value));
      if (AddEntry(list[first].flagGroups[static_cast<std::size_t>(entry->group)], flag, current(), trace)) {
        lastFlagGroup = entry->group;
      }
    }
    if (!advance()) {
      headEnded = true;
      break;
    }
  }
  list[first].flagGroupCount = lastFlagGroup;

  // Parts are read only while the file has unread lines: a file's last line counts only as
  // the action of its last part, and a part whose PATTERN line is the last line stays empty.
  std::size_t record = first;
  while (!headEnded && more()) {
    int lastPatternGroup = 0;
    bool atEnd = false;
    while (IsPatternLine(current())) {
      if (auto entry = ReadGroupLine(current(), 7, trace)) {
        if (AddEntry(list[record].patternGroups[static_cast<std::size_t>(entry->group)], entry->value, current(), trace)) {
          lastPatternGroup = entry->group;
        }
      }
      if (!advance()) {
        atEnd = true;  // the file ends in a PATTERN line: its part has no action
        break;
      }
    }
    list[record].patternGroupCount = lastPatternGroup;
    if (atEnd) break;
    const std::string& actionLine = current();
    const auto eq = actionLine.find('=');
    list[record].action = eq == std::string::npos ? actionLine : actionLine.substr(eq + 1);

    while (more() && !IsPatternLine(current())) advance();
    if (!IsPatternLine(current())) break;

    if (list.size() - first == 1) trace("Found a parts , loading parts ");
    if (list.size() - first >= kMaxPartsPerFile) {
      // Each part holds its groups whole: a file of tiny parts would take a hundred times
      // its size in memory.
      trace("Trigger file " + file.string() + ": parts past " + std::to_string(kMaxPartsPerFile) + " skipped");
      break;
    }
    TriggerRecord part;
    part.sourceFile = list[first].sourceFile;
    part.partNumber = static_cast<std::int32_t>(list.size() - first + 1);
    part.flagGroupCount = list[first].flagGroupCount;
    for (int g = 1; g <= part.flagGroupCount; ++g) part.flagGroups[static_cast<std::size_t>(g)] = list[first].flagGroups[static_cast<std::size_t>(g)];
    list.push_back(std::move(part));
    record = list.size() - 1;
  }
  if (list.size() - first > 1) trace("Total parts loaded : " + std::to_string(list.size() - first));
}

void LoadTriggerFolder(TriggerList& list, const std::filesystem::path& dir, const std::string& folder,
                       const TraceFn& trace) {
  std::error_code ec;
  // Names, not paths: comparing paths splits them into parts at every comparison, which
  // costs more than reading a large folder.
  std::vector<std::string> names;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.size() > 8 && UpperCase(std::string_view(name).substr(name.size() - 8)) == ".TRIGGER" &&
        it->is_regular_file(ec)) {
      names.push_back(std::move(name));
    }
  }
  std::sort(names.begin(), names.end());
  list.reserve(list.size() + names.size());
  for (const auto& name : names) LoadTriggerFile(dir / name, folder, list, trace);
}

}  // namespace bw
