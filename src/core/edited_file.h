#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_text.h"
#include "core/rule_files.h"
#include "core/trace_fn.h"

namespace bw {

// What an editor page knows of the file its boxes hold: where it was opened or last saved and
// in which encoding, and the questions and boxes that keep the player's work from being lost.
class EditedFile {
 public:
  // `kind` names the files in messages ("trigger", "macro"); `prompts` and `trace` belong to
  // the editor and outlive this.
  EditedFile(std::string kind, const EditorPrompts& prompts, const TraceFn& trace)
      : kind_(std::move(kind)), prompts_(prompts), trace_(trace) {}

  // Whether the site chosen now speaks UTF-8 (none: it does not).
  std::function<bool()> siteUtf8;

  // The encoding of the text in the boxes: the one it was opened in; nothing for a new text,
  // which is saved in the chosen site's encoding.
  std::optional<FileEncoding> encoding() const { return encoding_; }
  // The encoding a save writes now.
  FileEncoding SaveEncoding() const;

  // Before the boxes are replaced or their folder changes: with `unsaved` edits, asks Save,
  // Discard or Cancel. True when the caller may go on (saved by `save`, or discarded).
  bool MayDropEdits(bool unsaved, const std::string& name, const std::function<bool()>& save) const;

  // The lines of `file` as the editors' text, in the encoding the file is opened in; the file
  // and its encoding are remembered. Nothing (and a trace line) when it cannot be read.
  std::optional<std::vector<std::string>> Open(const std::filesystem::path& file);

  // Writes `text` into `file` in the encoding it is saved in. Asks before replacing a file that
  // is not the one opened or last saved; a character the encoding lacks or a failed write is
  // told in a box. False when nothing was written.
  bool Write(const std::filesystem::path& file, std::string_view text);

  // A new text: no file, the site's encoding.
  void Forget();

 private:
  void Refuse(const std::string& text) const;

  std::string kind_;
  const EditorPrompts& prompts_;
  const TraceFn& trace_;
  std::optional<std::filesystem::path> file_;
  std::optional<FileEncoding> encoding_;
};

// The name of an entry and the folder it lies in, for the editors' questions.
std::string NameInFolder(const std::filesystem::path& file);

}  // namespace bw
