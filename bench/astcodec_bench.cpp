// Encoding and decoding a large generated syntax tree (declarations with expressions, patterns,
// types, names and literals; about 50 MB of encoding) through the astcodec records, beside the
// limits of each path and a peer over the same C++ values:
//  - walk: a bare walk of the tree, visiting every node and writing nothing (the encode limit);
//  - deep_copy: a copy of the tree, allocating every node (the decode limit);
//  - cereal_encode, cereal_decode: cereal's binary archive (tree_cereal.h);
//  - memcpy: a copy of the encoded bytes.
// encode and cereal_encode write into the same reused output buffer (output_buffer.h);
// encode_chunks is the library's own entry point, into fresh chunks.
//
// The tree rows run together, interleaved in rounds (paired_rounds.h): each row reports the
// median time of its operation over the rounds kept, with the quartiles as counters, and the
// ratios printed at the end are medians of per-round ratios. Results are freed outside the timed
// region. Allocations come from a separate counting pass (counters allocs and alloc_bytes).
// BINKIT_BENCH_ROUNDS sets the number of rounds (the first one is dropped); with
// BINKIT_BENCH_PER_ROUND set, the ratio of every round is printed too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "astcodec/astcodec.h"
#include "astcodec/testing/record_list.h"
#include "bench/output_buffer.h"
#include "bench/paired_rounds.h"
#include "bench/summary.h"
#include "bench/tree_cereal_peer.h"
#include "bench/tree_walk.h"
#include "binaryfront/binaryfront.h"
#include "platform/syntax/testing/random_value.h"

