// Peak memory of handlecodec's readers over hostile inputs (handlecodec/tests/hostile_inputs.h),
// each read in a child process under an address-space cap: counts that announce far more than
// the input holds (counter peak_KiB), and inputs made of the smallest elements (peak_KiB and
// per_input_byte, the peak as a multiple of the input). The hostile-sizes tests bound the same
// figures.
//
// Each row measures in a fresh run of the program (fresh_process.h): forked from this process,
// whose heap the earlier rows grew, the child would reuse freed pages that are resident already
// and its peak would barely grow. A row whose run held enough freed heap to hide part of the
// figure reports an error instead of the figure.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <stdexcept>
#include <string>

#include "bench/figure_rows.h"
#include "bench/fresh_process.h"
#include "handlecodec/tests/hostile_inputs.h"

namespace {

using handlecodec::testing::CountReader;
using handlecodec::testing::mib;
using handlecodec::testing::SmallestElements;
using platform::testing::ChildOutcome;

constexpr double kib = 1024;

// The most freed heap, as a share of the peak, that the measuring run may hold.
constexpr double kMostFreeHeapPerPeak = 0.01;

// The fresh run's figures of a read: how the child ended, its memory, and the freed heap the run
// held before the read.
bench::Figures figuresOf(const ChildOutcome& outcome, std::size_t freeHeapBefore) {
  return {static_cast<double>(outcome.end), static_cast<double>(outcome.baseBytes),
          static_cast<double>(outcome.peakBytes), static_cast<double>(freeHeapBefore)};
}

// The read of `row`, run in a fresh run of the program; the row is skipped with the reason when
// that fails or its figure cannot be trusted.
ChildOutcome freshRead(benchmark::State& state, const std::string& row) {
  ChildOutcome outcome;
  try {
    const bench::Figures f = bench::measureInFreshProcess(row);
    if (f.size() != 4) throw std::runtime_error("the fresh run wrote " + std::to_string(f.size()) + " figures, not 4");
    outcome.end = static_cast<ChildOutcome::End>(static_cast<int>(f[0]));
    outcome.baseBytes = static_cast<std::size_t>(f[1]);
    outcome.peakBytes = static_cast<std::size_t>(f[2]);
    if (f[3] > kMostFreeHeapPerPeak * static_cast<double>(outcome.addedBytes()))
      throw std::runtime_error("the measuring run held " + std::to_string(static_cast<std::size_t>(f[3] / kib)) +
                               " KiB of freed heap, which the read may have reused unseen");
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
  return outcome;
}

void BM_HostileCount(benchmark::State& state, const std::string& row) {
  ChildOutcome outcome;
  for (auto _ : state) outcome = freshRead(state, row);
  if (state.error_occurred()) return;
  if (outcome.end != ChildOutcome::End::Threw) state.SkipWithError("the read did not end with an error");
  state.counters["peak_KiB"] = static_cast<double>(outcome.addedBytes()) / kib;
}

void BM_SmallestElements(benchmark::State& state, const std::string& row, const SmallestElements& input) {
  ChildOutcome outcome;
  for (auto _ : state) outcome = freshRead(state, row);
  if (state.error_occurred()) return;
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
      bench::addFreshMeasurement(name, [&reader, size] {
        const std::size_t freeHeap = bench::freeHeapBytes();
        return figuresOf(handlecodec::testing::readHostileCount(reader, size), freeHeap);
      });
      benchmark::RegisterBenchmark(name.c_str(), BM_HostileCount, name)->Apply(bench::figureRow);
    }
  }
  for (const SmallestElements& input : handlecodec::testing::smallestElementInputs) {
    const std::string name = std::string("memory/smallest_elements/") + input.name;
    bench::addFreshMeasurement(name, [&input] {
      const std::size_t freeHeap = bench::freeHeapBytes();
      return figuresOf(handlecodec::testing::readSmallestElements(input), freeHeap);
    });
    benchmark::RegisterBenchmark(name.c_str(), BM_SmallestElements, name, input)->Apply(bench::figureRow);
  }
  return true;
}();

} // namespace
