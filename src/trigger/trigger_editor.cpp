#include "trigger/trigger_editor.h"

#include <system_error>

#include "core/text.h"

namespace bw {
namespace {

constexpr const char* kExtension = ".trigger";

bool StartsWithNoCase(const std::string& line, std::string_view key) {
  return line.size() >= key.size() && UpperCase(std::string_view(line).substr(0, key.size())) == key;
}

}  // namespace

TriggerEditor::TriggerEditor(std::filesystem::path programDir, EditorPrompts prompts, std::function<void()> reload,
                             TraceFn trace)
    : programDir_(std::move(programDir)), prompts_(std::move(prompts)), reload_(std::move(reload)), trace_(std::move(trace)) {}

std::filesystem::path TriggerEditor::Folder() const { return programDir_ / (option == 1 ? "gtriggers" : "triggers"); }

void TriggerEditor::Refresh() { list_ = ListRuleFiles(Folder(), kExtension); }

void TriggerEditor::Open(int selected) {
  if (selected < 0 || selected >= static_cast<int>(list_.size())) {
    label.clear();
    flags.clear();
    body.clear();
    return;
  }
  const std::string& name = list_[static_cast<std::size_t>(selected)];
  const auto file = RuleFilePath(Folder(), name);
  const auto lines = ReadRuleFileLines(file);
  if (!lines) {
    trace_("Trigger file " + file.string() + " does not exist or cannot be read: nothing opened");
    return;
  }
  label = name;
  flags.clear();
  body.clear();
  // Only the lines the loader reads come back; everything else of the file is dropped.
  for (const std::string& line : *lines) {
    if (StartsWithNoCase(line, "FLAG")) {
      flags += line;
      flags += kCrLf;
    } else if (StartsWithNoCase(line, "PATTERN") || StartsWithNoCase(line, "ACTION")) {
      body += line;
      body += kCrLf;
    }
  }
}

void TriggerEditor::New() {
  label = "?.trigger";
  flags = "flag1=1";
  body = "pattern1=?\r\naction=#nop\r\npattern1=?\r\naction=#nop";
}

bool TriggerEditor::Save() {
  if (const auto why = RefusedRuleFileName(label)) {
    prompts_.showMessage("Trigger not saved", *why + " A trigger's name must name a file in its own folder.");
    return false;
  }
  std::string content;
  const std::string trimmedFlags = Trim(flags);
  if (!trimmedFlags.empty()) {
    content += trimmedFlags;
    content += kCrLf;
  }
  content += Trim(body);
  content += kCrLf;
  if (!WriteFileAtomically(RuleFilePath(Folder(), label), content, trace_)) return false;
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
  if (!prompts_.askYesNo("Deletion confirmation", "Please confirm trigger deletion")) return false;
  if (!std::filesystem::remove(file, ec)) {
    trace_("Trigger file " + file.string() + " cannot be deleted" + (ec ? ": " + ec.message() : std::string()));
    return false;
  }
  Refresh();
  New();
  return true;
}

}  // namespace bw
