#pragma once
// Deferred and forward sections.
//
// A deferred section is a 4-byte big-endian slot holding the absolute end offset of the value
// that follows it. `lazyGet` skips the value at once and returns a `Lazy<T>` that reads it when
// first needed.
//
// A forward section is a 4-byte slot holding the absolute start of part A, then part B, then
// part A: A is written after B (and receives B's result) but read before it.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

#include "handlecodec/binary.h"
#include "handlecodec/fixed_length.h"
#include "platform/base/errors.h"

namespace handlecodec {

// The shared panic "seekBinNoExpand: seek out of range".
const platform::base::Panic& seekOutOfRange();
[[noreturn]] void throwSeekOutOfRange();

// Moves the cursor to a position in [0, capacity] without ever growing the buffer; any other
// position is the panic above and leaves the cursor.
inline void seekBinNoExpand(BinHandle& h, Int offset) {
  if (offset < 0 || offset > h.capacity()) throwSeekOutOfRange();
  h.setCursorUnchecked(offset);
}
template <class T> void seekBinNoExpand(BinHandle& h, Bin<T> p) { seekBinNoExpand(h, p.offset); }

namespace deferred_detail {
// Moves the cursor, which stands just after a slot, to the offset the slot holds: one in
// [cursor, capacity], as every writer makes them. An offset before the cursor would send a
// reader back over bytes it has read, again and again without end; it is the panic above, as is
// one past the capacity, and leaves the cursor.
inline void seekFromSlot(BinHandle& h, Bin<void> target) {
  if (target.offset < h.cursor()) throwSeekOutOfRange();
  seekBinNoExpand(h, target);
}
} // namespace deferred_detail

// A value read when first needed, at most once even under concurrent first use, through a
// reader of its own over the buffer and capacity the handle had when the value was made. The
// reader's own loads (the LEB128 reader's word at a time; near the end, the word that ends there,
// of which it drops the bytes before the cursor) stay within the value's own bytes, from its slot
// (when it was read from one) to its end; what the record reads, it reads where it points within
// that capacity (a position it follows, or the rest of a value its slot's end cuts short). The
// value holds that buffer, so the owner may go on writing and growing the handle on another
// thread: growth puts a new buffer into the handle and never frees or changes the one a pending
// read uses, and a value's record that reads only its own bytes never reads the owner's writes
// after it. Bytes of the value changed before first use are the bytes read. Copies share the
// value. A failed read raises its error where the value is needed and is tried again next time.
template <class T> class Lazy {
public:
  // The value's bytes are [start, end), within the source's capacity; any other range is the
  // panic "seekBinNoExpand: seek out of range".
  Lazy(const Binary<T>& record, const BinHandle& source, Int start, Int end)
      : Lazy(record, source, start, start, end) {}
  // The same for a value whose slot takes the bytes [slot, start), which the reader's own loads may
  // touch as well as the value's; a slot outside [0, start] is the same panic.
  Lazy(const Binary<T>& record, const BinHandle& source, Int slot, Int start, Int end)
      : state_(
            std::make_shared<State>(record, source, checkedSlot(slot, start), checkedStart(source, start, end), end)) {}

  const T& get() const {
    State& s = *state_;
    if (!s.ready.load(std::memory_order_acquire)) {
      std::lock_guard<std::mutex> lock(s.mutex);
      if (!s.ready.load(std::memory_order_relaxed)) {
        // The reader's cursor and store, in one block.
        struct Cells {
          Int cursor;
          BinHandle::Store store;
        };
        auto cells = std::make_shared<Cells>(
            Cells{s.start, BinHandle::Store::over(s.capacity, std::const_pointer_cast<Byte[]>(s.buffer), s.capacity)});
        cells->store.loadEnd = s.end;
        cells->store.loadStart = s.slot;
        std::shared_ptr<Int> cursor(cells, &cells->cursor);
        BinHandle::Store* const store = &cells->store;
        BinHandle reader(s.userData, std::move(cursor), std::shared_ptr<BinHandle::Store>(std::move(cells), store));
        s.value.emplace(s.record.get(reader));
        s.userData.reset();
        s.buffer.reset();
        s.ready.store(true, std::memory_order_release);
      }
    }
    return *s.value;
  }
  const T& operator*() const { return get(); }
  const T* operator->() const { return &get(); }
  bool forced() const noexcept { return state_->ready.load(std::memory_order_acquire); }

private:
  static Int checkedStart(const BinHandle& source, Int start, Int end) {
    if (start < 0 || start > end || end > source.capacity()) throwSeekOutOfRange();
    return start;
  }
  static Int checkedSlot(Int slot, Int start) {
    if (slot < 0 || slot > start) throwSeekOutOfRange();
    return slot;
  }

  // What the reader is made of, kept until the value is read: the reader itself is made only then,
  // so that a value never read costs one allocation.
  struct State {
    State(const Binary<T>& r, const BinHandle& h, Int slot, Int s, Int e)
        : record(r), userData(h.sharedUserData()), buffer(h.buffer()), capacity(h.capacity()), slot(slot), start(s),
          end(e) {}
    Binary<T> record;
    std::shared_ptr<const UserData> userData;
    // Read only: the reader made of it never stores.
    ConstBinBuffer buffer;
    Int capacity;
    // Where the reader's loads behind its cursor may begin, and where its loads ahead stop.
    Int slot;
    Int start;
    Int end;
    std::mutex mutex;
    std::atomic<bool> ready{false};
    std::optional<T> value;
  };
  std::shared_ptr<State> state_;
};

template <class T> void lazyPut(const Binary<T>& record, BinHandle& h, const T& x) {
  const Bin<void> slot = tellBin(h);
  fixed_detail::putPosition(h, slot);
  record.put_(h, x);
  const Bin<void> end = tellBin(h);
  seekBin(h, slot);
  fixed_detail::putPosition(h, end);
  seekBin(h, end);
}

// Reads the slot and skips the value. Neither the skip nor the deferred read ever grows the buffer
// (a reader has no use for room past the capacity, and growth driven by stored offsets would let a
// few hostile bytes double the buffer again and again): an end offset from the value's start (a
// value of no bytes) to the capacity becomes the cursor and the end of the deferred read, any
// other (a damaged slot) is the panic "seekBinNoExpand: seek out of range" with the cursor after
// the slot.
template <class T> Lazy<T> lazyGet(const Binary<T>& record, BinHandle& h) {
  const Int slot = h.cursor();
  const Bin<void> end = fixed_detail::getPosition<void>(h);
  const Int start = h.cursor();
  deferred_detail::seekFromSlot(h, end);
  return Lazy<T>(record, h, slot, start, end.offset);
}

template <class T> void lazyPutMaybe(const Binary<T>& record, BinHandle& h, const std::optional<T>& x) {
  if (!x) {
    putByte(h, 0);
    return;
  }
  putByte(h, 1);
  lazyPut(record, h, *x);
}

template <class T> std::optional<Lazy<T>> lazyGetMaybe(const Binary<T>& record, BinHandle& h) {
  if (getByte(h) == 0) return std::nullopt;
  return lazyGet(record, h);
}

namespace deferred_detail {

// Runs writeB, patches the slot, runs writeA on B's result (or on nothing when B gives none).
template <class WriteA, class WriteB> decltype(auto) forwardSection(BinHandle& h, WriteA& writeA, WriteB& writeB) {
  const Bin<void> slot = tellBin(h);
  fixed_detail::putPosition(h, slot);
  using B = std::invoke_result_t<WriteB&>;
  auto patch = [&h, slot] {
    const Bin<void> a = tellBin(h);
    seekBin(h, slot);
    fixed_detail::putPosition(h, a);
    seekBinNoExpand(h, a);
  };
  if constexpr (std::is_void_v<B>) {
    writeB();
    patch();
    return writeA();
  } else {
    B rb = writeB();
    patch();
    using A = std::invoke_result_t<WriteA&, B&>;
    if constexpr (std::is_void_v<A>) {
      writeA(rb);
      return;
    } else {
      A ra = writeA(rb);
      return std::pair<A, B>(std::move(ra), std::move(rb));
    }
  }
}

} // namespace deferred_detail

// Writes part B (writeB()), then part A (writeA(resultOfB)); returns (A's result, B's result).
template <class WriteA, class WriteB> auto forwardPut(BinHandle& h, WriteA&& writeA, WriteB&& writeB) {
  return deferred_detail::forwardSection(h, writeA, writeB);
}
// The same section, both results dropped; either writer may return nothing (then A takes nothing).
template <class WriteA, class WriteB> void forwardPut_(BinHandle& h, WriteA&& writeA, WriteB&& writeB) {
  (void)deferred_detail::forwardSection(h, writeA, writeB);
}

// Reads part A first (readA()), then leaves the cursor at the start of part B. A start of part A
// before the slot's end or past the capacity is the panic "seekBinNoExpand: seek out of range"
// with the cursor after the slot.
template <class ReadA> decltype(auto) forwardGet(BinHandle& h, ReadA&& readA) {
  const Bin<void> a = fixed_detail::getPosition<void>(h);
  const Int b = h.cursor();
  deferred_detail::seekFromSlot(h, a);
  if constexpr (std::is_void_v<std::invoke_result_t<ReadA&>>) {
    readA();
    seekBinNoExpand(h, b);
  } else {
    auto r = readA();
    seekBinNoExpand(h, b);
    return r;
  }
}

} // namespace handlecodec
