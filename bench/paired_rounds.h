#pragma once
// Operations timed against each other in rounds, inside one process: every round runs each
// operation once, each timed on its own, in the order they were added and in the reverse order
// on every other round, and the first round is dropped (it pays for growing the heap). A ratio
// between two operations is the median of its per-round ratios, so that both sides of it share
// the machine's state of that round; operations compared with each other are best added next to
// each other, so that they also run next to each other, each first as often as second. The
// quartiles show how far the rounds spread.
//
// An operation returns what it built; that is destroyed after its clock stopped, and the heap is
// then made to finish its bookkeeping of the freed blocks (glibc merges freed small blocks lazily,
// at the next large request), so that freeing a result is timed in no operation.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench/counting_allocator.h"

namespace bench {

// A median with its lower and upper quartiles.
struct Spread {
  double median = 0;
  double lower = 0;
  double upper = 0;
};
Spread spreadOf(std::vector<double> values);

class PairedRounds {
public:
  // Adds an operation: `make()` runs once per round; its result is kept alive until timed.
  template <class Make> void add(std::string name, Make make) {
    ops_.push_back({std::move(name), [make]() mutable {
                      const auto start = std::chrono::steady_clock::now();
                      auto result = make();
                      const auto stop = std::chrono::steady_clock::now();
                      benchmark::DoNotOptimize(result);
                      return std::chrono::duration<double>(stop - start).count();
                    }});
  }

  // Runs `rounds` rounds (the first of them dropped), then one more run of each operation that
  // counts its allocations.
  void run(int rounds);

  std::size_t keptRounds() const noexcept { return times_.empty() ? 0 : times_.front().size(); }
  // Seconds per run of the operation.
  Spread time(const std::string& name) const;
  // The spread of the per-round ratios time(numerator) / time(denominator).
  Spread ratio(const std::string& numerator, const std::string& denominator) const;
  // Those ratios, one per kept round in the order run; the rounds that ran the operations in reverse
  // order are the even ones (the first kept round is the second run).
  std::vector<double> roundRatios(const std::string& numerator, const std::string& denominator) const;
  // What one run of the operation allocated.
  AllocationCount allocations(const std::string& name) const;

private:
  struct Op {
    std::string name;
    std::function<double()> timedRun; // seconds, the result already destroyed
  };
  std::size_t indexOf(const std::string& name) const;

  std::vector<Op> ops_;
  std::vector<std::vector<double>> times_; // per operation, per kept round
  std::vector<AllocationCount> allocations_;
};

// A row that reports an operation of paired rounds: its median time (as manual time, one
// iteration), its quartiles as counters and `bytes` written per run. Apply `pairedRow` to it.
void reportPairedRow(benchmark::State& state, const PairedRounds& rounds, const std::string& name, std::int64_t bytes);
void pairedRow(benchmark::internal::Benchmark* b);

} // namespace bench
