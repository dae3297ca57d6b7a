// Deferred values forced on other threads while the owner goes on writing and growing the handle:
// each value reads the bytes it was made over, and growth never frees a buffer a pending read
// uses. Run under ThreadSanitizer and AddressSanitizer to see races and freed reads.

#include "handlecodec/tests/support.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Where the owner writes while a deferred value is forced: right after the value, or byte by byte
// over the 8 bytes written before its slot.
enum class OwnerWrites { after, before };

// Writes x as a deferred value into a handle with room to spare (checking its bytes, slot
// included; after 8 bytes of its own when the owner writes before it), then, in each round, forces
// it on a second thread while the owner writes 8 bytes where `where` says, all within the
// capacity; a failure at the first wrong read.
template <class T>
::testing::AssertionResult forcedWhileTheOwnerWrites(OwnerWrites where, const Binary<T>& record, const T& x,
                                                     const Bytes& layout) {
  constexpr Int capacity = 64;
  constexpr int rounds = 50;
  constexpr int writes = 8;
  const Int prefix = where == OwnerWrites::before ? writes : 0;
  // The slot holds the value's end, big-endian: `prefix` further on.
  Bytes expected = layout;
  expected[3] = static_cast<Byte>(expected[3] + prefix);
  for (int round = 0; round < rounds; ++round) {
    BinHandle h = openBinMem(capacity);
    for (Int i = 0; i < prefix; ++i) putByte(h, 0x11);
    lazyPut(record, h, x);
    if (Bytes(h.data() + prefix, h.data() + h.cursor()) != expected)
      return ::testing::AssertionFailure() << "not the layout";
    BinHandle reading = h.withOwnCursor();
    seekBin(reading, prefix);
    const Lazy<T> value = lazyGet(record, reading);
    std::atomic<bool> go{false};
    bool right = false;
    std::thread reader([&] {
      while (!go.load()) std::this_thread::yield();
      right = value.get() == x;
    });
    go = true;
    if (where == OwnerWrites::before) {
      // Byte by byte: a word-wide store there would itself reach the value's bytes.
      seekBin(h, 0);
      for (int i = 0; i < writes; ++i) putByte(h, 7);
    } else {
      for (int i = 0; i < writes; ++i) binaryInt.put_(h, 7);
    }
    reader.join();
    if (!right) return ::testing::AssertionFailure() << "wrong value in round " << round;
    if (h.capacity() != capacity) return ::testing::AssertionFailure() << "the owner grew the handle";
  }
  return ::testing::AssertionSuccess();
}

// The owner goes on writing just after a deferred value, or just before its slot, within the
// capacity, while another thread reads it: the read takes the value's bytes only, so it never
// meets those writes. Values end in a one-byte and in multi-byte LEB128 integers, whose readers
// would otherwise load a whole word that runs into the bytes after the value, or, near its end,
// one that reaches back before it.
TEST(ConcurrentGrowth, DeferredValuesForcedWhileTheOwnerWritesRightBesideThem) {
  for (const OwnerWrites where : {OwnerWrites::after, OwnerWrites::before}) {
    SCOPED_TRACE(where == OwnerWrites::after ? "after" : "before");
    EXPECT_TRUE(forcedWhileTheOwnerWrites(where, binaryInt, Int{5}, {0, 0, 0, 5, 0x05}));
    // 2^40: six bytes.
    EXPECT_TRUE(forcedWhileTheOwnerWrites(where, binaryInt64, std::int64_t{1} << 40,
                                          {0, 0, 0, 0x0A, 0x80, 0x80, 0x80, 0x80, 0x80, 0x20}));
    // Two integers, the last of them 300: two bytes.
    EXPECT_TRUE(forcedWhileTheOwnerWrites(where, binaryFingerprint, platform::compiler::Fingerprint{1, 300},
                                          {0, 0, 0, 7, 0x01, 0xAC, 0x02}));
  }
}

// An element of 256 bytes whose hook writes one byte or none: a list holds at most one of them
// that writes none.
struct WideElement {
  bool writes = false;
  std::array<Byte, 255> rest{};
};
void putWideElement(BinHandle& h, const WideElement& e) {
  if (e.writes) putByte(h, 0x22);
}
WideElement getWideElement(BinHandle& h) { return WideElement{getByte(h) != 0, {}}; }
constexpr auto binaryWideElement = recordFromPut_<WideElement, &putWideElement, &getWideElement>();
static_assert(maxBytelessElementsOf<WideElement> == 1);

