// Deferred values forced on other threads while the owner goes on writing and growing the handle:
// each value reads the bytes it was made over, and growth never frees a buffer a pending read
// uses. Run under ThreadSanitizer and AddressSanitizer to see races and freed reads.

#include "handlecodec/tests/support.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace handlecodec {
namespace {

using namespace handlecodec::testing;
using platform::compiler::FastString;

// A dictionary written in the table form (count, then each string as putFS writes it).
void putTable(BinHandle& h, const Dictionary& d) {
  putCountForm(h, static_cast<std::size_t>(d.size()));
  for (std::size_t i = 0; i < static_cast<std::size_t>(d.size()); ++i) putFS(h, d.at(i));
}
constexpr Binary<Dictionary> binaryTable = recordFromPut_<Dictionary, &putTable, &getDictionary>();
constexpr auto binaryInts = binaryList<binaryInt>;

Dictionary tableOf(int section) {
  std::vector<FastString> strings;
  for (int i = 0; i < 16; ++i)
    strings.push_back(FastString("section " + std::to_string(section) + " string " + std::to_string(i)));
  return Dictionary(0, 15, std::move(strings));
}

std::vector<Int> intsOf(int section) {
  std::vector<Int> ints;
  for (int i = 0; i < 64; ++i) ints.push_back(section * 1000 + i * 77);
  return ints;
}

TEST(ConcurrentGrowth, DeferredValuesForcedWhileTheOwnerGrowsTheHandle) {
  constexpr int sections = 32;
  constexpr int readers = 8;
  for (int round = 0; round < 4; ++round) {
    // Written into a buffer just large enough, so that the owner's next writes grow it.
    BinHandle h = openBinMem(1);
    for (int s = 0; s < sections; ++s) {
      lazyPut(binaryTable, h, tableOf(s));
      lazyPut(binaryInts, h, intsOf(s));
    }
    BinHandle reading = h.withOwnCursor();
    std::vector<Lazy<Dictionary>> tables;
    std::vector<Lazy<std::vector<Int>>> ints;
    for (int s = 0; s < sections; ++s) {
      tables.push_back(lazyGet(binaryTable, reading));
      ints.push_back(lazyGet(binaryInts, reading));
    }
    seekBin(h, h.capacity() - 1);

    std::atomic<bool> go{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < readers; ++t)
      threads.emplace_back([&, t] {
        while (!go.load()) std::this_thread::yield();
        for (int i = 0; i < sections; ++i) {
          const int s = (i + t * 5) % sections;
          if (tables[static_cast<std::size_t>(s)].get() != tableOf(s)) ++wrong;
          if (ints[static_cast<std::size_t>(s)].get() != intsOf(s)) ++wrong;
        }
      });
    go = true;
    // The owner: writes past the end (growing the buffer again and again) and seeks past the
    // capacity, while the readers force the values.
    for (int i = 0; i < 2000; ++i) {
      binaryInt.put_(h, i);
      if (i % 500 == 0) seekBin(h, h.capacity() + 1);
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
  }
}

} // namespace
} // namespace handlecodec
