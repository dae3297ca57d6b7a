// Deferred values read back: each is skipped by lazyGet and then forced, through a reader of its
// own. The values are 64-bit integers of six bytes of LEB128, so the value's last integer ends at
// the value's end, where the reader's word-at-a-time load cannot look ahead.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "handlecodec/handlecodec.h"

namespace {

using namespace handlecodec;

constexpr int kValues = 100'000;

void BM_DeferredSixByteInt64(benchmark::State& state) {
  BinHandle h = openBinMem(1);
  for (int i = 0; i < kValues; ++i) lazyPut(binaryInt64, h, std::int64_t{1} << 38 | i);
  const Int end = h.cursor();
  for (auto _ : state) {
    seekBin(h, 0);
    std::int64_t sum = 0;
    for (int i = 0; i < kValues; ++i) sum += lazyGet(binaryInt64, h).get();
    benchmark::DoNotOptimize(sum);
  }
  if (h.cursor() != end || end != kValues * 10) state.SkipWithError("not six bytes per value");
  state.SetItemsProcessed(state.iterations() * kValues);
}

BENCHMARK(BM_DeferredSixByteInt64)->Name("handlecodec/deferred/Int64_six_bytes/get")->Unit(benchmark::kMicrosecond);

} // namespace
