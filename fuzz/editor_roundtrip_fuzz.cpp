// The input as a trigger file and as a macro file, each opened in its editor and saved
// unchanged: the trigger file must load as the same records, and the macro must run as the
// same lines (what it sends and the statements it runs), as before the save.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fuzz_files.h"
#include "macro/command_runner.h"
#include "macro/macro_editor.h"
#include "macro/variable_table.h"
#include "trigger/trigger_editor.h"
#include "trigger/trigger_loader.h"

namespace {

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "editor round trip: %s\n", what);
  std::abort();
}

const bw::TraceFn kQuiet = [](std::string_view) {};
// Nothing in a round trip should ask: a question is answered No, and a message box is a failure
// the checks below see as a file not saved.
const bw::EditorPrompts kPrompts{[](const std::string&, const std::string&) { return false; },
                                 [](const std::string&, const std::string&) {},
                                 [](const std::string&, const std::string&) { return bw::UnsavedChoice::kCancel; }};

bool SameRecords(const bw::TriggerList& a, const bw::TriggerList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const bw::TriggerRecord& x = a[i];
    const bw::TriggerRecord& y = b[i];
    if (x.partNumber != y.partNumber || x.flagGroupCount != y.flagGroupCount ||
        x.patternGroupCount != y.patternGroupCount || x.action != y.action) {
      return false;
    }
    for (std::size_t g = 0; g <= bw::kMaxGroup; ++g) {
      if (x.flagGroups[g].flags != y.flagGroups[g].flags) return false;
      if (x.patternGroups[g].texts != y.patternGroups[g].texts) return false;
    }
  }
  return true;
}

bw::TriggerList LoadTriggers(const std::filesystem::path& file) {
  bw::TriggerList list;
  bw::LoadTriggerFile(file, "/triggers", list, kQuiet);
  return list;
}

// What a macro does, in order: "S" and the text for a line sent, "#" and the line for a
// statement.
class Recorder : public bw::CommandHost {
 public:
  void S_SendData(std::string& text) override { done += "S" + text + '\n'; }
  void RunStatement(bw::CommandText line) override { done += "#" + line.text + '\n'; }
  std::string done;
};

std::string RunMacro(const std::filesystem::path& macros) {
  Recorder host;
  bw::VariableTable variables(kQuiet, [] { return 0.0; });
  bw::CommandRunner runner(host, variables, macros, kQuiet);
  runner.RunCommandLines("@fuzz one two");
  return host.done;
}

int IndexOf(const std::vector<std::string>& list, const std::string& name) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bw::fuzz::InstallHome();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view content = bw::fuzz::AsText(data, size);

  const auto triggers = bw::fuzz::Home() / "triggers";
  const auto triggerFile = triggers / "fuzz.trigger";
  bw::fuzz::WriteFile(triggerFile, content);
  const bw::TriggerList before = LoadTriggers(triggerFile);
  // The site's encoding matters only for new files; either must leave an opened one as it was.
  const bool siteUtf8 = size > 0 && (data[0] & 1) != 0;
  bw::TriggerEditor triggerEditor(bw::fuzz::Home(), kPrompts, [] {}, kQuiet);
  triggerEditor.SetSiteUtf8([siteUtf8] { return siteUtf8; });
  triggerEditor.Refresh();
  triggerEditor.Open(IndexOf(triggerEditor.list(), "fuzz.trigger"));
  Check(triggerEditor.label == "fuzz.trigger", "the trigger file did not open");
  Check(triggerEditor.Save(), "the trigger file was not saved");
  Check(SameRecords(before, LoadTriggers(triggerFile)), "a trigger file opened and saved loads differently");

  const auto macros = bw::fuzz::Home() / "macros";
  bw::fuzz::WriteFile(macros / "fuzz.macro", content);
  const std::string ran = RunMacro(macros);
  const std::string overrideDir;
  bw::MacroEditor macroEditor(macros, overrideDir, kPrompts, kQuiet);
  macroEditor.SetSiteUtf8([siteUtf8] { return siteUtf8; });
  macroEditor.ListMain();
  macroEditor.Open(IndexOf(macroEditor.list(), "fuzz.macro"));
  Check(macroEditor.label == "fuzz.macro", "the macro file did not open");
  Check(macroEditor.Save(), "the macro file was not saved");
  Check(RunMacro(macros) == ran, "a macro opened and saved runs differently");
  return 0;
}
