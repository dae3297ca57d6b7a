#pragma once
// The specialisation point of the stream format. A type's codec is Codec<T> with
//   static void write(BufferWriter&, const T&);   // appends the encoding
//   static T read(Reader&);                        // decodes; fails through Reader::fail
// and optionally
//   static void writeList(BufferWriter&, std::span<const T>);
//       the type's own writer of a whole list: the 8-byte count, then the elements; a refused
//       list leaves nothing of it in the writer (writeRefusable below);
//   static constexpr std::size_t minSize;          // fewest bytes one value takes (default 0);
//       bounds what list readers reserve up front, and spares lists of values of at least one byte the count of
//       elements that take none;
//   static constexpr bool writesNothing;           // no value takes any byte (default false);
//       a list of more than maxBytelessElements such values is then refused by its writer, as its reader refuses it;
//   static void checkWritable(const T&);           // throws what write would throw for the value, before
//       anything is written: put and putList call it before they copy the value into their builder, and the
//       lists, optional values, pairs and tuples built over the codec check through it;
//   static void writeVector(BufferWriter&, const std::vector<T>&);
//       the whole list from a vector, where the codec writes lists its own way (a record seen as a codec);
//   static constexpr std::size_t fixedWidth, static T decodeFixed(const Byte*) and
//   static void encodeFixed(const T&, Byte*)       // every value takes exactly fixedWidth bytes
//       and none is rejected: lists then read and write whole runs of the current buffer.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/byte_order.h"
#include "platform/bytes/buffer_writer.h"
#include "platform/stream/reader.h"

