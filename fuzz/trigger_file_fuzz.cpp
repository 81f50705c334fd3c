// The input as the one trigger file of a folder: loaded, indexed, then offered the input's
// own text and each of its lines, with a few flags set, so loaded patterns can match.

#include <string>
#include <string_view>

#include "core/brackwater_error.h"
#include "fuzz_files.h"
#include "macro/flag_table.h"
#include "trigger/fire_triggers.h"
#include "trigger/trigger_loader.h"
#include "trigger/trigger_set.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bw::fuzz::InstallHome();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view content = bw::fuzz::AsText(data, size);
  const auto folder = bw::fuzz::Home() / "triggers";
  bw::fuzz::WriteFile(folder / "fuzz.trigger", content);

  std::size_t traced = 0;
  const bw::TraceFn trace = [&traced](std::string_view message) { traced += message.size(); };
  bw::TriggerList list;
  bw::LoadTriggerFolder(list, folder, "/triggers", trace);
  bw::TriggerSet set;
  set.Assign(std::move(list));

  bw::FlagTable flags;
  for (int n : {1, 2, 3, 5, 8, 13, 21, 34, 55}) flags.SetValue(n, 1);
  // As in the client: the file's text offered as one received block, with one budget.
  bw::WorkBudget budget(trace);
  bw::WorkBudget::Scope work(budget, content.size());
  std::size_t commands = 0;
  const auto run = [&commands](const bw::CommandText& command) { commands += command.size(); };
  const auto offer = [&](std::string_view text) {
    try {
      bw::FireTriggers(set, text, flags, trace, run, &budget);
    } catch (const bw::BrackwaterError&) {
      // A flag number outside the table: the block that offered the text is abandoned.
    }
  };
  offer(content);
  std::size_t start = 0;
  while (start <= content.size()) {
    const auto brk = content.find("\r\n", start);
    offer(content.substr(start, brk == std::string_view::npos ? std::string_view::npos : brk - start));
    if (brk == std::string_view::npos) break;
    start = brk + 2;
  }
  return 0;
}