namespace {

using platform::syntax::Dec;
// A module: a list of declarations.
inline constexpr auto binaryDecs = platform::stream::binaryOf<std::vector<Dec>>();

constexpr std::size_t kTargetBytes = 50u << 20;
constexpr int kDecDepth = 10;      // depth bound of each generated declaration (about 1 KB encoded on average)
constexpr int kDefaultRounds = 31; // 30 kept, half of them in each order

struct Corpus {
  std::vector<Dec> decs;
  platform::bytes::ByteString encoded; // astcodec's encoding, in one piece
};

const Corpus& corpus() {
  static const Corpus c = [] {
    Corpus out;
    platform::syntax::testing::RandomValueGenerator values(2024, kDecDepth,
                                                           platform::syntax::testing::RandomOptions::typical());
    std::size_t size = 8;
    while (size < kTargetBytes) {
      Dec d = values.next<Dec>();
      size += binaryfront::encode(astcodec::binaryDec, d).size();
      out.decs.push_back(std::move(d));
    }
    out.encoded = binaryfront::encode(binaryDecs, out.decs).toStrict();
    return out;
  }();
  return c;
}

std::size_t encodeInto(bench::OutputBuffer& out, const std::vector<Dec>& decs) {
  platform::bytes::BufferWriter w = out.writer();
  const platform::bytes::Byte* start = w.position();
  platform::stream::writeThrough(binaryDecs, w, decs);
  return static_cast<std::size_t>(w.position() - start);
}

int roundsToRun() {
  const char* text = std::getenv("BINKIT_BENCH_ROUNDS");
  const int rounds = text == nullptr ? kDefaultRounds : std::atoi(text);
  return std::max(rounds, 2);
}

struct Ratio {
  const char* label;
  const char* numerator;
  const char* denominator;
  const char* target;
};
constexpr Ratio kRatios[] = {
    {"astcodec encode / bare walk of the tree", "encode", "walk", "<= 1.15"},
    {"astcodec encode into chunks / bare walk of the tree", "encode_chunks", "walk", ""},
    {"astcodec decode / deep copy of the tree", "decode", "deep_copy", "<= 0.90"},
    {"cereal encode / astcodec encode", "cereal_encode", "encode", ">= 1.50"},
    {"cereal decode / astcodec decode", "cereal_decode", "decode", ">= 1.50"},
};

// The tree's operations, measured in paired rounds once, when the first tree row runs.
class TreeSession {
public:
  TreeSession() : output_(corpus().encoded.size() + corpus().encoded.size() / 2) {
    const Corpus& c = corpus();
    bench::TreeWalk census;
    census.visitAll(c.decs);
    nodes_ = census.nodes();
    longNames_ = census.longNames();
    // The peers' inputs, and a check that the reused buffer holds the library's bytes.
    if (encodeInto(output_, c.decs) != c.encoded.size() ||
        std::memcmp(c.encoded.data(), output_.writer().position(), c.encoded.size()) != 0)
      throw std::logic_error("the encoding into the output buffer differs from the library's");
    const std::size_t cerealSize = bench::cerealEncodeInto(output_, c.decs);
    cerealBytes_.assign(output_.streamed().data(), output_.streamed().data() + cerealSize);
    input_ = platform::bytes::LazyByteString::fromStrict(c.encoded);

    // Each ratio's two operations next to each other (kRatios).
    rounds_.add("encode_chunks", [] { return binaryfront::encode(binaryDecs, corpus().decs); });
    rounds_.add("walk", [] {
      bench::TreeWalk walk;
      walk.visitAll(corpus().decs);
      return walk.leaves();
    });
    rounds_.add("encode", [this] { return encodeInto(output_, corpus().decs); });
    rounds_.add("cereal_encode", [this] { return bench::cerealEncodeInto(output_, corpus().decs); });
    rounds_.add("deep_copy", [] { return std::vector<Dec>(corpus().decs); });
    rounds_.add("decode", [this] { return binaryfront::decode(binaryDecs, input_); });
    rounds_.add("cereal_decode", [this] { return bench::cerealDecode(cerealBytes_.data(), cerealBytes_.size()); });
    rounds_.run(roundsToRun());
    for (const Ratio& r : kRatios)
      bench::addPairedRatio(r.label, rounds_.ratio(r.numerator, r.denominator), rounds_.keptRounds(), r.target);
    bench::addSection("Allocations per run of the tree operations (a counting pass of its own)",
                      [this](std::ostream& out) { printAllocations(out); });
    if (std::getenv("BINKIT_BENCH_PER_ROUND") != nullptr)
      bench::addSection("Per-round ratios, in the order run (r: a round in reverse order)",
                        [this](std::ostream& out) { printRoundRatios(out); });
  }

  const bench::PairedRounds& rounds() const noexcept { return rounds_; }
  std::size_t nodes() const noexcept { return nodes_; }

private:
  void printAllocations(std::ostream& out) const {
    for (const char* op : {"decode", "deep_copy", "cereal_decode", "encode_chunks", "encode", "cereal_encode"}) {
      const bench::AllocationCount a = rounds_.allocations(op);
      out << "  " << std::left << std::setw(16) << op << std::right << std::setw(10) << a.allocations << " allocations "
          << std::setw(12) << a.bytes << " bytes\n";
    }
    const auto decode = static_cast<long long>(rounds_.allocations("decode").allocations);
    const auto copy = static_cast<long long>(rounds_.allocations("deep_copy").allocations);
    out << "  names longer than " << platform::base::SharedString::inlineCapacity << " bytes: " << longNames_
        << "; decode - deep copy: " << decode - copy << "   target <= " << longNames_ << "\n";
  }

  // Each round's ratio, to see whether the rounds drift or split by the order they ran in.
  void printRoundRatios(std::ostream& out) const {
    for (const Ratio& r : kRatios) {
      out << "  " << r.numerator << " / " << r.denominator << ":" << std::fixed << std::setprecision(3);
      const std::vector<double> ratios = rounds_.roundRatios(r.numerator, r.denominator);
      for (std::size_t i = 0; i < ratios.size(); ++i) out << (i % 2 == 0 ? " r" : " ") << ratios[i];
      out << std::defaultfloat << "\n";
    }
  }

