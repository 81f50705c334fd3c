#include <benchmark/benchmark.h>

#include "core/numeric_value.h"
#include "core/text.h"

namespace {

// Status fields and trigger files read numbers by the thousand; this keeps that path cheap.
void BM_NumericValue(benchmark::State& state) {
  const char* texts[] = {"4000", " -12.5e3 ", "abc", "2 3", "1234567.875"};
  for (auto _ : state) {
    for (const char* t : texts) benchmark::DoNotOptimize(bw::NumericValue(t));
  }
  state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_NumericValue);

void BM_Lignes(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 10000; ++i) text += "a line of received text\r\n";
  for (auto _ : state) benchmark::DoNotOptimize(bw::lignes(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Lignes);

}  // namespace

BENCHMARK_MAIN();
