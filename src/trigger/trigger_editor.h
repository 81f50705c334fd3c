#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/edited_file.h"
#include "core/rule_files.h"
#include "core/trace_fn.h"

namespace bw {

// The "Triggers" page without its window: the list of one trigger folder and the three boxes
// that edit one file as plain text. The page writes the user's typing into the boxes before
// each operation and shows them again after. The boxes hold UTF-8 text; the file keeps the
// encoding it was opened in.
class TriggerEditor {
 public:
  // `reload` puts the saved files in force (the program's trigger reload).
  TriggerEditor(std::filesystem::path programDir, EditorPrompts prompts, std::function<void()> reload, TraceFn trace);
  // The file record refers to the prompts and the trace held here.
  TriggerEditor(const TriggerEditor&) = delete;
  TriggerEditor& operator=(const TriggerEditor&) = delete;

  // Option1: 0 "Normal" lists and saves into "triggers", 1 "Global" into "gtriggers".
  int option = 0;
  std::string label;  // txtTRGLabel, the file name with its extension (UTF-8, as names are here)
  std::string flags;  // TxtTrgFlags, the head of FLAG lines, lines separated by CR LF
  std::string body;   // txtTRGBody, every line after the head as the file has it
  const std::vector<std::string>& list() const { return list_; }  // TList

  // Whether the chosen site speaks UTF-8: files that are UTF-8 open as such, new ones save so.
  void SetSiteUtf8(std::function<bool()> siteUtf8) { file_.siteUtf8 = std::move(siteUtf8); }
  std::optional<FileEncoding> encoding() const { return file_.encoding(); }

  std::filesystem::path Folder() const;

  // Lists the chosen folder's "*.trigger" files (brefresh2).
  void Refresh();
  // A click on Option1: another folder is chosen and listed once unsaved edits are saved or
  // given up. False when the player stays.
  bool ChooseFolder(int chosen);
  // The double click on the list: entry `selected` (-1 for none) into the boxes, once unsaved
  // edits are saved or given up. False when nothing changed.
  bool Open(int selected);
  // The new-trigger template, once unsaved edits are saved or given up.
  bool New();
  // Writes the boxes to the file named by the label, then lists the folder and reloads the
  // triggers. False when nothing was written.
  bool Save();
  // Asks first; on Yes deletes the labelled file, lists the folder again and starts a new
  // trigger. The triggers in force stay as they are until the next reload.
  bool Delete();

  // Whether the boxes differ from what was opened, saved or started last.
  bool HasUnsavedEdits() const;
  // Before the program closes: true when it may.
  bool MayDropEdits();

 private:
  struct Boxes {
    std::string label, flags, body;
    bool operator==(const Boxes&) const = default;
  };
  Boxes Shown() const { return {label, flags, body}; }
  void Show(const Boxes& boxes);
  void Template();

  std::filesystem::path programDir_;
  EditorPrompts prompts_;
  std::function<void()> reload_;
  TraceFn trace_;
  EditedFile file_{"trigger", prompts_, trace_};
  Boxes kept_;  // as opened, saved or started last
  std::vector<std::string> list_;
};

}  // namespace bw
