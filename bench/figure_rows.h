#pragma once
// Rows that report figures measured once (stack, peak memory) as counters: one iteration, one
// repetition, whatever the repetitions asked of the timed rows.
#include <benchmark/benchmark.h>

namespace bench {

inline void figureRow(benchmark::internal::Benchmark* row) {
  row->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
}

} // namespace bench
