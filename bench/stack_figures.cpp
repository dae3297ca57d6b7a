// The stack that values at the nesting limit take along the heaviest recursive paths of each
// family (astcodec/tests/stack_paths.h), one row per path: counters decode, encode, copy, compare
// and print, in KiB. The stack tests bound the same figures.
#include <benchmark/benchmark.h>

#include <string>

#include "astcodec/tests/stack_paths.h"
#include "bench/figure_rows.h"

namespace {

using astcodec::testing::Figures;
using astcodec::testing::Path;

void BM_StackAtTheLimit(benchmark::State& state, const Path& path) {
  Figures f{};
  for (auto _ : state) f = path.measure();
  constexpr double kib = 1024;
  state.counters["decode_KiB"] = static_cast<double>(f.decode) / kib;
  state.counters["encode_KiB"] = static_cast<double>(f.encode) / kib;
  state.counters["copy_KiB"] = static_cast<double>(f.copy) / kib;
  state.counters["compare_KiB"] = static_cast<double>(f.compare) / kib;
  state.counters["print_KiB"] = static_cast<double>(f.print) / kib;
}

const bool registered = [] {
  static const auto paths = astcodec::testing::paths();
  for (const Path& path : paths) {
    const std::string name = std::string("stack/") + path.family + "/" + path.name;
    benchmark::RegisterBenchmark(name.c_str(), BM_StackAtTheLimit, path)->Apply(bench::figureRow);
  }
  return true;
}();

} // namespace
