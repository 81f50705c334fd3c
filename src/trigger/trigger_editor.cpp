#include "trigger/trigger_editor.h"

#include <system_error>

#include "core/text.h"

namespace bw {
namespace {

constexpr const char* kExtension = ".trigger";

bool StartsWithNoCase(const std::string& line, std::string_view key) {
  return line.size() >= key.size() && UpperCase(std::string_view(line).substr(0, key.size())) == key;
}

// The flags box's lines without the blank ones at its end: a line break left after the last
// FLAG line would be read as a part of its own that fires on every line.
std::string FlagsToWrite(const std::string& flags) {
  std::string text = Trim(flags);
  while (!text.empty()) {
    const auto brk = text.rfind(kCrLf);
    const std::string_view last = brk == std::string::npos ? std::string_view(text) : std::string_view(text).substr(brk + 2);
    if (last.find_first_not_of(' ') != std::string_view::npos) break;
    text.resize(brk == std::string::npos ? 0 : brk);
  }
  return text;
}

}  // namespace

TriggerEditor::TriggerEditor(std::filesystem::path programDir, EditorPrompts prompts, std::function<void()> reload,
                             TraceFn trace)
    : programDir_(std::move(programDir)), prompts_(std::move(prompts)), reload_(std::move(reload)), trace_(std::move(trace)) {}

std::filesystem::path TriggerEditor::Folder() const { return programDir_ / (option == 1 ? "gtriggers" : "triggers"); }

void TriggerEditor::Refresh() { list_ = ListRuleFiles(Folder(), kExtension); }

bool TriggerEditor::HasUnsavedEdits() const { return Shown() != kept_; }

bool TriggerEditor::MayDropEdits() {
  return file_.MayDropEdits(HasUnsavedEdits(), label, [this] { return Save(); });
}

void TriggerEditor::Show(const Boxes& boxes) {
  label = boxes.label;
  flags = boxes.flags;
  body = boxes.body;
  kept_ = boxes;
}

bool TriggerEditor::ChooseFolder(int chosen) {
  chosen = chosen == 1 ? 1 : 0;
  if (chosen != option) {
    if (!MayDropEdits()) return false;
    // Edits given up go back to what the boxes held last, so that a save in the new folder
    // writes nothing the player threw away.
    Show(kept_);
    option = chosen;
  }
  Refresh();
  return true;
}

bool TriggerEditor::Open(int selected) {
  if (!MayDropEdits()) return false;
  if (selected < 0 || selected >= static_cast<int>(list_.size())) {
    Show({});
    file_.Forget();
    return true;
  }
  const std::string& name = list_[static_cast<std::size_t>(selected)];
  const auto lines = file_.Open(RuleFilePath(Folder(), name));
  if (!lines) return false;
  // The head of FLAG lines goes to the flags box and every other line, in its place, to the
  // body: saved again unchanged, the file loads as the same records.
  Boxes opened{name, {}, {}};
  std::size_t i = 0;
  for (; i < lines->size() && StartsWithNoCase((*lines)[i], "FLAG"); ++i) {
    if (i > 0) opened.flags += kCrLf;
    opened.flags += (*lines)[i];
  }
  for (std::size_t first = i; i < lines->size(); ++i) {
    if (i > first) opened.body += kCrLf;
    opened.body += (*lines)[i];
  }
  Show(opened);
  return true;
}

void TriggerEditor::Template() {
  Show({"?.trigger", "flag1=1", "pattern1=?\r\naction=#nop\r\npattern1=?\r\naction=#nop"});
  file_.Forget();
}

bool TriggerEditor::New() {
  if (!MayDropEdits()) return false;
  Template();
  return true;
}

bool TriggerEditor::Save() {
  if (const auto why = RefusedRuleFileName(label)) {
    prompts_.showMessage("Trigger not saved", *why + " A trigger's name must name a file in its own folder.");
    return false;
  }
  if (const auto why = UnloadableRuleFileName(label, kExtension)) {
    prompts_.showMessage("Trigger not saved", *why);
    return false;
  }
  std::string content = FlagsToWrite(flags);
  if (!content.empty()) content += kCrLf;
  if (!body.empty()) {
    content += body;
    content += kCrLf;
  }
  if (!file_.Write(RuleFilePath(Folder(), label), content)) return false;
  kept_ = Shown();
  Refresh();
  reload_();
  return true;
}

bool TriggerEditor::Delete() {
  if (const auto why = RefusedRuleFileName(label)) {
    prompts_.showMessage("Trigger not deleted", *why + " A trigger's name must name a file in its own folder.");
    return false;
  }
  const auto file = RuleFilePath(Folder(), label);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    trace_("Trigger file " + file.string() + " does not exist: nothing deleted");
    return false;
  }
  if (!prompts_.askYesNo("Deletion confirmation", "Please confirm trigger deletion\n" + NameInFolder(file))) return false;
  if (!std::filesystem::remove(file, ec)) {
    trace_("Trigger file " + file.string() + " cannot be deleted" + (ec ? ": " + ec.message() : std::string()));
    return false;
  }
  Refresh();
  Template();
  return true;
}

}  // namespace bw
