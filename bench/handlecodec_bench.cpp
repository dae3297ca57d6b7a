// LEB128 put and get of 1 Mi Word64 and Int64 values of mixed lengths (1 to 10 bytes each) through
// the handle codec's records, beside LLVM's pointer-based encode/decode ULEB128/SLEB128 on the same
// values; and a list of 100 k mentions of 1,000 interned strings through a string table's hook,
// beside its count and each mention written one by one through the table. Bytes per second are
// bytes of encoding.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "bench/paired_rounds.h"
#include "bench/summary.h"
#include "handlecodec/handlecodec.h"

#ifdef BINKIT_HAVE_LLVM_LEB128
#include "llvm/Support/LEB128.h"
#endif

namespace {

using namespace handlecodec;

constexpr std::size_t kValues = 1 << 20;

// Values whose bit lengths are spread evenly over 1..64, so encodings take every length.
template <class T> const std::vector<T>& values() {
  static const std::vector<T> v = [] {
    std::vector<T> out(kValues);
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    for (auto& e : out) {
      x = x * 6364136223846793005ull + 1442695040888963407ull;
      const unsigned bits = static_cast<unsigned>(x >> 58) + 1;
      const std::uint64_t r = x * 0xD1B54A32D192ED03ull;
      // Signed values take both signs; unsigned ones spread their lengths the same way.
      if constexpr (std::is_signed_v<T>)
        e = static_cast<T>(static_cast<std::int64_t>(r) >> (64 - bits));
      else
        e = static_cast<T>(r >> (64 - bits));
    }
    return out;
  }();
  return v;
}

template <class T, const Binary<T>& Record> std::int64_t encodedSize() {
  BinHandle h = openBinMem(1);
  for (T v : values<T>()) Record.put_(h, v);
  return h.cursor();
}

template <class T, const Binary<T>& Record> void BM_Put(benchmark::State& state) {
  const auto& v = values<T>();
  BinHandle h = openBinMem(static_cast<Int>(kValues * 10 + 16));
  for (auto _ : state) {
    seekBin(h, 0);
    for (T x : v) Record.put_(h, x);
    benchmark::DoNotOptimize(h.data());
  }
  state.SetBytesProcessed(state.iterations() * encodedSize<T, Record>());
}

template <class T, const Binary<T>& Record> void BM_Get(benchmark::State& state) {
  const auto& v = values<T>();
  BinHandle h = openBinMem(1);
  for (T x : v) Record.put_(h, x);
  const Int end = h.cursor();
  for (auto _ : state) {
    seekBin(h, 0);
    T sum = 0;
    for (std::size_t i = 0; i < kValues; ++i) sum = static_cast<T>(sum + Record.get(h));
    benchmark::DoNotOptimize(sum);
  }
  if (h.cursor() != end) state.SkipWithError("did not read every byte");
  state.SetBytesProcessed(state.iterations() * end);
}

BENCHMARK_TEMPLATE(BM_Put, std::uint64_t, binaryWord64)->Name("handlecodec/Word64/put");
BENCHMARK_TEMPLATE(BM_Get, std::uint64_t, binaryWord64)->Name("handlecodec/Word64/get");
BENCHMARK_TEMPLATE(BM_Put, std::int64_t, binaryInt64)->Name("handlecodec/Int64/put");
BENCHMARK_TEMPLATE(BM_Get, std::int64_t, binaryInt64)->Name("handlecodec/Int64/get");

using platform::compiler::FastString;

constexpr std::size_t kMentions = 100'000;
constexpr int kStringTableRounds = 201;

// Mentions of 1,000 strings in turn.
const std::vector<FastString>& mentions() {
  static const std::vector<FastString> v = [] {
    std::vector<FastString> out;
    out.reserve(kMentions);
    for (std::size_t i = 0; i < kMentions; ++i) out.emplace_back("Module" + std::to_string(i % 1000) + ".name");
    return out;
  }();
  return v;
}

// The mentions written into one handle through one string table, in paired rounds (their ratio is
// what the rows are for, and the machine drifts between rows run one after the other): as a list,
// the count then each mention through the hook of the handle initFSTable gives, and the same bytes
// as the count and each mention through the table itself. The table knows every string after the
// first run.
class StringTableSession {
public:
  StringTableSession() : h_(openBinMem(static_cast<Int>(kMentions * 5 + 16))), table_(initFSTable(h_)) {
    rounds_.add("list", [this] {
      seekBin(h_, 0);
      binaryList<binaryFastString>.put_(std::get<0>(table_), mentions());
      return h_.cursor();
    });
    rounds_.add("one_by_one", [this] {
      seekBin(h_, 0);
      putCountForm(h_, mentions().size());
      for (const FastString& s : mentions()) putDictFastString(std::get<1>(table_), h_, s);
      return h_.cursor();
    });
    rounds_.run(kStringTableRounds);
    // The list's bytes are those of the reference, which wrote last.
    const Bytes reference = writtenBytes();
    binaryList<binaryFastString>.put_(std::get<0>(table_), mentions());
    sameBytes_ = writtenBytes() == reference;
    bytes_ = static_cast<std::int64_t>(reference.size());
    bench::addPairedRatio("handlecodec string table list put / count and mentions one by one",
                          rounds_.ratio("list", "one_by_one"), rounds_.keptRounds(), "<= 1.1");
  }

