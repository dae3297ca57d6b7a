// Peak memory of handlecodec's readers over hostile inputs (handlecodec/tests/hostile_inputs.h),
// each read in a child process under an address-space cap: counts that announce far more than
// the input holds (counter peak_KiB), and inputs made of the smallest elements (peak_KiB and
// per_input_byte, the peak as a multiple of the input). The hostile-sizes tests bound the same
// figures.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "bench/figure_rows.h"
#include "handlecodec/tests/hostile_inputs.h"

namespace {

using handlecodec::testing::CountReader;
using handlecodec::testing::mib;
using handlecodec::testing::SmallestElements;
using platform::testing::ChildOutcome;

constexpr double kib = 1024;

void BM_HostileCount(benchmark::State& state, const CountReader& reader, std::size_t size) {
  ChildOutcome outcome;
  for (auto _ : state) outcome = handlecodec::testing::readHostileCount(reader, size);
  if (outcome.end != ChildOutcome::End::Threw) state.SkipWithError("the read did not end with an error");
  state.counters["peak_KiB"] = static_cast<double>(outcome.addedBytes()) / kib;
}

void BM_SmallestElements(benchmark::State& state, const SmallestElements& input) {
  ChildOutcome outcome;
  for (auto _ : state) outcome = handlecodec::testing::readSmallestElements(input);
  if (outcome.end != ChildOutcome::End::Returned) state.SkipWithError("the read did not return");
  state.counters["peak_KiB"] = static_cast<double>(outcome.addedBytes()) / kib;
  state.counters["input_KiB"] = static_cast<double>(input.inputBytes) / kib;
  state.counters["per_input_byte"] = handlecodec::testing::peakPerInputByte(outcome, input.inputBytes);
}

const bool registered = [] {
  if (!platform::testing::addressSpaceLimitsWork) return false;
  for (const std::size_t size : {8 * mib, 100 * mib}) {
    for (const CountReader& reader : handlecodec::testing::countReaders) {
      const std::string name =
          std::string("memory/hostile_count/") + reader.name + "/" + std::to_string(size / mib) + "MiB";
      benchmark::RegisterBenchmark(name.c_str(), BM_HostileCount, reader, size)->Apply(bench::figureRow);
    }
  }
  for (const SmallestElements& input : handlecodec::testing::smallestElementInputs) {
    const std::string name = std::string("memory/smallest_elements/") + input.name;
    benchmark::RegisterBenchmark(name.c_str(), BM_SmallestElements, input)->Apply(bench::figureRow);
  }
  return true;
}();

} // namespace
