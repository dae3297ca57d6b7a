#pragma once
// The benchmark program replaces the global operator new and delete, and GMP's memory functions,
// with ones that can count, on each thread, how many allocations were made and how many bytes
// they asked for. Counting is off unless a CountingScope is alive on the thread, so that timed
// runs pay nothing for it; benchmarks count in a separate pass of their own.

#include <cstdint>

namespace bench {

struct AllocationCount {
  std::uint64_t allocations = 0;
  std::uint64_t bytes = 0;
};

// Counts the calling thread's allocations while alive; count() gives those made so far.
class CountingScope {
public:
  CountingScope() noexcept;
  ~CountingScope();
  CountingScope(const CountingScope&) = delete;
  CountingScope& operator=(const CountingScope&) = delete;

  AllocationCount count() const noexcept;

private:
  AllocationCount start_;
  bool outer_;
};

// Routes GMP's allocations through the counting functions; call before any GMP value exists.
void countGmpAllocations();

} // namespace bench
