// The receive road of the client under a flood: the reference corpus delivered in blocks of
// 64 KiB as a socket hands them over, through status extraction, history, the main window,
// the log (a real file) and the trigger calls. Headless: no view observes the windows.
//
// With a phrases file (bench/trigger_phrases.py writes the corpus's trigger phrases), the
// flood also runs against K normal triggers on the first K phrases (action #NOP) and ten
// global triggers that never match.
//
//   receive_bench CORPUS [PHRASES] [benchmark flags]

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/client.h"
#include "deflate.h"
#include "shell/fakes.h"
#include "temp_dir.h"

namespace {

std::string gCorpus;
std::vector<std::string> gPhrases;

void WriteTriggers(const std::filesystem::path& home, std::size_t normal) {
  std::filesystem::create_directories(home / "triggers");
  std::filesystem::create_directories(home / "gtriggers");
  for (std::size_t i = 0; i < normal && i < gPhrases.size(); ++i) {
    std::ofstream(home / "triggers" / ("t" + std::to_string(i) + ".trigger"), std::ios::binary)
        << "pattern1=" << gPhrases[i] << "\r\naction=#NOP\r\n";
  }
  if (normal == 0) return;
  for (int i = 0; i < 10; ++i) {
    std::ofstream(home / "gtriggers" / ("g" + std::to_string(i) + ".trigger"), std::ios::binary)
        << "pattern1=no such text " << i << " in any flood\r\naction=#NOP\r\n";
  }
}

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
    WriteTriggers(options.programDir, static_cast<std::size_t>(state.range(0)));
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
BENCHMARK(BM_ReceiveCorpus)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  std::string path = std::getenv("BRACKWATER_CORPUS") != nullptr ? std::getenv("BRACKWATER_CORPUS") : "";
  std::string phrases;
  for (std::string* target : {&path, &phrases}) {
    if (argc > 1 && argv[1][0] != '-') {
      *target = argv[1];
      argv[1] = argv[0];
      ++argv;
      --argc;
    }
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
  std::ifstream phraseFile(phrases);
  for (std::string line; std::getline(phraseFile, line);) gPhrases.push_back(line);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// The same flood compressed as a server compresses it (the start marker, then one zlib
// stream), delivered in socket pieces of 64 KiB of the compressed bytes. Arg 0 is the plain
// corpus through the same site set-up, for the ratio; arg 1 the compressed stream.
namespace {

void BM_ReceiveCompressedCorpus(benchmark::State& state) {
  constexpr std::size_t kBlock = 64 * 1024;
  const bool compressed = state.range(0) != 0;
  static const std::string stream = std::string("\xFF\xFA\x56\xFF\xF0", 5) + bw::testing::Deflate(gCorpus);
  const std::string& wire = compressed ? stream : gCorpus;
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
    for (const char* folder : {"logs/flood", "triggers", "gtriggers", "macros"}) {
      std::filesystem::create_directories(options.programDir / folder);
    }
    std::ofstream(options.programDir / "site-options.txt", std::ios::binary)
        << "[flood]\r\ncompress=" << (compressed ? "on" : "off") << "\r\n";
    bw::Client client(bw::ClientPorts{socket, ui, clock, random, pause}, options);
    client.Start();
    bw::SiteRecord site;
    site.name = "Flood";
    site.shortName = "flood";
    site.host = "127.0.0.1";
    site.port = 4000;
    client.siteList = {site};
    client.connectionBar().SetEntries({site.name});
    client.ChooseSite(0);
    client.OnConnectClicked();
    socket.state = bw::kSocketConnected;
    client.OnConnected();
    state.ResumeTiming();

    for (std::size_t pos = 0; pos < wire.size(); pos += kBlock) {
      socket.incoming.assign(wire, pos, kBlock);
      client.OnDataArrival();
    }
    benchmark::DoNotOptimize(client.window(bw::kMainWindow).Length());

    state.PauseTiming();
    if (client.history().historyBuffer.size() != gCorpus.size() + (compressed ? 5 : 0)) {
      state.SkipWithError("the flood did not arrive whole");
    }
    client.Terminate();
    state.ResumeTiming();
  }
  // Measured against the inflated size, so both figures count the same text.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(gCorpus.size()));
}
BENCHMARK(BM_ReceiveCompressedCorpus)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
