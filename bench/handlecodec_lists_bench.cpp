// Lists of interned strings written through a hook of the caller's (which the list writer cannot
// tell takes bytes, so it counts the elements of no bytes and can put the handle back) into a
// handle reused after a 16 MiB message, below its high-water mark, beside the same lists written
// on a fresh handle, whose bytes past the cursor are still zero. Both write into memory already
// faulted in; the fresh handle is made outside the timed region.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/summary.h"
#include "handlecodec/handlecodec.h"

namespace {

using namespace handlecodec;
using platform::compiler::FastString;

constexpr int kLists = 2000;
constexpr int kStringsPerList = 33;
constexpr Int kMessage = 16 << 20;

const std::vector<FastString>& strings() {
  static const std::vector<FastString> v = [] {
    std::vector<FastString> out;
    for (int i = 0; i < kStringsPerList; ++i) out.emplace_back("Module" + std::to_string(i) + ".name");
    return out;
  }();
  return v;
}

// A handle of kMessage bytes whose hook writes each string's bytes.
BinHandle handleWithHook() {
  return setUserData(openBinMem(kMessage),
                     newWriteState({}, {}, [](BinHandle& h, const FastString& s) { putFS(h, s); }));
}

Int writeLists(BinHandle& h) {
  seekBin(h, 0);
  for (int i = 0; i < kLists; ++i) binaryList<binaryFastString>.put_(h, strings());
  return h.cursor();
}

void BM_ListsBelowTheMark(benchmark::State& state) {
  BinHandle h = handleWithHook();
  // One message of 16 MiB written before: the mark stands at the capacity.
  seekBin(h, kMessage - 1);
  putByte(h, 1);
  Int bytes = 0;
  for (auto _ : state) bytes = writeLists(h);
  state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_ListsOnAFreshHandle(benchmark::State& state) {
  Int bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    BinHandle h = handleWithHook();
    state.ResumeTiming();
    bytes = writeLists(h);
    benchmark::DoNotOptimize(h.data());
    state.PauseTiming();
    { const BinHandle dropped = std::move(h); }
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

BENCHMARK(BM_ListsBelowTheMark)->Name("handlecodec/FastString_lists/below_16MiB_mark")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListsOnAFreshHandle)->Name("handlecodec/FastString_lists/fresh")->Unit(benchmark::kMicrosecond);

const bool ratioRegistered =
    bench::addRatio("handlecodec lists below a 16 MiB mark / on a fresh handle",
                    "handlecodec/FastString_lists/below_16MiB_mark", "handlecodec/FastString_lists/fresh", "<= 1.5");

} // namespace
