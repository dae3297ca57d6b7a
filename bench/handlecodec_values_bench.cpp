// The handle codec's value records at scale: a string table of 100 k interned strings (each
// mentioned once through the string record and the table's hook, then the table written; read
// back: the table, then every mention through the string record and the dictionary hook), and a
// list of 1 Mi machine integers through the list record. Beside each, a memcpy of the same bytes,
// and for the writes a hand-written pointer loop doing the same work into a buffer it does not
// clear: the string table indexes a vector by each string's unique key, the integer list encodes
// signed LEB128 byte by byte.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/summary.h"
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

// Mentions, then the table, into a handle as large as the hand-written version's buffer.
BinHandle writeDictionary() {
  BinHandle h = openBinMem(1 << 22);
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

// The hand-written references: a buffer that is not cleared, a pointer, and LEB128 loops.
struct HandWriter {
  Byte* const start;
  Byte* p;
  explicit HandWriter(Byte* buffer) : start(buffer), p(buffer) {}
  void unsignedLeb(std::uint32_t v) {
    while (v > 127) {
      *p++ = static_cast<Byte>(v | 0x80);
      v >>= 7;
    }
    *p++ = static_cast<Byte>(v);
  }
  void signedLeb(std::int64_t v) {
    for (;;) {
      const auto b = static_cast<Byte>(v & 0x7F);
      v >>= 7;
      if ((v == 0 && (b & 0x40) == 0) || (v == -1 && (b & 0x40) != 0)) {
        *p++ = b;
        return;
      }
      *p++ = static_cast<Byte>(b | 0x80);
    }
  }
  std::size_t size() const { return static_cast<std::size_t>(p - start); }
};

// Mentions as indices found in a vector indexed by unique key, then the table.
void BM_DictionaryWriteHand(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto* buffer = static_cast<Byte*>(std::malloc(1 << 22));
    HandWriter w(buffer);
    std::vector<Int> indexOf;
    std::vector<const FastString*> byIndex;
    for (const auto& s : strings()) {
      const auto key = static_cast<std::size_t>(s.uniqueKey());
      if (key >= indexOf.size()) indexOf.resize(key + 1, -1);
      Int& index = indexOf[key];
      if (index < 0) {
        index = static_cast<Int>(byIndex.size());
        byIndex.push_back(&s);
      }
      w.unsignedLeb(static_cast<std::uint32_t>(index));
    }
    w.signedLeb(static_cast<std::int64_t>(byIndex.size()));
    for (const FastString* s : byIndex) {
      w.signedLeb(static_cast<std::int64_t>(s->size()));
      std::memcpy(w.p, s->view().data(), s->size());
      w.p += s->size();
    }
    bytes = w.size();
    benchmark::DoNotOptimize(buffer);
    std::free(buffer);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_IntListWriteHand(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto* buffer = static_cast<Byte*>(std::malloc(1 << 22));
    HandWriter w(buffer);
    w.signedLeb(static_cast<std::int64_t>(integers().size()));
    for (const Int x : integers()) w.signedLeb(x);
    bytes = w.size();
    benchmark::DoNotOptimize(buffer);
    std::free(buffer);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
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
BENCHMARK(BM_DictionaryWriteHand)->Name("handlecodec_values/dictionary_100k/write/hand")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DictionaryMemcpy)->Name("handlecodec_values/dictionary_100k/memcpy")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntListWrite)->Name("handlecodec_values/int_list_1Mi/write")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntListWriteHand)->Name("handlecodec_values/int_list_1Mi/write/hand")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntListRead)->Name("handlecodec_values/int_list_1Mi/read")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntListMemcpy)->Name("handlecodec_values/int_list_1Mi/memcpy")->Unit(benchmark::kMillisecond);

namespace {
const bool ratiosRegistered =
    bench::addRatio("handlecodec string table write / hand-written vector version",
                    "handlecodec_values/dictionary_100k/write", "handlecodec_values/dictionary_100k/write/hand",
                    "<= 1.5") &&
    bench::addRatio("handlecodec Int list write / hand loop", "handlecodec_values/int_list_1Mi/write",
                    "handlecodec_values/int_list_1Mi/write/hand", "<= 1.1");
} // namespace
