/*
 * Times the added operations in alternating order and turns the kept samples into medians and
 * quartiles. run must come before any query by name, since it fills the times and allocation
 * counts, which share the index order of ops_. Benchmark rows then only report these stored
 * figures.
 */
#include "bench/paired_rounds.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace bench {

namespace {

// A request this large makes glibc merge the small blocks freed since the last one.
void settleHeap() {
  void* p = std::malloc(1 << 20);
  // Keeps the compiler from removing the otherwise unused malloc and free pair.
  benchmark::DoNotOptimize(p);
  std::free(p);
}

double quantile(const std::vector<double>& sorted, double q) {
  // Interpolates between neighbours and needs a non-empty, sorted input: for 1, 2, 3, 4 and q =
  // 0.25, at is 0.75, giving 1.75.
  const double at = q * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(at);
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

} // namespace

Spread spreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  return {quantile(values, 0.5), quantile(values, 0.25), quantile(values, 0.75)};
}

void PairedRounds::run(int rounds) {
  const std::size_t n = ops_.size();
  times_.assign(n, {});
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t k = 0; k < n; ++k) {
      // With three operations, even rounds run 0, 1, 2 and odd rounds 2, 1, 0.
      const std::size_t i = round % 2 == 0 ? k : n - 1 - k;
      const double seconds = ops_[i].timedRun();
      settleHeap();
      if (round != 0) times_[i].push_back(seconds);
    }
  }
  allocations_.clear();
  for (Op& op : ops_) {
    // Counting gets its own run, so it adds nothing to the kept times; settleHeap stays outside
    // the scope to keep its request out of the count.
    AllocationCount made;
    {
      CountingScope counting;
      op.timedRun();
      made = counting.count();
    }
    settleHeap();
    allocations_.push_back(made);
  }
}

std::size_t PairedRounds::indexOf(const std::string& name) const {
  for (std::size_t i = 0; i < ops_.size(); ++i)
    if (ops_[i].name == name) return i;
  throw std::invalid_argument("no paired operation " + name);
}

Spread PairedRounds::time(const std::string& name) const { return spreadOf(times_.at(indexOf(name))); }

std::vector<double> PairedRounds::roundRatios(const std::string& numerator, const std::string& denominator) const {
  const std::vector<double>& top = times_.at(indexOf(numerator));
  const std::vector<double>& bottom = times_.at(indexOf(denominator));
  std::vector<double> ratios;
  // Dividing round by round matters: times 1, 2, 9 over 1, 4, 3 give ratios 1, 0.5, 3 with median
  // 1, while the medians alone would give 2/3.
  for (std::size_t r = 0; r < top.size(); ++r) ratios.push_back(top[r] / bottom[r]);
  return ratios;
}

Spread PairedRounds::ratio(const std::string& numerator, const std::string& denominator) const {
  return spreadOf(roundRatios(numerator, denominator));
}

AllocationCount PairedRounds::allocations(const std::string& name) const { return allocations_.at(indexOf(name)); }

void reportPairedRow(benchmark::State& state, const PairedRounds& rounds, const std::string& name, std::int64_t bytes) {
  const Spread time = rounds.time(name);
  for (auto _ : state) state.SetIterationTime(time.median);
  state.counters["q1_us"] = time.lower * 1e6;
  state.counters["q3_us"] = time.upper * 1e6;
  state.SetBytesProcessed(state.iterations() * bytes);
}

void pairedRow(benchmark::internal::Benchmark* b) {
  // One iteration is enough, as the row replays a median measured earlier.
  b->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1)->Repetitions(1);
}

} // namespace bench
