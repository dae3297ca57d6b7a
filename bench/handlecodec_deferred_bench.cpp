// Deferred values read back: each is skipped by lazyGet and then forced, through a reader of its
// own. The values are 64-bit integers of six bytes of LEB128, or short lists of small `Int`s of
// one byte each; either way the value's last integers end within 8 bytes of the value's end, where
// the reader's word-at-a-time load cannot look ahead.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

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

constexpr int kLists = 10'000;

// Lists of 1 to 8 values in [-64, 63], their lengths in no regular order: one byte each, the count
// too, so every integer of a list but at most its first two lies within 8 bytes of the value's
// end, at a distance from it that changes from one integer to the next.
void BM_DeferredSmallIntLists(benchmark::State& state) {
  BinHandle h = openBinMem(1);
  std::vector<Int> list;
  std::uint32_t random = 12345;
  Int expected = 0;
  Int bytes = 0;
  for (int i = 0; i < kLists; ++i) {
    random = random * 1664525U + 1013904223U;
    list.resize(1 + (random >> 29));
    for (std::size_t j = 0; j < list.size(); ++j) expected += list[j] = (i + 7 * static_cast<Int>(j)) % 128 - 64;
    bytes += 5 + static_cast<Int>(list.size());
    lazyPut(binaryList<binaryInt>, h, list);
  }
  const Int end = h.cursor();
  Int sum = 0;
  for (auto _ : state) {
    seekBin(h, 0);
    sum = 0;
    for (int i = 0; i < kLists; ++i) {
      const Lazy<std::vector<Int>> lazy = lazyGet(binaryList<binaryInt>, h);
      for (const Int x : lazy.get()) sum += x;
    }
    benchmark::DoNotOptimize(sum);
  }
  if (h.cursor() != end || end != bytes) state.SkipWithError("not one byte per integer");
  if (sum != expected) state.SkipWithError("not the values written");
  state.SetItemsProcessed(state.iterations() * kLists);
}

BENCHMARK(BM_DeferredSmallIntLists)->Name("handlecodec/deferred/Int_small_lists/get")->Unit(benchmark::kMicrosecond);

} // namespace