  bench::OutputBuffer output_;
  std::vector<char> cerealBytes_;
  platform::bytes::LazyByteString input_;
  std::size_t nodes_ = 0;
  std::size_t longNames_ = 0;
  bench::PairedRounds rounds_;
};

const TreeSession& treeSession() {
  static const TreeSession session;
  return session;
}

// One tree row: the median time of its operation in the paired rounds.
void BM_Tree(benchmark::State& state, const char* op) {
  const TreeSession& session = treeSession();
  const bench::Spread time = session.rounds().time(op);
  for (auto _ : state) state.SetIterationTime(time.median);
  state.counters["q1_ms"] = time.lower * 1e3;
  state.counters["q3_ms"] = time.upper * 1e3;
  state.counters["rounds"] = static_cast<double>(session.rounds().keptRounds());
  const bench::AllocationCount allocations = session.rounds().allocations(op);
  state.counters["allocs"] = static_cast<double>(allocations.allocations);
  state.counters["alloc_bytes"] = static_cast<double>(allocations.bytes);
  if (std::strcmp(op, "walk") == 0) state.counters["nodes"] = static_cast<double>(session.nodes());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus().encoded.size()));
}

void treeRow(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(1);
}
BENCHMARK_CAPTURE(BM_Tree, encode, "encode")->Name("astcodec/encode")->Apply(treeRow);
BENCHMARK_CAPTURE(BM_Tree, encode_chunks, "encode_chunks")->Name("astcodec/encode_chunks")->Apply(treeRow);
BENCHMARK_CAPTURE(BM_Tree, walk, "walk")->Name("astcodec/walk")->Apply(treeRow);
BENCHMARK_CAPTURE(BM_Tree, cereal_encode, "cereal_encode")->Name("astcodec/cereal_encode")->Apply(treeRow);
BENCHMARK_CAPTURE(BM_Tree, decode, "decode")->Name("astcodec/decode")->Apply(treeRow);
BENCHMARK_CAPTURE(BM_Tree, deep_copy, "deep_copy")->Name("astcodec/deep_copy")->Apply(treeRow);
BENCHMARK_CAPTURE(BM_Tree, cereal_decode, "cereal_decode")->Name("astcodec/cereal_decode")->Apply(treeRow);

void BM_Memcpy(benchmark::State& state) {
  const auto& encoded = corpus().encoded;
  std::vector<platform::bytes::Byte> out(encoded.size());
  for (auto _ : state) {
    std::memcpy(out.data(), encoded.data(), encoded.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * encoded.size()));
}
BENCHMARK(BM_Memcpy)->Name("astcodec/memcpy")->Unit(benchmark::kMillisecond);

// sizeof of every syntax-tree type (one per codec record) and of the leaf types, largest first.
void printTypeSizes(std::ostream& out) {
  std::vector<std::pair<std::size_t, std::string>> sizes;
  auto add = [&sizes](std::string name, std::size_t size) { sizes.emplace_back(size, std::move(name)); };
#define BINKIT_BENCH_ADD_SIZE(T) add(#T, sizeof(platform::syntax::T));
  ASTCODEC_FOR_EACH_RECORD(BINKIT_BENCH_ADD_SIZE)
#undef BINKIT_BENCH_ADD_SIZE
  add("String", sizeof(platform::syntax::String));
  add("Integer", sizeof(platform::syntax::Integer));
  add("Rational", sizeof(platform::syntax::Rational));
  std::stable_sort(sizes.begin(), sizes.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  constexpr int perLine = 4;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    out << "  " << std::left << std::setw(26) << sizes[i].second << std::right << std::setw(5) << sizes[i].first;
    if (i % perLine == perLine - 1 || i + 1 == sizes.size()) out << "\n";
  }
}
[[maybe_unused]] const bool sizesRegistered =
    bench::addSection("sizeof of the syntax-tree types, bytes", printTypeSizes);

} // namespace
