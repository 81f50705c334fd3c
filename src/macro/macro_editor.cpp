#include "macro/macro_editor.h"

#include <system_error>

#include "core/file_lookup.h"
#include "core/text.h"

namespace bw {
namespace {

constexpr const char* kExtension = ".macro";

}  // namespace

MacroEditor::MacroEditor(std::filesystem::path macrosDir, const std::string& overrideDir, EditorPrompts prompts,
                         TraceFn trace)
    : macrosDir_(std::move(macrosDir)), overrideDir_(overrideDir), prompts_(std::move(prompts)), trace_(std::move(trace)) {}

std::optional<std::filesystem::path> MacroEditor::Folder() const {
  if (showingMain_ || overrideDir_.empty()) return macrosDir_;
  if (!IsPlainFileName(overrideDir_)) {
    trace_("Override folder \"" + overrideDir_ + "\" refused: it must name a folder in the macros folder");
    return std::nullopt;
  }
  // The language stores the folder's name upper-cased; the folder on disk may be spelt otherwise.
  return RuleFilePath(macrosDir_, overrideDir_);
}

void MacroEditor::ListMain() {
  showingMain_ = true;
  listName_ = "Main";
  list_ = ListRuleFiles(macrosDir_, kExtension);
}

void MacroEditor::ListOverride() {
  showingMain_ = false;
  listName_ = "Override(" + overrideDir_ + ")";
  list_.clear();
  if (overrideDir_.empty()) return;
  if (const auto dir = Folder()) list_ = ListRuleFiles(*dir, kExtension);
}

void MacroEditor::Open(int selected) {
  if (selected < 0 || selected >= static_cast<int>(list_.size())) {
    label.clear();
    commands.clear();
    return;
  }
  const std::string& name = list_[static_cast<std::size_t>(selected)];
  const auto dir = Folder();
  if (!dir) return;
  const auto file = RuleFilePath(*dir, name);
  const auto lines = ReadRuleFileLines(file);
  if (!lines) {
    trace_("Macro file " + file.string() + " does not exist or cannot be read: nothing opened");
    return;
  }
  label = name;
  commands.clear();
  for (std::size_t i = 0; i < lines->size(); ++i) {
    if (i > 0) commands += kCrLf;
    commands += (*lines)[i];
  }
}

void MacroEditor::New() {
  label = "?.macro";
  commands =
      "#NOP  ************************************* \r\n"
      "#NOP  *                MACRO              * \r\n"
      "#NOP  ************************************* \r\n";
}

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
  return WriteFileAtomically(RuleFilePath(*dir, label), Trim(commands) + std::string(kCrLf), trace_);
}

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
  if (!prompts_.askYesNo("Deletion confirmation", "Please confirm macro deletion")) return false;
  if (!std::filesystem::remove(file, ec)) {
    trace_("Macro file " + file.string() + " cannot be deleted" + (ec ? ": " + ec.message() : std::string()));
    return false;
  }
  ListMain();
  New();
  return true;
}

}  // namespace bw
