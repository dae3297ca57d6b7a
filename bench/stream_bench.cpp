// The stream framework's list codecs and binaryfront's entry points over 1 Mi Ints and 100 k
// strings of 1 to 100 characters, each beside a reference over the same bytes: a hand-written
// byte-swap loop for decoding Ints, a hand-written loop and a memcpy of the output for encoding.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/summary.h"
#include "binaryfront/binaryfront.h"
#include "platform/stream/stream.h"

namespace {

using namespace platform::stream;
using platform::bytes::Byte;
using platform::bytes::ByteString;
using platform::bytes::LazyByteString;

constexpr std::size_t kInts = 1 << 20;
constexpr std::size_t kStrings = 100000;
using Ints = std::vector<std::int64_t>;
using Strings = std::vector<std::string>;

std::uint64_t nextRandom(std::uint64_t& x) { return x = x * 6364136223846793005ull + 1442695040888963407ull; }

template <class T> const T& sample();
template <> const Ints& sample<Ints>() {
  static const Ints v = [] {
    Ints out(kInts);
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    for (auto& e : out) e = static_cast<std::int64_t>(nextRandom(x));
    return out;
  }();
  return v;
}
template <> const Strings& sample<Strings>() {
  static const Strings v = [] {
    Strings out(kStrings);
    std::uint64_t x = 12345;
    for (auto& s : out) {
      s.resize(1 + nextRandom(x) % 100);
      for (char& c : s) c = static_cast<char>('a' + nextRandom(x) % 26);
    }
    return out;
  }();
  return v;
}
template <class T> const LazyByteString& encoded() {
  static const LazyByteString bytes = binaryfront::encode(binaryOf<T>(), sample<T>());
  return bytes;
}

void setBytes(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// The codec's list writer on a writer over lazy byte string chunks.
template <class T> void CodecEncode(benchmark::State& state) {
  for (auto _ : state) {
    auto out = platform::bytes::toLazyByteStringWith(platform::bytes::smallChunkSize, platform::bytes::defaultChunkSize,
                                                     [](BufferWriter& w) { Codec<T>::write(w, sample<T>()); });
    benchmark::DoNotOptimize(out.chunks().data());
  }
  setBytes(state, encoded<T>().size());
}

template <class T> void FrontEncode(benchmark::State& state) {
  for (auto _ : state) {
    auto out = binaryfront::encode(binaryOf<T>(), sample<T>());
    benchmark::DoNotOptimize(out.chunks().data());
  }
  setBytes(state, encoded<T>().size());
}

// The reader's list decoder over the encoder's chunks.
template <class T> void CodecDecode(benchmark::State& state) {
  for (auto _ : state) {
    Reader reader(encoded<T>());
    auto values = Codec<T>::read(reader);
    benchmark::DoNotOptimize(values.data());
  }
  setBytes(state, encoded<T>().size());
}

template <class T> void FrontDecode(benchmark::State& state) {
  for (auto _ : state) {
    auto values = binaryfront::decode(binaryOf<T>(), encoded<T>());
    benchmark::DoNotOptimize(values.data());
  }
  setBytes(state, encoded<T>().size());
}

// One memcpy of the whole output into a preallocated buffer.
template <class T> void OutputMemcpy(benchmark::State& state) {
  const ByteString bytes = encoded<T>().toStrict();
  std::vector<Byte> out(bytes.size());
  for (auto _ : state) {
    std::memcpy(out.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  setBytes(state, bytes.size());
}

std::uint64_t load64(const Byte*& p) {
  std::uint64_t n;
  std::memcpy(&n, p, 8);
  p += 8;
  return __builtin_bswap64(n);
}

// Hand loop: byte-swap each Int of the contiguous bytes into a vector.
void IntsDecodeHandLoop(benchmark::State& state) {
  const ByteString input = encoded<Ints>().toStrict();
  for (auto _ : state) {
    const Byte* p = input.data();
    Ints values(load64(p));
    for (auto& v : values) v = static_cast<std::int64_t>(load64(p));
    benchmark::DoNotOptimize(values.data());
  }
  setBytes(state, input.size());
}

// Hand loop: each count stored and each string memcpy'd into one preallocated buffer (ASCII
// strings, so the byte count is the character count).
void StringsEncodeHandLoop(benchmark::State& state) {
  std::vector<Byte> out(encoded<Strings>().size());
  for (auto _ : state) {
    Byte* p = out.data();
    auto store = [&p](std::uint64_t n) {
      n = __builtin_bswap64(n);
      std::memcpy(p, &n, 8);
      p += 8;
    };
    store(sample<Strings>().size());
    for (const std::string& s : sample<Strings>()) {
      store(s.size());
      std::memcpy(p, s.data(), s.size());
      p += s.size();
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  setBytes(state, out.size());
}

// Hand loop over the contiguous bytes, trusting them (no UTF-8 check, no bounds checks).
void StringsDecodeHandLoop(benchmark::State& state) {
  const ByteString input = encoded<Strings>().toStrict();
  for (auto _ : state) {
    const Byte* p = input.data();
    Strings values(load64(p));
    for (std::string& s : values) {
      const std::size_t n = load64(p);
      s.assign(reinterpret_cast<const char*>(p), n);
      p += n;
    }
    benchmark::DoNotOptimize(values.data());
  }
  setBytes(state, input.size());
}

BENCHMARK(CodecDecode<Ints>)->Name("stream/IntListDecode");
BENCHMARK(IntsDecodeHandLoop)->Name("stream/IntListDecodeHandLoop");
BENCHMARK(CodecEncode<Ints>)->Name("stream/IntListEncode");
BENCHMARK(OutputMemcpy<Ints>)->Name("stream/IntListEncodeMemcpy");
BENCHMARK(CodecEncode<Strings>)->Name("stream/StringListEncode");
BENCHMARK(OutputMemcpy<Strings>)->Name("stream/StringListEncodeMemcpy");
BENCHMARK(StringsEncodeHandLoop)->Name("stream/StringListEncodeHandLoop");
BENCHMARK(CodecDecode<Strings>)->Name("stream/StringListDecode");
BENCHMARK(StringsDecodeHandLoop)->Name("stream/StringListDecodeHandLoop");
BENCHMARK(FrontEncode<Ints>)->Name("binaryfront/EncodeInts");
BENCHMARK(FrontDecode<Ints>)->Name("binaryfront/DecodeInts");
BENCHMARK(FrontEncode<Strings>)->Name("binaryfront/EncodeStrings");
BENCHMARK(FrontDecode<Strings>)->Name("binaryfront/DecodeStrings");

// Speeds relative to the references: the reference's time over the codec's.
[[maybe_unused]] const bool ratiosRegistered =
    bench::addRatio("stream memcpy of the output / string list encode", "stream/StringListEncodeMemcpy",
                    "stream/StringListEncode", ">= 0.50") &&
    bench::addRatio("stream hand loop / string list encode", "stream/StringListEncodeHandLoop",
                    "stream/StringListEncode") &&
    bench::addRatio("stream memcpy of the output / Int list encode", "stream/IntListEncodeMemcpy",
                    "stream/IntListEncode") &&
    bench::addRatio("stream hand loop / Int list decode", "stream/IntListDecodeHandLoop", "stream/IntListDecode") &&
    bench::addRatio("stream hand loop / string list decode", "stream/StringListDecodeHandLoop",
                    "stream/StringListDecode");

} // namespace
