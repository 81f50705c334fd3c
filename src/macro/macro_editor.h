#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/rule_files.h"
#include "core/trace_fn.h"

namespace bw {

// The "Macros" page without its window: the list of the main macro folder or of the override
// folder, and the two boxes that edit one file as plain text. Macros are read at each call,
// so nothing is reloaded after a change.
class MacroEditor {
 public:
  // `overrideDir` is the override folder in force (set by the language), read at each operation.
  MacroEditor(std::filesystem::path macrosDir, const std::string& overrideDir, EditorPrompts prompts, TraceFn trace);

  std::string label;     // txtMacrosLabel, the file name with its extension
  std::string commands;  // txtMacrosCommands, lines separated by CR LF
  const std::vector<std::string>& list() const { return list_; }  // Mlist
  const std::string& listName() const { return listName_; }      // MListName

  // The folder the page works on; nothing (and a trace line) when the override folder's
  // name would leave the macros folder.
  std::optional<std::filesystem::path> Folder() const;

  // brefresh3 "Main" and Command1 "OverDir".
  void ListMain();
  void ListOverride();
  // The double click on the list: entry `selected` (-1 for none) into the boxes.
  void Open(int selected);
  void New();
  // False when nothing was written.
  bool Save();
  // Asks first; on Yes deletes the labelled file, lists the main folder and starts a new macro.
  bool Delete();

 private:
  std::filesystem::path macrosDir_;
  const std::string& overrideDir_;
  EditorPrompts prompts_;
  TraceFn trace_;
  bool showingMain_ = true;
  std::string listName_ = "Main";
  std::vector<std::string> list_;
};

}  // namespace bw
