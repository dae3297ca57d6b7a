// Lists of interned strings written through a hook of the caller's (which the list writer cannot
// tell takes bytes, so it counts the elements of no bytes and can put the handle back) into a
// handle reused after a 16 MiB message, below its high-water mark, beside the same lists written
// on a fresh handle, whose bytes past the cursor are still zero. The two run in paired rounds
// (their ratio is what the rows are for); both write into memory already faulted in, the fresh
// handles made before the rounds.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "bench/paired_rounds.h"
#include "bench/summary.h"
#include "handlecodec/handlecodec.h"

namespace {

using namespace handlecodec;
using platform::compiler::FastString;

constexpr int kLists = 2000;
constexpr int kStringsPerList = 33;
constexpr Int kMessage = 16 << 20;
constexpr Int kListsRoom = 1 << 20;
constexpr int kRounds = 31;

const std::vector<FastString>& strings() {
  static const std::vector<FastString> v = [] {
    std::vector<FastString> out;
    for (int i = 0; i < kStringsPerList; ++i) out.emplace_back("Module" + std::to_string(i) + ".name");
    return out;
  }();
  return v;
}

// A handle of `capacity` zero bytes whose hook writes each string's bytes.
BinHandle handleWithHook(Int capacity) {
  return setUserData(openBinMem(capacity),
                     newWriteState({}, {}, [](BinHandle& h, const FastString& s) { putFS(h, s); }));
}

Int writeLists(BinHandle& h) {
  seekBin(h, 0);
  for (int i = 0; i < kLists; ++i) binaryList<binaryFastString>.put_(h, strings());
  return h.cursor();
}

class ListsSession {
public:
  ListsSession() : reused_(handleWithHook(kMessage)) {
    // One message of 16 MiB written before: the mark stands at the capacity.
    seekBin(reused_, kMessage - 1);
    putByte(reused_, 1);
    // A fresh handle for every run: the kept rounds, the dropped first one and the counting run.
    for (int i = 0; i < kRounds + 1; ++i) fresh_.push_back(handleWithHook(kListsRoom));
    rounds_.add("below_mark", [this] { return writeLists(reused_); });
    rounds_.add("fresh", [this] { return writeLists(fresh_.at(next_++)); });
    rounds_.run(kRounds);
    bytes_ = writeLists(reused_);
    fresh_.clear();
    bench::addPairedRatio("handlecodec lists below a 16 MiB mark / on a fresh handle",
                          rounds_.ratio("below_mark", "fresh"), rounds_.keptRounds(), "<= 1.5");
  }

  const bench::PairedRounds& rounds() const noexcept { return rounds_; }
  Int bytes() const noexcept { return bytes_; }

private:
  BinHandle reused_;
  std::vector<BinHandle> fresh_;
  std::size_t next_ = 0;
  bench::PairedRounds rounds_;
  Int bytes_ = 0;
};

// One row: the median time of its writing in the paired rounds.
void BM_Lists(benchmark::State& state, const char* op) {
  static const ListsSession session;
  bench::reportPairedRow(state, session.rounds(), op, session.bytes());
}

BENCHMARK_CAPTURE(BM_Lists, below_mark, "below_mark")
    ->Name("handlecodec/FastString_lists/below_16MiB_mark")
    ->Apply(bench::pairedRow);
BENCHMARK_CAPTURE(BM_Lists, fresh, "fresh")->Name("handlecodec/FastString_lists/fresh")->Apply(bench::pairedRow);

} // namespace
