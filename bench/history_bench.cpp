// The history pager and its search at the end of a long session: a 500 MB history buffer of
// coloured lines, paged with End and Page Up through the client (window 7 written as for the
// screen), and searched by Seek and Filter for a text it does not hold.
//
// With --ends lf or --ends lfcr the lines end as many servers end them instead of in CR LF.
//
//   history_bench [--mb N] [--ends crlf|lf|lfcr] [benchmark flags]

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "shell/client.h"
#include "shell/fakes.h"
#include "temp_dir.h"

namespace {

std::size_t gMegabytes = 500;
std::string gLineEnd = "\r\n";

// One session: a started client whose history holds gMegabytes of lines like a game's.
struct Session {
  bw::testing::TempDir dir;
  bw::testing::FakeSocket socket;
  bw::testing::FakeUi ui;
  bw::testing::FakeClock clock;
  bw::testing::FakeRandom random;
  bw::testing::FakePause pause;
  std::unique_ptr<bw::Client> client;

  Session() {
    bw::ClientOptions options;
    options.programDir = dir.path() / "home";
    client = std::make_unique<bw::Client>(bw::ClientPorts{socket, ui, clock, random, pause}, options);
    client->Start();
    const std::size_t size = gMegabytes << 20;
    bw::SessionHistory& history = client->history();
    for (std::size_t i = 0; history.historyBuffer.size() < size; ++i) {
      history.Append("\x1b[1;32mThe goblin " + std::to_string(i) +
                     "\x1b[0m hits you with a rusty dagger, and you feel weaker." + gLineEnd);
      if (i % 10 == 0) history.Append("\x1b[33m<100hp 80m 120mv>\x1b[0m ");
    }
    client->historyViewer().OnHistoryTabChosen(1);
  }
};

Session& TheSession() {
  static Session session;
  return session;
}

void BM_End(benchmark::State& state) {
  auto& viewer = TheSession().client->historyViewer();
  for (auto _ : state) viewer.OnKey(bw::HistoryKey::kEnd);
  state.counters["page_bytes"] = static_cast<double>(TheSession().client->window(bw::kHistoryText).Length());
}
BENCHMARK(BM_End)->Unit(benchmark::kMicrosecond);

void BM_PageUpFromTheLastPage(benchmark::State& state) {
  auto& viewer = TheSession().client->historyViewer();
  for (auto _ : state) {
    viewer.OnKey(bw::HistoryKey::kEnd);
    const auto start = std::chrono::steady_clock::now();
    viewer.OnKey(bw::HistoryKey::kPageUp);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_PageUpFromTheLastPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SeekWithoutAMatch(benchmark::State& state) {
  auto& viewer = TheSession().client->historyViewer();
  viewer.OnKey(bw::HistoryKey::kEnd);  // from after the last page, round from the top
  for (auto _ : state) viewer.Seek("Ancient red dragon");
  if (viewer.label() != "Not found") state.SkipWithError("found what is not there");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(TheSession().client->history().historyBuffer.size()));
}
BENCHMARK(BM_SeekWithoutAMatch)->Unit(benchmark::kMillisecond);

void BM_FilterWithoutAMatch(benchmark::State& state) {
  auto& viewer = TheSession().client->historyViewer();
  for (auto _ : state) viewer.Filter("Ancient red dragon");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(TheSession().client->history().historyBuffer.size()));
}
BENCHMARK(BM_FilterWithoutAMatch)->Unit(benchmark::kMillisecond);

// Every line holds the text: only the latest lines up to the window's limit are kept.
void BM_FilterMatchingEveryLine(benchmark::State& state) {
  auto& viewer = TheSession().client->historyViewer();
  for (auto _ : state) viewer.Filter("goblin");
  state.counters["shown_bytes"] = static_cast<double>(TheSession().client->window(bw::kHistoryView).Length());
}
BENCHMARK(BM_FilterMatchingEveryLine)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc;) {
    if (std::strcmp(argv[i], "--mb") == 0) {
      gMegabytes = static_cast<std::size_t>(std::atol(argv[i + 1]));
    } else if (std::strcmp(argv[i], "--ends") == 0) {
      const std::string ends = argv[i + 1];
      gLineEnd = ends == "lf" ? "\n" : ends == "lfcr" ? "\n\r" : "\r\n";
    } else {
      ++i;
      continue;
    }
    for (int j = i; j + 2 < argc; ++j) argv[j] = argv[j + 2];
    argc -= 2;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
