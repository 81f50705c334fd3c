// The input as a trigger file and as a macro file, each opened in its editor and saved
// unchanged: the trigger file must load as the same records, and the macro must run as the
// same lines (what it sends and the statements it runs), as before the save.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/work_budget.h"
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

// A part whose action holds nothing but blanks runs nothing when it fires: a file of one empty
// line loads as such a part, and the editor shows and saves it as the empty file, which loads
// as none. Both do the same.
bool Inert(const bw::TriggerRecord& r) { return r.action.find_first_not_of(' ') == std::string::npos; }

bool SameRecords(const bw::TriggerList& all, const bw::TriggerList& allOther) {
  bw::TriggerList a, b;
  std::copy_if(all.begin(), all.end(), std::back_inserter(a), [](const auto& r) { return !Inert(r); });
  std::copy_if(allOther.begin(), allOther.end(), std::back_inserter(b), [](const auto& r) { return !Inert(r); });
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

// The records, for the report of a difference.
std::string Describe(const bw::TriggerList& list) {
  std::string out;
  for (const bw::TriggerRecord& r : list) {
    out += "part " + std::to_string(r.partNumber) + ": " + std::to_string(r.flagGroupCount) + " flag groups, " +
           std::to_string(r.patternGroupCount) + " pattern groups,";
    for (std::size_t g = 0; g <= bw::kMaxGroup; ++g) {
      for (const std::string& text : r.patternGroups[g].texts) out += " [" + std::to_string(g) + "]\"" + text + "\"";
    }
    out += " action \"" + r.action + "\"\n";
  }
  return out;
}

bw::TriggerList LoadTriggers(const std::filesystem::path& file) {
  bw::TriggerList list;
  bw::LoadTriggerFile(file, "/triggers", list, kQuiet);
  return list;
}

// What a macro does, in order: "S" and the text for a line sent, "#" and the statement as
// the statement runner reads it (after the mark, blanks at both ends removed).
class Recorder : public bw::CommandHost {
 public:
  void S_SendData(std::string& text) override { done += "S" + text + '\n'; }
  void RunStatement(bw::CommandText line) override {
    done += "#" + bw::TrimCommand(line.Sub(line.empty() ? 0 : 1)).text + '\n';
  }
  std::string done;
};

// What the macro did; nothing when the event's work budget ran out, since where it stops
// depends on the bytes handled, and a blank the editor trims has no meaning but its cost.
std::optional<std::string> RunMacro(const std::filesystem::path& macros) {
  Recorder host;
  bw::WorkBudget budget(kQuiet);
  bw::VariableTable variables(kQuiet, [] { return 0.0; }, &budget);
  bw::CommandRunner runner(host, variables, macros, kQuiet, &budget);
  const std::string call = "@fuzz one two";
  bw::WorkBudget::Scope event(budget, call.size());  // as the client does for a typed line
  runner.RunCommandLines(call);
  if (budget.spent()) return std::nullopt;
  return host.done;
}

// The editor saves the macro's text with the blanks at its very ends removed. Only a macro
// call means something else without its trailing blanks: one whose name comes out empty
// ("@ ", or "@%3 " called with two words) is refused, while a bare "@" goes to the server.
// True when the file's last command line is a call that ends in blanks.
bool EndsInCallWithBlanks(std::string_view content) {
  const auto last = content.find_last_not_of("\r\n");
  if (last == std::string_view::npos || content[last] != ' ') return false;
  const auto start = content.find_last_of("\r\n", last);
  const std::string_view line = content.substr(start == std::string_view::npos ? 0 : start + 1);
  const auto first = line.find_first_not_of(' ');
  return first != std::string_view::npos && line[first] == '@';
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
  const bw::TriggerList reloaded = LoadTriggers(triggerFile);
  if (!SameRecords(before, reloaded)) {
    std::fprintf(stderr, "--- before:\n%s--- after:\n%s", Describe(before).c_str(), Describe(reloaded).c_str());
  }
  Check(SameRecords(before, reloaded), "a trigger file opened and saved loads differently");

  const auto macros = bw::fuzz::Home() / "macros";
  bw::fuzz::WriteFile(macros / "fuzz.macro", content);
  const std::optional<std::string> ran = RunMacro(macros);
  const std::string overrideDir;
  bw::MacroEditor macroEditor(macros, overrideDir, kPrompts, kQuiet);
  macroEditor.SetSiteUtf8([siteUtf8] { return siteUtf8; });
  macroEditor.ListMain();
  macroEditor.Open(IndexOf(macroEditor.list(), "fuzz.macro"));
  Check(macroEditor.label == "fuzz.macro", "the macro file did not open");
  Check(macroEditor.Save(), "the macro file was not saved");
  const std::optional<std::string> after = RunMacro(macros);
  if (!ran || !after || EndsInCallWithBlanks(content)) return 0;
  if (*after != *ran) std::fprintf(stderr, "--- before:\n%s--- after:\n%s", ran->c_str(), after->c_str());
  Check(*after == *ran, "a macro opened and saved runs differently");
  return 0;
}
