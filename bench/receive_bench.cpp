// The receive road of the client under a flood: the reference corpus delivered in blocks of
// 64 KiB as a socket hands them over, through status extraction, history, the main window,
// the log (a real file) and the trigger calls. Headless: no view observes the windows.
//
// With a phrases file (bench/trigger_phrases.py writes the corpus's trigger phrases), the
// flood also runs against K normal triggers on the first K phrases (action #NOP) and ten
// global triggers that never match; index_MB is what the normal list's index holds. The
// reload benchmark times "&Reload Triggers" over K such trigger files.
//
//   receive_bench CORPUS [PHRASES] [benchmark flags]
//   trigger_phrases.py flood.py 100000 > PHRASES    # enough phrases for every argument

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include "core/charset.h"
#include "core/utf8.h"
#include "shell/client.h"
#include "sites/site_file.h"
#include "sites/site_options.h"
#include "trigger/trigger_loader.h"
#include "deflate.h"
#include "shell/fakes.h"
#include "temp_dir.h"

namespace {

std::string gCorpus;
std::vector<std::string> gPhrases;

// Also lays out the program directory as a first start would, logs folder included, so the
// flood is logged as in real play.
void WriteTriggers(const std::filesystem::path& home, std::size_t normal) {
  std::filesystem::create_directories(home / "logs");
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

bool HavePhrases(benchmark::State& state) {
  if (static_cast<std::size_t>(state.range(0)) <= gPhrases.size()) return true;
  state.SkipWithError("the phrases file holds fewer phrases than triggers asked for");
  return false;
}

// A started client on fakes, its program directory given.
struct Session {
  explicit Session(const std::filesystem::path& home) : client(bw::ClientPorts{socket, ui, clock, random, pause}, Options(home)) {
    client.Start();
  }
  static bw::ClientOptions Options(const std::filesystem::path& home) {
    bw::ClientOptions options;
    options.programDir = home;
    return options;
  }
  bw::testing::FakeSocket socket;
  bw::testing::FakeUi ui;
  bw::testing::FakeClock clock;
  bw::testing::FakeRandom random;
  bw::testing::FakePause pause;
  bw::Client client;
};

// The flood of `corpus` into a client started on `home`, timed from the first receipt to the
// last (setting up and tearing down, loading the triggers and removing the log, are not); the figure counts the plain corpus's bytes, so it compares with the plain run's.
// `started` sees the client once it is connected, before the timing goes on.
void RunFlood(benchmark::State& state, const std::string& corpus, const std::filesystem::path& home,
              const std::function<void(bw::Client&)>& started = {}) {
  constexpr std::size_t kBlock = 64 * 1024;
  for (auto _ : state) {
    state.PauseTiming();
    auto session = std::make_unique<Session>(home);
    bw::Client& client = session->client;
    client.connectionBar().TypeSite("127.0.0.1");
    client.OnConnectClicked();
    session->socket.state = bw::kSocketConnected;
    client.OnConnected();
    if (started) started(client);
    state.ResumeTiming();

    for (std::size_t pos = 0; pos < corpus.size(); pos += kBlock) {
      session->socket.incoming.assign(corpus, pos, kBlock);
      client.OnDataArrival();
      // A compressed receipt is inflated over as many events as its size takes.
      while (client.HoldsUnread()) client.OnDataArrival();
    }
    benchmark::DoNotOptimize(client.window(bw::kMainWindow).Length());
    benchmark::DoNotOptimize(client.status().Value(8).size());

    state.PauseTiming();
    client.Terminate();
    session.reset();
    std::filesystem::remove_all(home / "logs");
    std::filesystem::create_directories(home / "logs");
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(gCorpus.size()));
}

void BM_ReceiveCorpus(benchmark::State& state) {
  if (!HavePhrases(state)) return;
  bw::testing::TempDir dir;
  const auto home = dir.path() / "home";
  WriteTriggers(home, static_cast<std::size_t>(state.range(0)));
  double indexBytes = 0;
  RunFlood(state, gCorpus, home,
           [&indexBytes](bw::Client& client) { indexBytes = static_cast<double>(client.normalTriggers().IndexBytes()); });
  state.counters["index_MB"] = indexBytes / 1e6;
}
BENCHMARK(BM_ReceiveCorpus)
    ->Arg(0)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)
    ->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReloadTriggers(benchmark::State& state) {
  if (!HavePhrases(state)) return;
  bw::testing::TempDir dir;
  WriteTriggers(dir.path() / "home", static_cast<std::size_t>(state.range(0)));
  Session session(dir.path() / "home");
  for (auto _ : state) {
    session.client.ReloadTriggers();
    benchmark::DoNotOptimize(session.client.normalTriggers().size());
  }
  state.counters["records"] = static_cast<double>(session.client.normalTriggers().size());
  // What one loaded record holds on the heap and in the list, the index not counted.
  const auto before = mallinfo2().uordblks + mallinfo2().hblkhd;
  bw::TriggerList list;
  bw::LoadTriggerFolder(list, dir.path() / "home" / "triggers", "triggers", [](std::string_view) {});
  const auto after = mallinfo2().uordblks + mallinfo2().hblkhd;
  state.counters["record_bytes"] = list.empty() ? 0.0 : static_cast<double>(after - before) / static_cast<double>(list.size());
}
BENCHMARK(BM_ReloadTriggers)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
    std::cerr << "usage: receive_bench CORPUS [PHRASES] [benchmark flags]\n"
                 "  make the corpus with: flood.py write --mb 50 --seed 1 -o CORPUS\n"
                 "  and the phrases with: trigger_phrases.py flood.py 100000 > PHRASES\n";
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

// The same flood from a server that sends a status block of 20 fields after every prompt:
// the prompt's own hit points, mana and moves, maxima, gold, gauges and words, most of them
// the same as last time, as such servers do.
namespace {

std::string StatusBlockAfterPrompt(std::string_view prompt, std::size_t n) {
  int numbers[3] = {0, 0, 0};
  int found = 0;
  for (std::size_t i = 0; i < prompt.size() && found < 3;) {
    if (prompt[i] < '0' || prompt[i] > '9') {
      ++i;
      continue;
    }
    int value = 0;
    while (i < prompt.size() && prompt[i] >= '0' && prompt[i] <= '9') value = value * 10 + (prompt[i++] - '0');
    numbers[found++] = value;
  }
  const auto field = [](int code, int index, const std::string& value) {
    return std::to_string(code) + "," + std::to_string(index) + "," + value + "\x19";
  };
  const auto num = [](std::size_t v) { return std::to_string(v); };
  std::string block = "\x18";
  block += field(1, 8, num(static_cast<std::size_t>(numbers[0])));
  block += field(1, 7, "500");
  block += field(1, 10, num(static_cast<std::size_t>(numbers[1])));
  block += field(1, 9, "300");
  block += field(1, 12, num(static_cast<std::size_t>(numbers[1] / 2)));
  block += field(1, 11, "150");
  block += field(1, 14, "0");
  block += field(1, 13, "0");
  block += field(1, 16, num(static_cast<std::size_t>(numbers[2])));
  block += field(1, 15, "150");
  block += field(1, 17, num(n * 13 % 100000));
  block += field(1, 19, "Level 12");
  block += field(1, 20, num(n % 100));
  block += field(1, 21, num(n * 3 % 101));
  block += field(1, 48, num(n / 50 % 40));
  block += field(1, 49, num(n / 70 % 30));
  block += field(1, 52, n % 5 == 0 ? "9" : "11");
  block += field(1, 53, n % 5 == 0 ? "9" : "11");
  block += field(2, 0, "You are standing.");
  block += field(2, 2, "Aldric the Brave");
  block += "\x1A";
  return block;
}

const std::string& StatusCorpus() {
  static const std::string corpus = [] {
    std::string out;
    out.reserve(gCorpus.size() + gCorpus.size() / 6);
    const std::string_view all(gCorpus);
    std::size_t pos = 0;
    for (std::size_t n = 0;; ++n) {
      const auto ga = all.find("\xFF\xF9", pos);
      if (ga == std::string_view::npos) break;
      const auto lineStart = all.rfind('\n', ga);
      const std::size_t from = lineStart == std::string_view::npos ? 0 : lineStart + 1;
      out.append(all, pos, ga + 2 - pos);
      out += StatusBlockAfterPrompt(all.substr(from, ga - from), n);
      pos = ga + 2;
    }
    out.append(all, pos);
    return out;
  }();
  return corpus;
}

void BM_ReceiveStatusCorpus(benchmark::State& state) {
  const std::string& corpus = StatusCorpus();
  bw::testing::TempDir dir;
  // Set up as the plain run is, so the two figures differ only by the status blocks.
  WriteTriggers(dir.path() / "home", 0);
  RunFlood(state, corpus, dir.path() / "home");
  state.counters["status_bytes"] = static_cast<double>(corpus.size() - gCorpus.size());
}
BENCHMARK(BM_ReceiveStatusCorpus)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

namespace {

// The corpus as a UTF-8 game sends it: every character beyond ASCII in UTF-8, telnet commands
// as they were.
const std::string& Utf8Corpus() {
  static const std::string corpus = [] {
    std::string out;
    out.reserve(gCorpus.size() + gCorpus.size() / 8);
    for (std::size_t i = 0; i < gCorpus.size(); ++i) {
      const auto b = static_cast<unsigned char>(gCorpus[i]);
      if (b == 0xFF && i + 1 < gCorpus.size()) {
        const auto command = static_cast<unsigned char>(gCorpus[i + 1]);
        const std::size_t length = command >= 0xFB && command <= 0xFE ? 3 : 2;
        out.append(gCorpus, i, length);
        i += length - 1;
      } else if (b >= 0x80) {
        out += bw::EncodeUtf8(std::u32string(1, bw::Cp1252ToUnicode(b)));
      } else {
        out.push_back(static_cast<char>(b));
      }
    }
    return out;
  }();
  return corpus;
}

// A program directory whose one saved site, chosen at start-up, has this option turned on.
std::filesystem::path HomeWithSite(const bw::testing::TempDir& dir, const std::string& option) {
  const auto home = dir.path() / "home";
  WriteTriggers(home, 0);
  bw::SiteRecord site;
  site.name = "Game";
  site.shortName = "game";
  site.host = "127.0.0.1";
  site.port = 4000;
  bw::SaveSiteList(bw::SiteFilePath(home), {site}, [](std::string_view) {});
  std::ofstream(bw::SiteOptionsFile::PathIn(home), std::ios::binary) << "[game]\r\n" << option << "\r\n";
  return home;
}

void BM_ReceiveUtf8Corpus(benchmark::State& state) {
  bw::testing::TempDir dir;
  RunFlood(state, Utf8Corpus(), HomeWithSite(dir, "encoding=utf-8"));
  state.counters["utf8_bytes"] = static_cast<double>(Utf8Corpus().size());
}
BENCHMARK(BM_ReceiveUtf8Corpus)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The plain corpus to a site with full colour: its 256-colour sequences and backgrounds are
// shown instead of traced or dropped.
void BM_ReceiveFullColourCorpus(benchmark::State& state) {
  bw::testing::TempDir dir;
  RunFlood(state, gCorpus, HomeWithSite(dir, "colours=full"));
}
BENCHMARK(BM_ReceiveFullColourCorpus)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same flood compressed as a server compresses it (the offer, the start marker, then one
// zlib stream), delivered in socket pieces of 64 KiB of the compressed bytes, to a site that turned
// compression on. The figure counts the inflated bytes, so it compares with the plain run's.
void BM_ReceiveCompressedCorpus(benchmark::State& state) {
  static const std::string stream = std::string("\xFF\xFB\x56\xFF\xFA\x56\xFF\xF0", 8) + bw::testing::Deflate(gCorpus);
  bw::testing::TempDir dir;
  RunFlood(state, stream, HomeWithSite(dir, "compress=on"));
  state.counters["compressed_MB"] = static_cast<double>(stream.size()) / 1e6;
}
BENCHMARK(BM_ReceiveCompressedCorpus)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

namespace {

// The corpus as a DikuMUD-family server sends it: LF CR line ends and a GMCP room message
// (about 200 bytes) after every prompt. Against the CR LF run it shows what the line-end
// scan and the subnegotiation cut cost the road, triggers included.
const std::string& LfCrGmcpCorpus() {
  static const std::string corpus = [] {
    const std::string room = "\xFF\xFA\xC9Room.Info {\"num\":3001,\"name\":\"The Temple of Udgaard\",\"area\":\"Midgaard\","
                             "\"environment\":\"inside\",\"exits\":{\"n\":3054,\"s\":3005,\"d\":3030},"
                             "\"details\":[\"shop\",\"bank\"]}\xFF\xF0";
    std::string out;
    out.reserve(gCorpus.size() + gCorpus.size() / 4);
    for (std::size_t i = 0; i < gCorpus.size(); ++i) {
      if (gCorpus.compare(i, 2, "\r\n") == 0) {
        out += "\n\r";
        ++i;
      } else if (gCorpus.compare(i, 2, "\xFF\xF9") == 0) {
        out += "\xFF\xF9" + room;
        ++i;
      } else {
        out += gCorpus[i];
      }
    }
    return out;
  }();
  return corpus;
}

void BM_ReceiveLfCrGmcpCorpus(benchmark::State& state) {
  if (!HavePhrases(state)) return;
  bw::testing::TempDir dir;
  WriteTriggers(dir.path() / "home", static_cast<std::size_t>(state.range(0)));
  RunFlood(state, LfCrGmcpCorpus(), dir.path() / "home");
}
BENCHMARK(BM_ReceiveLfCrGmcpCorpus)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