// A list written over bytes before a deferred value's slot, refused while the value is forced on
// another thread: the refusal saved bytes past the slot (its first stretch), but stores back only
// those the list changed, all before the slot, so that it never writes the bytes being read.
TEST(ConcurrentGrowth, ARefusedListBeforeAForcedValueStoresBackOnlyWhatItChanged) {
  constexpr int rounds = 20;
  constexpr Int prefix = 16;
  const std::vector<Int> ints(48, 300);
  const std::vector<WideElement> refused{{true, {}}, {}, {}};
  for (int round = 0; round < rounds; ++round) {
    BinHandle h = openBinMem(4096);
    for (Int i = 0; i < prefix; ++i) putByte(h, 0x11);
    lazyPut(binaryInts, h, ints);
    const Bytes before = written(h);
    BinHandle reading = h.withOwnCursor();
    seekBin(reading, prefix);
    const Lazy<std::vector<Int>> value = lazyGet(binaryInts, reading);
    std::atomic<bool> go{false};
    bool right = false;
    std::thread reader([&] {
      while (!go.load()) std::this_thread::yield();
      right = value.get() == ints;
    });
    go = true;
    seekBin(h, 0);
    EXPECT_THROW(binaryList<binaryWideElement>.put_(h, refused), std::invalid_argument);
    reader.join();
    ASSERT_TRUE(right) << "round " << round;
    ASSERT_EQ(h.cursor(), 0);
    ASSERT_EQ(Bytes(h.data(), h.data() + before.size()), before) << "round " << round;
  }
}

// Two pages of a caller's, one of them read-only, under a handle (whose bytes all count as
// written): a store into that page is a fault, on every run.
struct GuardedPages {
  enum class ReadOnly { first, last };
  Int page = static_cast<Int>(::sysconf(_SC_PAGESIZE));
  std::shared_ptr<Byte> pages;

  explicit GuardedPages(ReadOnly which) {
    const auto size = static_cast<std::size_t>(2 * page);
    void* const p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::runtime_error("mmap failed");
    pages = std::shared_ptr<Byte>(static_cast<Byte*>(p), [size](Byte* q) { ::munmap(q, size); });
    for (Int i = 0; i < 2 * page; ++i) pages.get()[i] = static_cast<Byte>(0x40 + i % 61);
    Byte* const readOnly = pages.get() + (which == ReadOnly::last ? page : 0);
    if (::mprotect(readOnly, static_cast<std::size_t>(page), PROT_READ) != 0)
      throw std::runtime_error("mprotect failed");
  }
  BinHandle handle() const {
    return unsafeUnpackBinBuffer(platform::bytes::ByteString(pages, pages.get(), static_cast<std::size_t>(2 * page)));
  }
};

// Runs `scenario` in a child process: empty when it returned true, else how the child ended (a
// store into a read-only page ends it by the fault, or by the sanitizer's report of it).
std::string inAChild(const std::function<bool()>& scenario) {
  const ::pid_t child = ::fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    bool right = false;
    try {
      right = scenario();
    } catch (...) {
    }
    ::_exit(right ? 0 : 3);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return "waitpid failed";
  if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
  if (!WIFEXITED(status)) return "did not exit";
  if (WEXITSTATUS(status) == 3) return "the handle was not put back";
  if (WEXITSTATUS(status) != 0) return "exited with " + std::to_string(WEXITSTATUS(status));
  return "";
}

// The same, whose writing element first grows the handle through a cursor of its own.
void putGrowingElement(BinHandle& h, const WideElement& e) {
  if (!e.writes) return;
  BinHandle other = h.withOwnCursor();
  seekBin(other, 2 * h.capacity());
  putByte(other, 1);
  putByte(h, 0x22);
}
constexpr auto binaryGrowingElement = recordFromPut_<WideElement, &putGrowingElement, &getWideElement>();

// A refused list stores back only the bytes it changed, also where it saved more: a list refused
// just before a read-only page (its first stretch of 128 bytes runs into that page), and a list
// that grew the handle over a buffer whose first page, before the list's start, is read-only (the
// refusal compares those bytes with the grown buffer's, and none differ). A store of a byte that no
// write changed is a fault in the child, on every run of every build.
TEST(ConcurrentGrowth, ARefusalStoresNoByteThatNoWriteChanged) {
  const std::vector<WideElement> refused{{true, {}}, {}, {}};
  struct Case {
    const char* name;
    GuardedPages::ReadOnly readOnly;
    Int start; // from the second page's first byte
    std::function<void(BinHandle&)> write;
  };
  const Case cases[] = {
      {"a list refused 16 bytes before a read-only page", GuardedPages::ReadOnly::last, -16,
       [&refused](BinHandle& h) { binaryList<binaryWideElement>.put_(h, refused); }},
      {"a list that grew the handle, refused after a read-only page", GuardedPages::ReadOnly::first, 16,
       [&refused](BinHandle& h) { binaryList<binaryGrowingElement>.put_(h, refused); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GuardedPages guarded(c.readOnly);
    EXPECT_EQ(inAChild([&] {
                BinHandle h = guarded.handle();
                const Bytes before(h.data(), h.data() + h.capacity());
                const Int start = guarded.page + c.start;
                seekBin(h, start);
                try {
                  c.write(h);
                  return false;
                } catch (const std::invalid_argument&) {
                }
                return h.cursor() == start && h.capacity() == 2 * guarded.page &&
                       Bytes(h.data(), h.data() + h.capacity()) == before;
              }),
              "");
  }
}

} // namespace
} // namespace handlecodec
