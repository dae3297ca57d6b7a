// Lists of interned strings written through a hook of the caller's (which the list writer cannot
// tell takes bytes, so it counts the elements of no bytes and can put the handle back) into a
// handle reused after a 16 MiB message, below its high-water mark, beside the same lists written
// on a fresh handle, whose bytes past the cursor are still zero. Each list length runs its two
// rows in paired rounds of their own (their ratio is what the rows are for); both write into
// memory already faulted in, the fresh handles made before the rounds, and every length writes
// about the same number of strings in all.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/paired_rounds.h"
#include "bench/summary.h"
#include "handlecodec/handlecodec.h"

namespace {

using namespace handlecodec;
using platform::compiler::FastString;

constexpr int kStringsPerRun = 66'000;
constexpr Int kMessage = 16 << 20;
constexpr Int kListsRoom = 1 << 20;
constexpr int kRounds = 31;
constexpr int kLengths[] = {33, 300, 600, 1200, 2500, 5000};

std::vector<FastString> stringsOf(int length) {
  std::vector<FastString> out;
  for (int i = 0; i < length; ++i) out.emplace_back("Module" + std::to_string(i % 1000) + ".name");
  return out;
}

// A handle of `capacity` zero bytes whose hook writes each string's bytes.
BinHandle handleWithHook(Int capacity) {
  return setUserData(openBinMem(capacity),
                     newWriteState({}, {}, [](BinHandle& h, const FastString& s) { putFS(h, s); }));
}

class ListsSession {
public:
  explicit ListsSession(int length)
      : strings_(stringsOf(length)), lists_(kStringsPerRun / length), reused_(handleWithHook(kMessage)) {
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
    bench::addPairedRatio("handlecodec lists of " + std::to_string(length) +
                              " strings below a 16 MiB mark / on a fresh handle",
                          rounds_.ratio("below_mark", "fresh"), rounds_.keptRounds(), "<= 1.25");
  }

  const bench::PairedRounds& rounds() const noexcept { return rounds_; }
  Int bytes() const noexcept { return bytes_; }

private:
  Int writeLists(BinHandle& h) const {
    seekBin(h, 0);
    for (int i = 0; i < lists_; ++i) binaryList<binaryFastString>.put_(h, strings_);
    return h.cursor();
  }

  std::vector<FastString> strings_;
  int lists_;
  BinHandle reused_;
  std::vector<BinHandle> fresh_;
  std::size_t next_ = 0;
  bench::PairedRounds rounds_;
  Int bytes_ = 0;
};

// One row: the median time of its writing in the paired rounds of its list length.
void BM_Lists(benchmark::State& state, const char* op) {
  static std::map<int, std::unique_ptr<const ListsSession>> sessions;
  const int length = static_cast<int>(state.range(0));
  auto& session = sessions[length];
  if (session == nullptr) session = std::make_unique<const ListsSession>(length);
  bench::reportPairedRow(state, session->rounds(), op, session->bytes());
}

void lengths(benchmark::internal::Benchmark* b) {
  for (const int length : kLengths) b->Arg(length);
  bench::pairedRow(b);
}

BENCHMARK_CAPTURE(BM_Lists, below_mark, "below_mark")
    ->Name("handlecodec/FastString_lists/below_16MiB_mark")
    ->Apply(lengths);
BENCHMARK_CAPTURE(BM_Lists, fresh, "fresh")->Name("handlecodec/FastString_lists/fresh")->Apply(lengths);

} // namespace
