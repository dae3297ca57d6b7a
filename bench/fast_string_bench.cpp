// The intern table under 30,000 new strings: plain ones, beside as many of the same length that
// agree in the low 12 bits of std::hash<std::string_view>, which is the same in every process, so
// that anyone can compute such a set ahead of time and put it in a string table. Each row runs in
// a fresh run of the program (fresh_process.h), whose table holds nothing else: a table the
// earlier rows filled would spread the set over more slots. Its time is the first interning of
// the set; the counter lookup_ms is the median of five passes interning the same strings again,
// now known, and plain_after_ms the first interning of 30,000 new plain strings after the set.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/fresh_process.h"
#include "platform/compiler/fast_string.h"

namespace {

using platform::compiler::FastString;

constexpr std::size_t kStrings = 30'000;
constexpr std::size_t kCollidingBits = 12;

// `letter` then the number `i`.
std::string numbered(char letter, std::size_t i) {
  std::string s(1, letter);
  s += std::to_string(i);
  return s;
}

// `letter` then consecutive numbers of eight digits.
std::vector<std::string> plainStrings(char letter) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < kStrings; ++i) out.push_back(numbered(letter, 10'000'000 + i));
  return out;
}

// "c" then the first numbers of eight digits for which the string's standard hash ends in
// kCollidingBits zero bits.
std::vector<std::string> collidingStrings() {
  constexpr std::size_t mask = (std::size_t{1} << kCollidingBits) - 1;
  std::vector<std::string> out;
  char text[24] = {'c'};
  for (std::size_t i = 10'000'000; out.size() < kStrings; ++i) {
    const std::string_view s(text, static_cast<std::size_t>(std::to_chars(text + 1, std::end(text), i).ptr - text));
    if ((std::hash<std::string_view>{}(s)&mask) == 0) out.emplace_back(s);
  }
  return out;
}

// Milliseconds to intern every text once.
double internMs(const std::vector<std::string>& texts) {
  const auto start = std::chrono::steady_clock::now();
  for (const auto& text : texts) benchmark::DoNotOptimize(FastString(text).uniqueKey());
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// {first interning, median of five lookups, new plain strings after}, in milliseconds.
bench::Figures measure(const std::vector<std::string>& texts) {
  const double first = internMs(texts);
  std::vector<double> lookups;
  for (int i = 0; i < 5; ++i) lookups.push_back(internMs(texts));
  std::sort(lookups.begin(), lookups.end());
  const double after = internMs(plainStrings('q'));
  return {first, lookups[2], after};
}

void BM_InternFresh(benchmark::State& state, const std::string& name) {
  bench::Figures f;
  try {
    f = bench::measureInFreshProcess(name);
    if (f.size() != 3) throw std::runtime_error("the fresh run wrote " + std::to_string(f.size()) + " figures, not 3");
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  for (auto _ : state) state.SetIterationTime(f[0] / 1000);
  state.counters["lookup_ms"] = f[1];
  state.counters["plain_after_ms"] = f[2];
}

const bool registered = [] {
  const std::pair<const char*, std::vector<std::string> (*)()> kinds[] = {{"plain", [] { return plainStrings('p'); }},
                                                                          {"colliding_12_bits", collidingStrings}};
  for (const auto& [kind, make] : kinds) {
    const std::string name = std::string("platform_compiler/intern_30k_fresh/") + kind;
    bench::addFreshMeasurement(name, [make = make] { return measure(make()); });
    benchmark::RegisterBenchmark(name.c_str(), BM_InternFresh, name)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(1);
  }
  return true;
}();

} // namespace