  const bench::PairedRounds& rounds() const noexcept { return rounds_; }
  std::int64_t bytes() const noexcept { return bytes_; }
  bool sameBytes() const noexcept { return sameBytes_; }

private:
  using Bytes = std::vector<Byte>;
  Bytes writtenBytes() {
    Bytes out(h_.data(), h_.data() + h_.cursor());
    seekBin(h_, 0);
    return out;
  }

  BinHandle h_;
  std::tuple<BinHandle, FSTable, std::function<Int()>> table_;
  bench::PairedRounds rounds_;
  bool sameBytes_ = false;
  std::int64_t bytes_ = 0;
};

// One row: the median time of its write in the paired rounds.
void BM_StringTableList(benchmark::State& state, const char* op) {
  static const StringTableSession session;
  if (!session.sameBytes()) state.SkipWithError("the list and the reference wrote different bytes");
  bench::reportPairedRow(state, session.rounds(), op, session.bytes());
}

BENCHMARK_CAPTURE(BM_StringTableList, list, "list")->Name("handlecodec/FastString_list/put")->Apply(bench::pairedRow);
BENCHMARK_CAPTURE(BM_StringTableList, one_by_one, "one_by_one")
    ->Name("handlecodec/FastString_list/put/one_by_one")
    ->Apply(bench::pairedRow);

#ifdef BINKIT_HAVE_LLVM_LEB128

template <class T> unsigned llvmEncode(T v, std::uint8_t* p) {
  if constexpr (std::is_signed_v<T>)
    return llvm::encodeSLEB128(v, p);
  else
    return llvm::encodeULEB128(v, p);
}
template <class T> T llvmDecode(const std::uint8_t* p, unsigned* n, const std::uint8_t* end, const char** error) {
  if constexpr (std::is_signed_v<T>)
    return llvm::decodeSLEB128(p, n, end, error);
  else
    return llvm::decodeULEB128(p, n, end, error);
}

template <class T> void BM_LlvmEncode(benchmark::State& state) {
  const auto& v = values<T>();
  std::vector<std::uint8_t> out(kValues * 10 + 16);
  std::int64_t size = 0;
  for (auto _ : state) {
    std::uint8_t* p = out.data();
    for (T x : v) p += llvmEncode<T>(x, p);
    size = p - out.data();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * size);
}

template <class T> void BM_LlvmDecode(benchmark::State& state) {
  const auto& v = values<T>();
  std::vector<std::uint8_t> bytes(kValues * 10 + 16);
  std::uint8_t* w = bytes.data();
  for (T x : v) w += llvmEncode<T>(x, w);
  const std::uint8_t* end = w;
  for (auto _ : state) {
    const std::uint8_t* p = bytes.data();
    const char* error = nullptr;
    T sum = 0;
    for (std::size_t i = 0; i < kValues; ++i) {
      unsigned n = 0;
      sum = static_cast<T>(sum + llvmDecode<T>(p, &n, end, &error));
      p += n;
    }
    benchmark::DoNotOptimize(sum);
    if (error != nullptr) state.SkipWithError(error);
  }
  state.SetBytesProcessed(state.iterations() * (end - bytes.data()));
}

BENCHMARK_TEMPLATE(BM_LlvmEncode, std::uint64_t)->Name("handlecodec/Word64/put/llvm");
BENCHMARK_TEMPLATE(BM_LlvmDecode, std::uint64_t)->Name("handlecodec/Word64/get/llvm");
BENCHMARK_TEMPLATE(BM_LlvmEncode, std::int64_t)->Name("handlecodec/Int64/put/llvm");
BENCHMARK_TEMPLATE(BM_LlvmDecode, std::int64_t)->Name("handlecodec/Int64/get/llvm");

const bool ratiosRegistered = bench::addRatio("handlecodec Word64 put / LLVM encodeULEB128", "handlecodec/Word64/put",
                                              "handlecodec/Word64/put/llvm", "<= 1.0") &&
                              bench::addRatio("handlecodec Word64 get / LLVM decodeULEB128", "handlecodec/Word64/get",
                                              "handlecodec/Word64/get/llvm", "<= 1.0") &&
                              bench::addRatio("handlecodec Int64 put / LLVM encodeSLEB128", "handlecodec/Int64/put",
                                              "handlecodec/Int64/put/llvm", "<= 1.0") &&
                              bench::addRatio("handlecodec Int64 get / LLVM decodeSLEB128", "handlecodec/Int64/get",
                                              "handlecodec/Int64/get/llvm", "<= 1.0");

#endif

} // namespace
