#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/trace_fn.h"

namespace bw {

enum class UnsavedChoice { kSave, kDiscard, kCancel };

// What the trigger and macro editors need from the user: a Yes/No question whose default is
// No (it guards a deletion or a replacement), a box that says why something was refused, and
// the question put before edits would be dropped (none given: the edits are dropped).
struct EditorPrompts {
  std::function<bool(const std::string& title, const std::string& text)> askYesNo;
  std::function<void(const std::string& title, const std::string& text)> showMessage;
  std::function<UnsavedChoice(const std::string& title, const std::string& text)> askUnsaved;
};

// The names of the files of `dir` whose names end in `extension` (any letter case), sorted
// by name without regard to letter case. A missing folder gives an empty list.
std::vector<std::string> ListRuleFiles(const std::filesystem::path& dir, std::string_view extension);

// Why a name typed into an editor cannot name a file of its folder, or nothing when it can:
// a path separator, ".." or a NUL would let it reach another file of the program.
std::optional<std::string> RefusedRuleFileName(std::string_view name);

// Why a safe name would still never be listed or loaded from its folder: it must end in
// `extension` (any letter case) after at least one character of its own.
std::optional<std::string> UnloadableRuleFileName(std::string_view name, std::string_view extension);

// The entry of `dir` named `name` without regard to letter case, or `dir / name` when there is
// none: a file saved under another spelling replaces the one already there.
std::filesystem::path RuleFilePath(const std::filesystem::path& dir, std::string_view name);

// The lines of a file: a line ends at CR LF, LF CR, a lone CR or a lone LF (files from Linux
// editors), and a line end at the very end
// starts no further line. Nothing when the file cannot be read.
std::optional<std::vector<std::string>> ReadRuleFileLines(const std::filesystem::path& file);

// Replaces `file` with `content`: written beside it under a short hidden name (so that a name
// of the longest length the file system takes still saves), then renamed over it, so a crash
// leaves the old file or the new one. A missing folder is created. False, with a trace line,
// the reason in `why` when given and the old file untouched, when that fails.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content, const TraceFn& trace,
                         std::string* why = nullptr);

}  // namespace bw
