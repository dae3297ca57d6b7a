#pragma once
// Figures measured in a fresh run of the benchmark program. A process that has run other rows
// holds the heap they grew, and keeps its freed pages resident (main.cpp's malloc policy): a
// measure of resident memory there, or in a child forked from there, sees allocations reuse
// those pages and barely grow. Such a row runs the program again (fork and exec of itself) with
// a hidden argument naming its measurement; that run sets the same malloc policy, runs the
// measurement alone, writes its figures to its standard output and exits.
//
// Benchmark files register measurements at static initialisation, beside their rows:
// `bench::addFreshMeasurement(name, [] { return bench::Figures{...}; });`.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bench {

using Figures = std::vector<double>;

// Registers `measure` under `name`, for measureInFreshProcess(name).
void addFreshMeasurement(std::string name, std::function<Figures()> measure);

// The figures of the measurement `name`, run in a fresh run of this program. Throws
// std::runtime_error when that run fails or writes no figures.
Figures measureInFreshProcess(const std::string& name);

// For main: when the command line is the hidden argument, runs the measurement it names, writes
// its figures to the standard output and gives the exit code; otherwise nothing.
std::optional<int> runFreshMeasurement(int argc, char** argv);

// Freed heap bytes this process holds: what a measured allocation may reuse without growing the
// resident memory.
std::size_t freeHeapBytes();

} // namespace bench
