// Writing 1 Mi values through a fixed-size primitive into a builder run by toLazyByteString,
// beside a plain loop storing the same values into a preallocated array and a memcpy of the bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "bench/summary.h"
#include "fixedprims/fixedprims.h"
#include "platform/base/byte_order.h"
#include "platform/bytes/bytes.h"

namespace {

constexpr std::size_t kValues = 1 << 20;

// Built on the first call for each T and then shared, so the rows of one type work on identical
// input and none of them times the generation.
template <class T> const std::vector<T>& values() {
  static const std::vector<T> v = [] {
    std::vector<T> out(kValues);
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    // The generator's state keeps all 64 bits and only the stored element is narrowed. For
    // one-byte values the low eight bits remain, so the sequence repeats every 256 elements.
    for (auto& e : out) e = static_cast<T>(x = x * 6364136223846793005ull + 1442695040888963407ull);
    return out;
  }();
  return v;
}

template <auto& Prim> void BM_PrimitiveBuilder(benchmark::State& state) {
  using T = typename std::remove_cvref_t<decltype(Prim)>::value_type;
  // The builder is made once, outside the timed loop; an iteration covers running it and
  // destroying its output.
  const platform::bytes::Builder builder = platform::bytes::primMapVector(Prim, values<T>());
  for (auto _ : state) {
    auto out = platform::bytes::toLazyByteString(builder);
    benchmark::DoNotOptimize(out);
  }
  // Four-byte values, for example, give 4 MiB per iteration.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kValues * sizeof(T)));
}

// The same big-endian stores into one preallocated array.
template <class T> void BM_PlainLoop(benchmark::State& state) {
  const auto& v = values<T>();
  // Allocating and zeroing the array here keeps that cost, and the first touch of its pages, out
  // of the timing.
  std::vector<std::uint8_t> out(kValues * sizeof(T));
  for (auto _ : state) {
    std::uint8_t* p = out.data();
    for (T x : v) {
      // On a little-endian machine 0x0102 would be stored as 02 01; swapped to 0x0201 it is stored
      // as 01 02, the big-endian order.
      auto bits = platform::base::byteSwap(static_cast<fixedprims::detail::Bits<T>>(x));
      std::memcpy(p, &bits, sizeof bits);
      p += sizeof bits;
    }
    benchmark::DoNotOptimize(out.data());
    // Together with the escaped pointer above, this makes the compiler assume the array is read,
    // so it cannot drop the stores.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kValues * sizeof(T)));
}

template <class T> void BM_Memcpy(benchmark::State& state) {
  const auto& v = values<T>();
  std::vector<std::uint8_t> out(kValues * sizeof(T));
  for (auto _ : state) {
    // The bytes keep the machine's own order, so this row shows the cost of moving them without
    // any swap.
    std::memcpy(out.data(), v.data(), out.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kValues * sizeof(T)));
}

BENCHMARK(BM_PrimitiveBuilder<fixedprims::word8>)->Name("fixedprims/builder/word8");
BENCHMARK(BM_PlainLoop<std::uint8_t>)->Name("fixedprims/plain_loop/1_byte");
BENCHMARK(BM_Memcpy<std::uint8_t>)->Name("fixedprims/memcpy/1_byte");
BENCHMARK(BM_PrimitiveBuilder<fixedprims::word16BE>)->Name("fixedprims/builder/word16BE");
BENCHMARK(BM_PlainLoop<std::uint16_t>)->Name("fixedprims/plain_loop/2_bytes");
BENCHMARK(BM_Memcpy<std::uint16_t>)->Name("fixedprims/memcpy/2_bytes");
BENCHMARK(BM_PrimitiveBuilder<fixedprims::word32BE>)->Name("fixedprims/builder/word32BE");
BENCHMARK(BM_PlainLoop<std::uint32_t>)->Name("fixedprims/plain_loop/4_bytes");
BENCHMARK(BM_Memcpy<std::uint32_t>)->Name("fixedprims/memcpy/4_bytes");
BENCHMARK(BM_PrimitiveBuilder<fixedprims::word64BE>)->Name("fixedprims/builder/word64BE");
BENCHMARK(BM_PlainLoop<std::uint64_t>)->Name("fixedprims/plain_loop/8_bytes");
BENCHMARK(BM_Memcpy<std::uint64_t>)->Name("fixedprims/memcpy/8_bytes");
// This row has no plain loop or memcpy of its own and takes no part in the ratios below.
BENCHMARK(BM_PrimitiveBuilder<fixedprims::doubleLE>)->Name("fixedprims/builder/doubleLE");

// The builder's speed relative to the plain loop: the loop's time over the builder's.
bool addBuilderRatio(const char* primitive, const char* width) {
  // Both row names are put together from the arguments, so they must match the Name() strings
  // above exactly. A loop of 70 ms against a builder of 100 ms gives 0.70, the lowest ratio that
  // meets the bound.
  return bench::addRatio(std::string("fixedprims plain loop / builder, ") + primitive,
                         std::string("fixedprims/plain_loop/") + width, std::string("fixedprims/builder/") + primitive,
                         ">= 0.70");
}
// The initialiser exists for its calls, which run before main; a false result would stop the
// registrations after it.
[[maybe_unused]] const bool ratiosRegistered =
    addBuilderRatio("word8", "1_byte") && addBuilderRatio("word16BE", "2_bytes") &&
    addBuilderRatio("word32BE", "4_bytes") && addBuilderRatio("word64BE", "8_bytes");

} // namespace
