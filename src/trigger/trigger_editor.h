#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/rule_files.h"
#include "core/trace_fn.h"

namespace bw {

// The "Triggers" page without its window: the list of one trigger folder and the three boxes
// that edit one file as plain text. The page writes the user's typing into the boxes before
// each operation and shows them again after.
class TriggerEditor {
 public:
  // `reload` puts the saved files in force (the program's trigger reload).
  TriggerEditor(std::filesystem::path programDir, EditorPrompts prompts, std::function<void()> reload, TraceFn trace);

  // Option1: 0 "Normal" lists and saves into "triggers", 1 "Global" into "gtriggers".
  int option = 0;
  std::string label;  // txtTRGLabel, the file name with its extension
  std::string flags;  // TxtTrgFlags, lines separated by CR LF
  std::string body;   // txtTRGBody
  const std::vector<std::string>& list() const { return list_; }  // TList

  std::filesystem::path Folder() const;

  // Lists the chosen folder's "*.trigger" files (brefresh2, and any click on Option1).
  void Refresh();
  // The double click on the list: entry `selected` (-1 for none) into the boxes.
  void Open(int selected);
  // The new-trigger template.
  void New();
  // Writes the boxes to the file named by the label, then reloads the triggers. False when
  // nothing was written.
  bool Save();
  // Asks first; on Yes deletes the labelled file, lists the folder again and starts a new
  // trigger. The triggers in force stay as they are until the next reload.
  bool Delete();

 private:
  std::filesystem::path programDir_;
  EditorPrompts prompts_;
  std::function<void()> reload_;
  TraceFn trace_;
  std::vector<std::string> list_;
};

}  // namespace bw
