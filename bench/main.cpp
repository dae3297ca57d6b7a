// The benchmark program's entry point. Before any benchmark runs it sets one malloc policy for all
// of them and routes GMP's allocations through the counting allocator; after the runs it prints
// the ratios and sections the benchmark files registered (summary.h). Google Benchmark's own
// flags keep their meaning (--benchmark_filter, --benchmark_format, --benchmark_out, ...). Run
// with the hidden argument of fresh_process.h, it runs the one measurement that argument names.
//
// The malloc policy: freed memory stays in the heap (no trimming) and blocks up to 32 MiB come
// from the heap rather than from fresh mappings. Otherwise each iteration that frees a large
// result gives its pages back to the kernel and the next one faults them in again, zero-filled:
// a cost of the allocator, not of the code measured, that references working in one preallocated
// buffer never pay, and one that depends on the order in which benchmarks run. Setting the
// environment variable BINKIT_BENCH_MALLOC=default keeps glibc's defaults instead, to measure
// what a program that keeps them sees.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <malloc.h>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bench/counting_allocator.h"
#include "bench/fresh_process.h"
#include "bench/summary.h"

namespace {

void setMallocPolicy() {
  const char* choice = std::getenv("BINKIT_BENCH_MALLOC");
  if (choice != nullptr && std::strcmp(choice, "default") == 0) return;
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
}

// The output --benchmark_format asks for (the console by default), also keeping each row's time
// per iteration in seconds: the median when the row was repeated, else its one run.
class RecordingReporter final : public benchmark::BenchmarkReporter {
public:
  RecordingReporter() : display_(benchmark::CreateDefaultDisplayReporter()) {}

  bool ReportContext(const Context& context) override { return display_->ReportContext(context); }
  void Finalize() override { display_->Finalize(); }
  void ReportRuns(const std::vector<Run>& runs) override {
    display_->ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!median && run.run_type != Run::RT_Iteration) continue;
      const std::string& name = run.run_name.function_name;
      if (!median && medians_.count(name) != 0) continue;
      if (median) medians_.insert(name);
      times_[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
  }
  const bench::RowTimes& times() const noexcept { return times_; }
  // Whether the output is the console's, which the summary may follow.
  bool console() const noexcept { return dynamic_cast<const benchmark::ConsoleReporter*>(display_.get()) != nullptr; }

private:
  std::unique_ptr<benchmark::BenchmarkReporter> display_;
  bench::RowTimes times_;
  std::set<std::string> medians_;
};

} // namespace

int main(int argc, char** argv) {
  setMallocPolicy();
  bench::countGmpAllocations();
  if (const std::optional<int> exitCode = bench::runFreshMeasurement(argc, argv)) return *exitCode;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // After JSON or CSV on the standard output the summary goes to the standard error.
  bench::printSummary(reporter.console() ? std::cout : std::cerr, reporter.times());
  benchmark::Shutdown();
  return 0;
}
