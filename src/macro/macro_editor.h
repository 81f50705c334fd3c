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

// The "Macros" page without its window: the list of the main macro folder or of the override
// folder, and the two boxes that edit one file as plain text. Macros are read at each call,
// so nothing is reloaded after a change. The boxes hold UTF-8 text; the file keeps the
// encoding it was opened in.
class MacroEditor {
 public:
  // `overrideDir` is the override folder in force (set by the language), read at each operation.
  MacroEditor(std::filesystem::path macrosDir, const std::string& overrideDir, EditorPrompts prompts, TraceFn trace);
  // The file record refers to the prompts and the trace held here.
  MacroEditor(const MacroEditor&) = delete;
  MacroEditor& operator=(const MacroEditor&) = delete;

  std::string label;     // txtMacrosLabel, the file name with its extension (UTF-8, as names are here)
  std::string commands;  // txtMacrosCommands, lines separated by CR LF
  const std::vector<std::string>& list() const { return list_; }  // Mlist
  const std::string& listName() const { return listName_; }      // MListName

  // Whether the chosen site speaks UTF-8: files that are UTF-8 open as such, new ones save so.
  void SetSiteUtf8(std::function<bool()> siteUtf8) { file_.siteUtf8 = std::move(siteUtf8); }
  std::optional<FileEncoding> encoding() const { return file_.encoding(); }

  // The folder the page works on; nothing (and a trace line) when the override folder's
  // name would leave the macros folder.
  std::optional<std::filesystem::path> Folder() const;

  // brefresh3 "Main" and Command1 "OverDir", once unsaved edits are saved or given up when
  // the folder changes. False when the player stays.
  bool ListMain();
  bool ListOverride();
  // The double click on the list: entry `selected` (-1 for none) into the boxes, once unsaved
  // edits are saved or given up. False when nothing changed.
  bool Open(int selected);
  bool New();
  // Writes the boxes and lists the folder again. False when nothing was written.
  bool Save();
  // Asks first; on Yes deletes the labelled file, lists the main folder and starts a new macro.
  bool Delete();

  // Whether the boxes differ from what was opened, saved or started last.
  bool HasUnsavedEdits() const { return label != kept_.label || commands != kept_.commands; }
  // Before the program closes: true when it may.
  bool MayDropEdits();

 private:
  struct Boxes {
    std::string label, commands;
  };
  std::optional<std::filesystem::path> FolderOf(bool main) const;
  bool Switch(bool main);
  void List(bool main);
  void Show(Boxes boxes);
  void Template();

  std::filesystem::path macrosDir_;
  const std::string& overrideDir_;
  EditorPrompts prompts_;
  TraceFn trace_;
  EditedFile file_{"macro", prompts_, trace_};
  Boxes kept_;  // as opened, saved or started last
  bool showingMain_ = true;
  std::string listName_ = "Main";
  std::vector<std::string> list_;
};

}  // namespace bw
