// The handle codec's value records at scale: a string table of 100 k interned strings (each
// mentioned once through the string record and the table's hook, then the table written; read
// back: the table, then every mention through the string record and the dictionary hook), and a list of 1 Mi machine
// integers through the list record. Beside each, a memcpy of the same bytes as the reference.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "handlecodec/handlecodec.h"

namespace {

using namespace handlecodec;
using platform::compiler::FastString;

constexpr int kStrings = 100'000;
constexpr int kIntegers = 1 << 20;

const std::vector<FastString>& strings() {
  static const std::vector<FastString> v = [] {
    std::vector<FastString> out;
    out.reserve(kStrings);
    for (int i = 0; i < kStrings; ++i)
      out.emplace_back("Module" + std::to_string(i % 997) + ".name" + std::to_string(i));
    return out;
  }();
  return v;
}

const std::vector<Int>& integers() {
  static const std::vector<Int> v = [] {
    std::vector<Int> out(kIntegers);
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    for (auto& e : out) {
      x = x * 6364136223846793005ull + 1442695040888963407ull;
      e = static_cast<Int>(x >> (33 + (x & 31))); // values of every LEB128 length
    }
    return out;
  }();
  return v;
}

// Mentions, then the table.
BinHandle writeDictionary() {
  BinHandle h = openBinMem(1 << 20);
  auto [writing, table, writeTable] = initFSTable(h);
  for (const auto& s : strings()) binaryFastString.put_(writing, s);
  writeTable();
  return h;
}

std::vector<Byte> bytesOf(const BinHandle& h) { return std::vector<Byte>(h.data(), h.data() + h.cursor()); }

void BM_DictionaryWrite(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    BinHandle h = writeDictionary();
    bytes = static_cast<std::size_t>(h.cursor());
    benchmark::DoNotOptimize(h.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_DictionaryRead(benchmark::State& state) {
  const std::vector<Byte> image = bytesOf(writeDictionary());
  // The mentions come first; the table starts after them.
  BinHandle probe = unsafeUnpackBinBuffer(platform::bytes::ByteString(std::span<const Byte>(image)));
  for (int i = 0; i < kStrings; ++i) (void)binaryWord32.get(probe);
  const Int tableStart = probe.cursor();
  for (auto _ : state) {
    BinHandle h = unsafeUnpackBinBuffer(platform::bytes::ByteString(std::span<const Byte>(image)));
    seekBin(h, tableStart);
    const Dictionary d = getDictionary(h);
    seekBin(h, 0);
    BinHandle reading = setUserData(h, newReadState({}, [&d](BinHandle& hh) { return getDictFastString(d, hh); }));
    for (int i = 0; i < kStrings; ++i) benchmark::DoNotOptimize(binaryFastString.get(reading));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}

constexpr auto& intList = binaryList<binaryInt>;

void BM_IntListWrite(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    BinHandle h = openBinMem(1 << 22);
    intList.put_(h, integers());
    bytes = static_cast<std::size_t>(h.cursor());
    benchmark::DoNotOptimize(h.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

std::vector<Byte> intListImage() {
  BinHandle h = openBinMem(1 << 22);
  intList.put_(h, integers());
  return bytesOf(h);
}

void BM_IntListRead(benchmark::State& state) {
  const std::vector<Byte> image = intListImage();
  for (auto _ : state) {
    BinHandle h = unsafeUnpackBinBuffer(platform::bytes::ByteString(std::span<const Byte>(image)));
    benchmark::DoNotOptimize(intList.get(h));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}

// The reference: copying the same bytes into a fresh buffer.
void memcpyOf(benchmark::State& state, const std::vector<Byte>& image) {
  for (auto _ : state) {
    std::vector<Byte> out(image.size());
    std::memcpy(out.data(), image.data(), image.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
void BM_DictionaryMemcpy(benchmark::State& state) { memcpyOf(state, bytesOf(writeDictionary())); }
void BM_IntListMemcpy(benchmark::State& state) { memcpyOf(state, intListImage()); }

} // namespace

BENCHMARK(BM_DictionaryWrite)->Name("handlecodec_values/dictionary_100k/write")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DictionaryRead)->Name("handlecodec_values/dictionary_100k/read")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DictionaryMemcpy)->Name("handlecodec_values/dictionary_100k/memcpy")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntListWrite)->Name("handlecodec_values/int_list_1Mi/write")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntListRead)->Name("handlecodec_values/int_list_1Mi/read")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntListMemcpy)->Name("handlecodec_values/int_list_1Mi/memcpy")->Unit(benchmark::kMillisecond);