namespace platform::stream {

using platform::bytes::BufferWriter;

template <class T> struct Codec; // primary template undefined

template <class C, class T>
concept HasWriteList = requires(BufferWriter& w, std::span<const T> values) {
  C::writeList(w, values);
};

// Whether codec C refuses some values before anything is written: C::checkWritable(v) throws what
// C::write would throw for v.
template <class C, class T>
concept ChecksWritable = requires(const T& v) {
  C::checkWritable(v);
};

template <class C, class T>
concept FixedWidthCodec = requires(const Byte* in, Byte* out, const T& value) {
  { C::fixedWidth } -> std::convertible_to<std::size_t>;
  { C::decodeFixed(in) } -> std::same_as<T>;
  C::encodeFixed(value, out);
};

// The fewest bytes a value of codec C takes: its minSize, or 0 when it declares none.
template <class C> constexpr std::size_t minEncodedSize() {
  if constexpr (requires { C::minSize; })
    return C::minSize;
  else
    return 0;
}

// Whether codec C writes no bytes for any value (it declares `static constexpr bool writesNothing = true`).
template <class C> constexpr bool writesNothing() {
  if constexpr (requires { C::writesNothing; })
    return C::writesNothing;
  else
    return false;
}

// Marks the values written during its life as checked already (BufferWriter::valuesChecked).
class CheckedValues {
public:
  explicit CheckedValues(BufferWriter& w) noexcept : flag_(w.valuesChecked()), before_(flag_) { flag_ = true; }
  ~CheckedValues() { flag_ = before_; }
  CheckedValues(const CheckedValues&) = delete;
  CheckedValues& operator=(const CheckedValues&) = delete;

private:
  bool& flag_;
  bool before_;
};

// The lists written under an enclosing list's guard, or with their values checked already, track
// nothing: what they write is taken back, if need be, by the enclosing list's writer.
struct UntrackedList {
  void at(std::size_t) noexcept {}
};

// The guard of a list being written (BufferWriter::listGuard): `at(i)` tells it which element is
// being written. Before the first new buffer it checks the elements from that one on with
// `checkFrom(i)`, which throws what writing them would throw; once they pass, the rest of the list
// is written as checked and later buffers cost nothing. A driver that takes back spares the check.
template <class CheckFrom> class RefusableList final : public platform::bytes::ListGuard {
public:
  RefusableList(BufferWriter& w, CheckFrom& checkFrom) noexcept : w_(w), checkFrom_(checkFrom) { w.listGuard() = this; }
  ~RefusableList() {
    w_.listGuard() = nullptr;
    w_.valuesChecked() = false;
  }
  RefusableList(const RefusableList&) = delete;
  RefusableList& operator=(const RefusableList&) = delete;

  void at(std::size_t i) noexcept { next_ = i; }
  // Whether the list reached a new buffer: the bytes before are the driver's then.
  bool crossed() const noexcept { return crossed_; }
  // Whether the driver can take the list back from a later buffer (BufferDriver::takesBack).
  bool takesBack() const noexcept { return takesBack_; }
  void beforeRefill(BufferWriter& w) override {
    if (crossed_) return; // the driver takes back
    if (w.driverTakesBack()) {
      takesBack_ = true;
    } else {
      checkFrom_(next_);
      w.listGuard() = nullptr;
      w.valuesChecked() = true;
    }
    crossed_ = true;
  }

private:
  BufferWriter& w_;
  CheckFrom& checkFrom_;
  std::size_t next_ = 0;
  bool crossed_ = false;
  bool takesBack_ = false;
};

// A list's writer refuses a list before its count: `write(tracker)` writes the list (count, then
// elements, each element's writer refusing what it cannot write), calling tracker.at(i) before
// element i. When an element is refused in the buffer the count went to, the writer's position
// goes back to the count's. When the list reaches a later buffer, a driver that takes back
// (BufferDriver::takesBack) returns there on a refusal; for any other, the elements left are
// checked with `checkFrom(i)` (elements from i on) before the driver takes a byte of the list.
// Lists inside a guarded one, and values checked already (under put, putList or a list whose rest
// was checked), are written as they are.
template <class CheckFrom, class Write> void writeRefusable(BufferWriter& w, CheckFrom&& checkFrom, Write&& write) {
  if (w.valuesChecked() || w.listGuard() != nullptr) {
    UntrackedList untracked;
    write(untracked);
    return;
  }
  // The count's room first: a list that starts in a new buffer has nothing to check there.
  w.ensure(8);
  Byte* const start = w.position();
  const std::size_t mark = w.refills();
  RefusableList<std::remove_reference_t<CheckFrom>> guard(w, checkFrom);
  try {
    write(guard);
  } catch (...) {
    if (!guard.crossed())
      w.seek(start);
    else if (guard.takesBack())
      w.takeBack(start, mark);
    throw;
  }
}

// Stores v as 8 bytes big-endian, two's complement.
inline void storeInt64(std::int64_t v, Byte* out) noexcept { platform::base::storeBigEndian(v, out); }

// A count or length: 8 bytes big-endian.
inline void writeCount(BufferWriter& w, std::size_t count) {
  w.ensure(8);
  storeInt64(static_cast<std::int64_t>(count), w.position());
  w.advance(8);
}
// Reads a count; a negative one fails at the count's own offset, consuming nothing. Inlined: it
// starts every list and string.
[[gnu::always_inline]] inline std::uint64_t readCount(Reader& r) {
  if (!r.prefetch(8)) [[unlikely]]
    r.fail(messages::endOfInput);
  const auto count = Reader::loadBigEndian<std::int64_t>(r.current());
  if (count < 0) [[unlikely]]
    r.fail(messages::negativeCount);
  r.skip(8);
  return static_cast<std::uint64_t>(count);
}

// Elements that take no bytes one list may hold. Each is backed by no input, so without a bound a count of a few
// bytes would make a reader loop and allocate without end. Reading the one after the last fails with the end-of-input
// message, as if it needed input; writers refuse a longer list before writing any of it.
inline constexpr std::uint64_t maxBytelessElements = 256;

// Refuses, with std::invalid_argument, a list of `count` values of a codec that writes no bytes for any value, when
// the readers would refuse it.
void checkBytelessCount(std::size_t count);

// The reallocation is out of line: list readers are on the recursive paths of nested values, and
// their frames stay small when the moving of elements is not inlined into them.
template <class V> [[gnu::noinline]] void reserveExactly(V& out, std::size_t n) { out.reserve(n); }

// Appends one element built from `init`, out of line for the same reason: the readers append into
// room they reserved, yet emplace_back carries its growth path, whose temporaries would otherwise
// sit on the frame of every nested list being read (under AddressSanitizer each in a guarded slot).
template <class T, class... Init> [[gnu::noinline]] T& appendElement(std::vector<T>& out, Init&&... init) {
  return out.emplace_back(std::forward<Init>(init)...);
}

// Makes room for `n` more elements: at least twice the room when it must grow, but never beyond the `count`
// announced, so that a list read whole holds no more memory than its elements.
template <class V> void roomForMore(V& out, std::size_t n, std::uint64_t count) {
  if (out.capacity() - out.size() < n) [[unlikely]] {
    const std::size_t doubled = std::max(2 * out.capacity(), out.size() + n);
    reserveExactly(out, static_cast<std::size_t>(std::min<std::uint64_t>(count, doubled)));
  }
}
template <class V> void roomForOneMore(V& out, std::uint64_t count) { roomForMore(out, 1, count); }

// Reads a list's `count` elements into `out` (emptied first), each appended by `appendOne()`: with the up-front
// reservation of the reader, growth toward the count, and, for elements that may take no bytes (`minSize` 0), the
// bound on those that take none.
// Inlined into each list reader, so that on the recursive paths of nested values a list and the lists inside it
// take one frame, rather than a frame each for the reader and for this loop.
template <std::size_t minSize, class T, class AppendOne>
[[gnu::always_inline]] inline void readElementsInto(Reader& r, std::uint64_t count, std::vector<T>& out,
                                                    AppendOne&& appendOne) {
  out.clear();
  if (count == 0) return; // the commonest list, with nothing to reserve
  Reader::Reservation reservation(r, count, minSize, sizeof(T));
  std::uint64_t reserved = reservation.elements();
  if (reserved > out.capacity()) reserveExactly(out, reserved);
  std::uint64_t byteless = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    if (i >= reserved) [[unlikely]] {
      reserved = reservation.grow(static_cast<std::size_t>(i), count, minSize, sizeof(T));
      if (reserved > out.capacity()) reserveExactly(out, reserved);
    }
    if constexpr (minSize == 0) {
      const std::int64_t before = r.offset();
      appendOne();
      if (r.offset() == before && ++byteless > maxBytelessElements) [[unlikely]]
        r.fail(messages::endOfInput);
    } else {
      appendOne();
    }
  }
}

} // namespace platform::stream
