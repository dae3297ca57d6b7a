#pragma once
// What the benchmark program prints after the runs: ratios between rows of the same run (times,
// medians where repetitions ran), ratios measured in paired rounds (paired_rounds.h), and
// sections of facts such as type sizes. Benchmark files register row ratios and sections at
// static initialisation: `const bool registered = bench::addRatio(...);`; paired ratios are added
// once measured.

#include <functional>
#include <iosfwd>
#include <map>
#include <string>

#include "bench/paired_rounds.h"

namespace bench {

// Prints time(numerator) / time(denominator) under `label`, with `target` (free text, such as
// "<= 1.15") beside it. Rows that did not run leave the ratio out.
bool addRatio(std::string label, std::string numerator, std::string denominator, std::string target = {});

// Prints a ratio measured in `rounds` paired rounds: its median, with its quartiles.
void addPairedRatio(std::string label, Spread ratio, std::size_t rounds, std::string target = {});

// Prints `print`'s lines under `title`.
bool addSection(std::string title, std::function<void(std::ostream&)> print);

// Seconds per iteration of each row, by the row's name.
using RowTimes = std::map<std::string, double>;

void printSummary(std::ostream& out, const RowTimes& times);

} // namespace bench
