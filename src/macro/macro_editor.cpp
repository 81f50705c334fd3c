/*
 * Edits one macro file at a time in two boxes, with a list of the folder it lives in. The public
 * fields hold what the player sees and kept_ what was last opened, saved or started; their
 * difference is what counts as unsaved. Operations that would replace the boxes or change the
 * folder ask MayDropEdits first, which can call Save, while Delete has its own confirmation.
 * FolderOf decides the folder for listing, opening, saving and deleting alike.
 */
#include "macro/macro_editor.h"

#include <system_error>

#include "core/file_lookup.h"
#include "core/text.h"

namespace bw {
namespace {

constexpr const char* kExtension = ".macro";

// A macro is called by the text between "@" and the first space, which may not hold a wildcard:
// a file whose name no call can spell would be saved and never run.
std::optional<std::string> UncallableMacroName(const std::string& name) {
  if (auto why = UnloadableRuleFileName(name, kExtension)) return why;
  const std::string stem = name.substr(0, name.size() - std::string_view(kExtension).size());
  const std::string quoted = "\"" + name + "\"";
  if (stem.find(' ') != std::string::npos) {
    return "The name " + quoted + " holds a space; a macro is called by its name up to the first space, so no call could run it.";
  }
  if (!IsPlainFileName(stem)) {
    return "The name " + quoted + " holds a wildcard (\"*\", \"?\", \"[\" or \"]\"), which a macro call may not hold, so no call could run it.";
  }
  return std::nullopt;
}

}  // namespace

MacroEditor::MacroEditor(std::filesystem::path macrosDir, const std::string& overrideDir, EditorPrompts prompts,
                         TraceFn trace)
    : macrosDir_(std::move(macrosDir)), overrideDir_(overrideDir), prompts_(std::move(prompts)), trace_(std::move(trace)) {}

// With no override name set, the override view works on the macros folder itself, though List
// shows it as empty.
std::optional<std::filesystem::path> MacroEditor::FolderOf(bool main) const {
  if (main || overrideDir_.empty()) return macrosDir_;
  if (!IsPlainFileName(overrideDir_)) {
    trace_("Override folder \"" + overrideDir_ + "\" refused: it must name a folder in the macros folder");
    return std::nullopt;
  }
  // The language stores the folder's name upper-cased; the folder on disk may be spelt otherwise.
  return RuleFilePath(macrosDir_, overrideDir_);
}

std::optional<std::filesystem::path> MacroEditor::Folder() const { return FolderOf(showingMain_); }

bool MacroEditor::MayDropEdits() {
  return file_.MayDropEdits(HasUnsavedEdits(), label, [this] { return Save(); });
}

void MacroEditor::List(bool main) {
  showingMain_ = main;
  // Cleared before the folder is looked up, so a refused override folder leaves an empty list and
  // not the previous folder's files.
  list_.clear();
  if (main) {
    listName_ = "Main";
    list_ = ListRuleFiles(macrosDir_, kExtension);
    return;
  }
  listName_ = "Override(" + overrideDir_ + ")";
  if (overrideDir_.empty()) return;
  if (const auto dir = Folder()) list_ = ListRuleFiles(*dir, kExtension);
}

bool MacroEditor::Switch(bool main) {
  // The folders are compared, not the views: with no override set both are the macros folder, and
  // the edits stay in the boxes unasked. This must come before List, which changes showingMain_
  // and with it Folder().
  if (FolderOf(main) != Folder()) {
    if (!MayDropEdits()) return false;
    // Edits given up go back to what the boxes held last, so that a save in the new folder
    // writes nothing the player threw away.
    Show(kept_);
  }
  List(main);
  return true;
}

bool MacroEditor::ListMain() { return Switch(true); }
bool MacroEditor::ListOverride() { return Switch(false); }

// Sets the boxes and kept_ together, so HasUnsavedEdits is false right after.
void MacroEditor::Show(Boxes boxes) {
  label = boxes.label;
  commands = boxes.commands;
  kept_ = std::move(boxes);
}

bool MacroEditor::Open(int selected) {
  if (!MayDropEdits()) return false;
  if (selected < 0 || selected >= static_cast<int>(list_.size())) {
    Show({});
    file_.Forget();
    return true;
  }
  const std::string& name = list_[static_cast<std::size_t>(selected)];
  const auto dir = Folder();
  if (!dir) return false;
  // A file that cannot be opened leaves the boxes as they were, since Show comes only after a
  // successful read.
  const auto lines = file_.Open(RuleFilePath(*dir, name));
  if (!lines) return false;
  Boxes opened{name, {}};
  for (std::size_t i = 0; i < lines->size(); ++i) {
    // Breaks go between lines, not after the last one; Save adds the final one.
    if (i > 0) opened.commands += kCrLf;
    opened.commands += (*lines)[i];
  }
  Show(std::move(opened));
  return true;
}

void MacroEditor::Template() {
  // The "?" in the label is a wildcard, so Save refuses the new macro until the player gives it a
  // name.
  Show({"?.macro",
        "#NOP  ************************************* \r\n"
        "#NOP  *                MACRO              * \r\n"
        "#NOP  ************************************* \r\n"});
  file_.Forget();
}

bool MacroEditor::New() {
  if (!MayDropEdits()) return false;
  Template();
  return true;
}

// All checks on the name and the folder come before the write, and kept_ is updated only after it
// succeeded, so after a failure the edits still count as unsaved and MayDropEdits can ask again.
bool MacroEditor::Save() {
  if (const auto why = RefusedRuleFileName(label)) {
    prompts_.showMessage("Macro not saved", *why + " A macro's name must name a file in its own folder.");
    return false;
  }
  const auto dir = Folder();
  if (!dir) {
    prompts_.showMessage("Macro not saved", "The override folder \"" + overrideDir_ +
                                                "\" would leave the macros folder. Nothing was saved.");
    return false;
  }
  if (const auto why = UncallableMacroName(label)) {
    prompts_.showMessage("Macro not saved", *why);
    return false;
  }
  if (!file_.Write(RuleFilePath(*dir, label), Trim(commands) + std::string(kCrLf))) return false;
  kept_ = {label, commands};
  List(showingMain_);
  return true;
}

// Works on the name in the label box, not on the list's selection. It leaves out the check that a
// call can spell the name, which matters only for running a macro.
bool MacroEditor::Delete() {
  if (const auto why = RefusedRuleFileName(label)) {
    prompts_.showMessage("Macro not deleted", *why + " A macro's name must name a file in its own folder.");
    return false;
  }
  const auto dir = Folder();
  if (!dir) return false;
  const auto file = RuleFilePath(*dir, label);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    trace_("Macro file " + file.string() + " does not exist: nothing deleted");
    return false;
  }
  if (!prompts_.askYesNo("Deletion confirmation", "Please confirm macro deletion\n" + NameInFolder(file))) return false;
  // The result can be false with no error set, when the file vanished after the check above; the
  // trace then gives no reason.
  if (!std::filesystem::remove(file, ec)) {
    trace_("Macro file " + file.string() + " cannot be deleted" + (ec ? ": " + ec.message() : std::string()));
    return false;
  }
  // The page goes back to the main folder even when the deleted file was an override.
  List(true);
  Template();
  return true;
}

}  // namespace bw
