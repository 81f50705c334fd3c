// The receive road of the client under a flood: the reference corpus delivered in blocks of
// 64 KiB as a socket hands them over, through status extraction, history, the main window,
// the log (a real file) and the trigger calls. Headless: no view observes the windows.
//
//   receive_bench CORPUS [benchmark flags]     (or BRACKWATER_CORPUS=CORPUS receive_bench)

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "shell/client.h"
#include "shell/fakes.h"
#include "temp_dir.h"

namespace {

std::string gCorpus;

void BM_ReceiveCorpus(benchmark::State& state) {
  constexpr std::size_t kBlock = 64 * 1024;
  for (auto _ : state) {
    state.PauseTiming();
    bw::testing::TempDir dir;
    bw::testing::FakeSocket socket;
    bw::testing::FakeUi ui;
    bw::testing::FakeClock clock;
    bw::testing::FakeRandom random;
    bw::testing::FakePause pause;
    bw::ClientOptions options;
    options.programDir = dir.path() / "home";
    bw::Client client(bw::ClientPorts{socket, ui, clock, random, pause}, options);
    client.Start();
    client.connectionBar().TypeSite("127.0.0.1");
    client.OnConnectClicked();
    socket.state = bw::kSocketConnected;
    client.OnConnected();
    state.ResumeTiming();

    for (std::size_t pos = 0; pos < gCorpus.size(); pos += kBlock) {
      socket.incoming.assign(gCorpus, pos, kBlock);
      client.OnDataArrival();
    }
    benchmark::DoNotOptimize(client.window(bw::kMainWindow).Length());

    state.PauseTiming();
    client.Terminate();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(gCorpus.size()));
}
BENCHMARK(BM_ReceiveCorpus)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  std::string path = std::getenv("BRACKWATER_CORPUS") != nullptr ? std::getenv("BRACKWATER_CORPUS") : "";
  if (argc > 1 && argv[1][0] != '-') {
    path = argv[1];
    argv[1] = argv[0];
    ++argv;
    --argc;
  }
  if (path.empty()) {
    std::cerr << "usage: receive_bench CORPUS [benchmark flags]\n"
                 "  make the corpus with: flood.py write --mb 50 --seed 1 -o CORPUS\n";
    return 2;
  }
  std::ifstream in(path, std::ios::binary);
  gCorpus.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (gCorpus.empty()) {
    std::cerr << "receive_bench: cannot read " << path << "\n";
    return 2;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
