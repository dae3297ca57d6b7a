// Encoding and decoding a large generated syntax tree (declarations with expressions, patterns,
// types, names and literals; about 50 MB of encoding) through the astcodec records, beside the
// limits of each path and a peer over the same C++ values:
//  - walk: a bare walk of the tree, visiting every node and writing nothing (the encode limit);
//  - deep_copy: a copy of the tree, allocating every node (the decode limit);
//  - cereal_encode, cereal_decode: cereal's binary archive;
//  - memcpy: a copy of the encoded bytes.
// Every row counts the astcodec encoding's size as its bytes processed, so the rates compare
// times per tree. Each row runs a warm-up iteration, then five repetitions whose median is kept.
// Freeing a result is left out of the times. The rows that build a tree report their allocations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <ostream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include <cereal/archives/binary.hpp>
#include <cereal/types/optional.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/tuple.hpp>
#include <cereal/types/utility.hpp>
#include <cereal/types/variant.hpp>
#include <cereal/types/vector.hpp>

#include "astcodec/astcodec.h"
#include "astcodec/testing/record_list.h"
#include "bench/counting_allocator.h"
#include "bench/summary.h"
#include "bench/tree_walk.h"
#include "binaryfront/binaryfront.h"
#include "platform/syntax/testing/random_value.h"

// cereal's functions for the syntax-tree types, generically over the reflection interface.
namespace platform::syntax {

template <class Archive, Product T> void serialize(Archive& ar, T& value) {
  std::apply([&ar](auto&... fields) { (ar(fields), ...); }, value.fields());
}
template <class Archive, Sum T> void serialize(Archive& ar, T& value) { ar(value.value); }
template <class Archive, class T> void serialize(Archive& ar, Box<T>& value) { ar(*value); }
template <class Archive> void save(Archive& ar, const Bytes& value) {
  ar(cereal::make_size_tag(static_cast<cereal::size_type>(value.size())));
  ar(cereal::binary_data(value.span().data(), value.size()));
}
template <class Archive> void load(Archive& ar, Bytes& value) {
  cereal::size_type size = 0;
  ar(cereal::make_size_tag(size));
  value = Bytes(platform::bytes::ByteString::create(
      size, [&](platform::bytes::Byte* out) { ar(cereal::binary_data(out, size)); }));
}

} // namespace platform::syntax

namespace platform::base {
template <class Archive, class T> void save(Archive& ar, const NonEmpty<T>& value) { ar(value.items()); }
template <class Archive, class T> void load(Archive& ar, NonEmpty<T>& value) {
  std::vector<T> items;
  ar(items);
  value = NonEmpty<T>::fromVector(std::move(items));
}
template <class Archive> void save(Archive& ar, const SharedString& value) { ar(value.str()); }
template <class Archive> void load(Archive& ar, SharedString& value) {
  std::string text;
  ar(text);
  value = SharedString(text);
}
} // namespace platform::base

namespace platform::bignum {
template <class Archive> void save(Archive& ar, const Integer& value) { ar(value.sign(), value.magnitudeBytesLE()); }
template <class Archive> void load(Archive& ar, Integer& value) {
  int sign = 0;
  std::vector<std::uint8_t> magnitude;
  ar(sign, magnitude);
  value = Integer::fromMagnitudeBytesLE(sign < 0, magnitude);
}
template <class Archive> void save(Archive& ar, const Rational& value) { ar(value.numerator(), value.denominator()); }
template <class Archive> void load(Archive& ar, Rational& value) {
  Integer n, d;
  ar(n, d);
  value = Rational(std::move(n), std::move(d));
}
} // namespace platform::bignum

namespace {

using platform::syntax::Dec;
// A module: a list of declarations.
inline constexpr auto binaryDecs = platform::stream::binaryOf<std::vector<Dec>>();

constexpr std::size_t kTargetBytes = 50u << 20;
constexpr int kDecDepth = 10; // depth bound of each generated declaration (about 1 KB encoded on average)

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

void setBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus().encoded.size()));
}

// A stream buffer that appends to a vector, and one that reads a byte range in place.
struct VectorOut : std::streambuf {
  std::vector<char> bytes;
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    bytes.insert(bytes.end(), s, s + n);
    return n;
  }
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) bytes.push_back(static_cast<char>(c));
    return c;
  }
};
struct RangeIn : std::streambuf {
  RangeIn(const char* data, std::size_t size) {
    char* p = const_cast<char*>(data);
    setg(p, p, p + size);
  }
};

std::vector<char> cerealBytes() {
  VectorOut buffer;
  std::ostream out(&buffer);
  {
    cereal::BinaryOutputArchive archive(out);
    archive(corpus().decs);
  }
  return std::move(buffer.bytes);
}

