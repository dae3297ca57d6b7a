#pragma once
// The benchmark program replaces the global operator new and delete, and GMP's memory functions,
// with ones that count on each thread how many allocations were made and how many bytes they
// asked for. Benchmarks read the counts before and after their runs.

#include <cstdint>

namespace benchmark {
class State;
}

namespace bench {

struct AllocationCount {
  std::uint64_t allocations = 0;
  std::uint64_t bytes = 0;
};

// The counts of the calling thread so far.
AllocationCount allocationsSoFar() noexcept;

// Routes GMP's allocations through the counting functions; call before any GMP value exists.
void countGmpAllocations();

// Sets the counters allocs_per_iter, alloc_bytes_per_iter and, when `inputBytes` is not zero,
// alloc_bytes_per_input_byte, from the counts since `before` over the state's iterations.
void reportAllocations(benchmark::State& state, const AllocationCount& before, std::uint64_t inputBytes);

} // namespace bench