// The settings of every row over the tree: milliseconds, a warm-up iteration (the first run pays
// for growing the heap), medians of five repetitions.
void treeRow(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.001)->Repetitions(5)->ReportAggregatesOnly(true);
}

// Runs `make()` once per iteration and frees its result outside the timed region.
template <class Make> void timeTreeBuilding(benchmark::State& state, Make&& make) {
  const bench::AllocationCount before = bench::allocationsSoFar();
  for (auto _ : state) {
    auto result = make();
    benchmark::DoNotOptimize(result);
    state.PauseTiming();
    result = {};
    state.ResumeTiming();
  }
  bench::reportAllocations(state, before, corpus().encoded.size());
  setBytes(state);
}

void BM_Encode(benchmark::State& state) {
  const auto& decs = corpus().decs;
  for (auto _ : state) {
    auto out = binaryfront::encode(binaryDecs, decs);
    benchmark::DoNotOptimize(out);
  }
  setBytes(state);
}
BENCHMARK(BM_Encode)->Name("astcodec/encode")->Apply(treeRow);

void BM_Walk(benchmark::State& state) {
  const auto& decs = corpus().decs;
  for (auto _ : state) {
    bench::TreeWalk walk;
    walk.visit(decs);
    benchmark::DoNotOptimize(walk.leaves());
    state.counters["nodes"] = static_cast<double>(walk.nodes());
  }
  setBytes(state);
}
BENCHMARK(BM_Walk)->Name("astcodec/walk")->Apply(treeRow);

void BM_CerealEncode(benchmark::State& state) {
  const auto& decs = corpus().decs;
  for (auto _ : state) {
    VectorOut buffer;
    std::ostream out(&buffer);
    cereal::BinaryOutputArchive archive(out);
    archive(decs);
    benchmark::DoNotOptimize(buffer.bytes.data());
  }
  setBytes(state);
}
BENCHMARK(BM_CerealEncode)->Name("astcodec/cereal_encode")->Apply(treeRow);

void BM_Decode(benchmark::State& state) {
  const auto input = platform::bytes::LazyByteString::fromStrict(corpus().encoded);
  timeTreeBuilding(state, [&] { return binaryfront::decode(binaryDecs, input); });
}
BENCHMARK(BM_Decode)->Name("astcodec/decode")->Apply(treeRow);

void BM_DeepCopy(benchmark::State& state) {
  const auto& decs = corpus().decs;
  timeTreeBuilding(state, [&] { return std::vector<Dec>(decs); });
}
BENCHMARK(BM_DeepCopy)->Name("astcodec/deep_copy")->Apply(treeRow);

void BM_CerealDecode(benchmark::State& state) {
  const std::vector<char> bytes = cerealBytes();
  timeTreeBuilding(state, [&] {
    RangeIn buffer(bytes.data(), bytes.size());
    std::istream in(&buffer);
    cereal::BinaryInputArchive archive(in);
    std::vector<Dec> decs;
    archive(decs);
    return decs;
  });
}
BENCHMARK(BM_CerealDecode)->Name("astcodec/cereal_decode")->Apply(treeRow);

void BM_Memcpy(benchmark::State& state) {
  const auto& encoded = corpus().encoded;
  std::vector<platform::bytes::Byte> out(encoded.size());
  for (auto _ : state) {
    std::memcpy(out.data(), encoded.data(), encoded.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  setBytes(state);
}
BENCHMARK(BM_Memcpy)->Name("astcodec/memcpy")->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool ratiosRegistered =
    bench::addRatio("astcodec encode / bare walk of the tree", "astcodec/encode", "astcodec/walk", "<= 1.15") &&
    bench::addRatio("astcodec decode / deep copy of the tree", "astcodec/decode", "astcodec/deep_copy", "< 1.00") &&
    bench::addRatio("cereal encode / astcodec encode", "astcodec/cereal_encode", "astcodec/encode", ">= 2.00") &&
    bench::addRatio("cereal decode / astcodec decode", "astcodec/cereal_decode", "astcodec/decode", ">= 2.00");

// sizeof of every syntax-tree type (one per codec record) and of the leaf types, largest first.
void printTypeSizes(std::ostream& out) {
  std::vector<std::pair<std::size_t, std::string>> sizes;
  auto add = [&sizes](std::string name, std::size_t size) {
    if (name.rfind("binary", 0) == 0) name.erase(0, 6);
    sizes.emplace_back(size, std::move(name));
  };
#define BINKIT_BENCH_ADD_SIZE(record) add(#record, sizeof(std::remove_cvref_t<decltype(astcodec::record)>::value_type));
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
