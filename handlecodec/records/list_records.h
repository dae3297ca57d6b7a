#pragma once
// Records of lists and containers. All share the list form: the element count in the `Int` form,
// then the elements one after another. Sets and integer maps write their ascending listing;
// arrays write their two bounds and then their elements as a list.
//
// Reading is guarded against hostile counts: room is reserved for no more elements than the
// remaining bytes could hold, and for no more than a fixed number of bytes of elements (see
// platform/base/reservation.h), the rest growing as elements arrive; a negative count (which no
// writer produces and which can never be counted down to zero) reads elements until the input
// ends, failing with the end-of-input error, or fails at once with it when an element takes no
// bytes; and a list may hold at most `maxBytelessElements` (256) elements that take no bytes
// (such as unit values), fewer of larger values (256 bytes of them, `maxBytelessElementsOf`),
// one more failing with the end-of-input error, so that a few bytes of counts cannot make a
// reader loop or allocate without end. Writers of lists, non-empty lists, sets and arrays refuse a
// list with more elements that take no bytes than that, so that what is written reads back, and
// leave the handle as it was: by the count, before any byte, when the elements never take bytes;
// when the elements' records or hooks decide, by counting them as they are written once, in
// place, and putting the handle back (cursor, buffer, capacity, high-water mark and bytes, see
// handle_undo.h) on the first one too many. The hooks have then run for the elements written
// before it.
//
// Values that must be checked when built (a non-empty list, an array's range) are checked right
// after all their bytes have been read.

#include "handlecodec/handle_undo.h"
#include "handlecodec/library_errors.h"
#include "handlecodec/records/array.h"
#include "handlecodec/records/basic_records.h"
#include "handlecodec/records/int_form.h"
#include "handlecodec/records/tuple_records.h"
#include "platform/base/non_empty.h"
#include "platform/base/reservation.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace handlecodec {

using platform::base::NonEmpty;

// Integer-keyed maps: keys are machine integers, listed in ascending order.
template <class V> using IntMap = std::map<Int, V>;

// The list form of `range` (of known size), each element through `put_`.
template <class Range, class Put_> void putListForm(BinHandle& h, const Range& range, Put_&& put_) {
  putCountForm(h, std::size(range));
  for (const auto& x : range) put_(h, x);
}

// Elements of no bytes that one list may hold: each is backed by no input, so their number is
// bounded to keep nested lists of them from multiplying without end.
inline constexpr Int maxBytelessElements = 256;
// The same bound in bytes of the values they become: 256 units, 128 pairs of units, one element
// of 256 bytes or more.
template <class T>
inline constexpr Int maxBytelessElementsOf = std::max<Int>(1, maxBytelessElements / static_cast<Int>(sizeof(T)));

namespace detail {

[[noreturn]] void throwUnreadableByteless(std::size_t count, Int most);

// Writes the list of `count` elements that `each(put)` hands to `put` one by one, after `head`
// (the count, for an array its bounds first). Elements of Writes::unknown past the bound are
// counted as they are written, one cursor test each, and the list is refused on the first one of
// no bytes too many, or when an element throws, with the handle put back as it was.
template <const auto& Elem, class Head, class Each>
void putCountingByteless(BinHandle& h, std::size_t count, const Head& head, const Each& each) {
  constexpr std::size_t most = maxBytelessElementsOf<RecordValue<Elem>>;
  HandleUndo undo(h, count);
  try {
    head(h);
    std::size_t byteless = 0;
    each([&](const auto& x) {
      const Int before = h.cursor();
      Elem.put_(h, x);
      undo.itemDone();
      if (h.cursor() == before && ++byteless > most) throwUnreadableByteless(count, static_cast<Int>(most));
    });
  } catch (...) {
    undo.restore();
    throw;
  }
}

// A list of more elements of no bytes than a reader takes would not read back: refused with
// std::invalid_argument, leaving the handle as it was. Elements that always take bytes cost
// nothing here, elements that never do cost one test of the count before any byte, and others (as
// their hooks or values decide) one test of the cursor each, but only when there are more of them
// than the bound. The elements are written once, so their hooks run once each.
template <const auto& Elem, class Head, class Each>
void putBoundedList(BinHandle& h, std::size_t count, const Head& head, const Each& each) {
  if constexpr (Elem.writes != Writes::bytes) {
    constexpr std::size_t most = maxBytelessElementsOf<RecordValue<Elem>>;
    if (count > most) {
      if constexpr (Elem.writes == Writes::nothing)
        throwUnreadableByteless(count, static_cast<Int>(most));
      else
        return putCountingByteless<Elem>(h, count, head, each);
    }
  }
  head(h);
  each([&h](const auto& x) { Elem.put_(h, x); });
}
// The same for the list form of a range, in order.
template <const auto& Elem, class Range> void putBoundedListOf(BinHandle& h, const Range& xs) {
  if constexpr (requires { ListWriterOf<Elem>::put(h, xs); })
    if (ListWriterOf<Elem>::put(h, xs)) return;
  const std::size_t count = std::size(xs);
  putBoundedList<Elem>(
      h, count, [count](BinHandle& hh) { putCountForm(hh, count); },
      [&xs](const auto& put) {
        for (const auto& x : xs) put(x);
      });
}

// What a negative count leads to: elements are read until one fails; an element of no bytes
// means the input would never end the list.
template <class Get> [[noreturn]] void readUnendingList(BinHandle& h, Get& get) {
  for (;;) {
    const Int before = h.cursor();
    (void)get(h);
    if (h.cursor() == before) throwEndOfInput();
  }
}
} // namespace detail

// Reads the list form, each element through `get`.
template <class T, class Get> std::vector<T> getListForm(BinHandle& h, Get&& get) {
  const Int count = getIntForm(h);
  if (count < 0) detail::readUnendingList(h, get);
  std::vector<T> out;
  out.reserve(platform::base::reservationFor(static_cast<std::uint64_t>(count), remainingBytes(h), 1, sizeof(T)));
  Int byteless = 0;
  for (Int i = 0; i < count; ++i) {
    const Int before = h.cursor();
    out.push_back(get(h));
    if (h.cursor() == before && ++byteless > maxBytelessElementsOf<T>) throwEndOfInput();
  }
  return out;
}

// The byte-list workers: the list form of a list of single bytes, moved with one bulk copy.
void putByteList(BinHandle& h, std::span<const Byte> bytes);
// A count beyond the capacity (or a negative one) consumes every byte up to the capacity, then
// fails with the end-of-input error, as a byte-by-byte read does.
std::vector<Byte> getByteList(BinHandle& h);
// The same, as a view of the bytes inside the handle's buffer; valid until the buffer grows.
std::span<const Byte> getByteListView(BinHandle& h);

namespace detail {

// The record's reader as a callable the compiler can inline into the loops.
template <const auto& Record> inline constexpr auto getOf = [](BinHandle& h) { return Record.get(h); };

template <const auto& Elem> void putList(BinHandle& h, const std::vector<RecordValue<Elem>>& xs) {
  if constexpr (requires { typename Leb128FormOf<Elem>::Wire; }) {
    // Machine integers, which always take bytes: one loop with the cursor in a local.
    static_assert(Elem.writes == Writes::bytes);
    putCountForm(h, xs.size());
    leb128_detail::putEach<typename Leb128FormOf<Elem>::Wire, Leb128FormOf<Elem>::isSigned>(h, xs);
  } else {
    putBoundedListOf<Elem>(h, xs);
  }
}
template <const auto& Elem> std::vector<RecordValue<Elem>> getList(BinHandle& h) {
  return getListForm<RecordValue<Elem>>(h, getOf<Elem>);
}

template <const auto& Elem> void putNonEmpty(BinHandle& h, const NonEmpty<RecordValue<Elem>>& xs) {
  putBoundedListOf<Elem>(h, xs);
}
template <const auto& Elem> NonEmpty<RecordValue<Elem>> getNonEmpty(BinHandle& h) {
  auto items = getList<Elem>(h);
  if (items.empty()) throw EmptyNonEmptyError();
  return NonEmpty<RecordValue<Elem>>::fromVector(std::move(items));
}

template <const auto& Elem> void putSet(BinHandle& h, const std::set<RecordValue<Elem>>& xs) {
  putBoundedListOf<Elem>(h, xs);
}
template <const auto& Elem> std::set<RecordValue<Elem>> getSet(BinHandle& h) {
  auto list = getList<Elem>(h);
  return std::set<RecordValue<Elem>>(std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
}

template <const auto& Value> void putIntMap(BinHandle& h, const IntMap<RecordValue<Value>>& m) {
  // The bytes of the pair record over (key, value), without copying the value into a pair.
  putListForm(h, m, [](BinHandle& hh, const auto& kv) {
    binaryInt.put_(hh, kv.first);
    Value.put_(hh, kv.second);
  });
}
template <const auto& Value> IntMap<RecordValue<Value>> getIntMap(BinHandle& h) {
  IntMap<RecordValue<Value>> m;
  for (auto& [k, v] : getListForm<std::pair<Int, RecordValue<Value>>>(h, getOf<binaryPair<binaryInt, Value>>))
    m.insert_or_assign(k, std::move(v));
  return m;
}

template <const auto& Index, const auto& Elem>
void putArray(BinHandle& h, const Array<RecordValue<Index>, RecordValue<Elem>>& a) {
  const std::size_t count = a.size() > 0 ? static_cast<std::size_t>(a.size()) : 0;
  putBoundedList<Elem>(
      h, count,
      [&a](BinHandle& hh) {
        Index.put_(hh, a.lower());
        Index.put_(hh, a.upper());
        putIntForm(hh, a.size());
      },
      [&a, count](const auto& put) {
        for (std::size_t slot = 0; slot < count; ++slot) put(a.at(slot));
      });
}
template <const auto& Index, const auto& Elem> Array<RecordValue<Index>, RecordValue<Elem>> getArray(BinHandle& h) {
  auto lower = Index.get(h);
  auto upper = Index.get(h);
  return Array<RecordValue<Index>, RecordValue<Elem>>(std::move(lower), std::move(upper), getList<Elem>(h));
}

} // namespace detail

template <const auto& Elem>
inline constexpr auto binaryList = [] {
  using L = std::vector<RecordValue<Elem>>;
  return recordFromPut_<L, &detail::putList<Elem>, &detail::getList<Elem>, Writes::bytes>();
}();
// An empty list read as a non-empty one throws EmptyNonEmptyError once its bytes are consumed.
template <const auto& Elem>
inline constexpr auto binaryNonEmpty = [] {
  using L = NonEmpty<RecordValue<Elem>>;
  return recordFromPut_<L, &detail::putNonEmpty<Elem>, &detail::getNonEmpty<Elem>, Writes::bytes>();
}();
// Ordered by the element type's operator<; equal elements read collapse into one.
template <const auto& Elem>
inline constexpr auto binarySet = [] {
  using S = std::set<RecordValue<Elem>>;
  return recordFromPut_<S, &detail::putSet<Elem>, &detail::getSet<Elem>, Writes::bytes>();
}();
// Entries are (key in the `Int` form, value); the last entry read for a key wins.
template <const auto& Value>
inline constexpr auto binaryIntMap = [] {
  using M = IntMap<RecordValue<Value>>;
  return recordFromPut_<M, &detail::putIntMap<Value>, &detail::getIntMap<Value>, Writes::bytes>();
}();
// Bounds through the index record, then the elements as a list; range operations from Ix. A
// range whose size does not fit a machine integer throws NegativeRangeError once the bytes are
// consumed; slots the stream leaves unfilled throw UndefinedElementError when used.
template <const auto& Index, const auto& Elem>
inline constexpr auto binaryArray = [] {
  using A = Array<RecordValue<Index>, RecordValue<Elem>>;
  return recordFromPut_<A, &detail::putArray<Index, Elem>, &detail::getArray<Index, Elem>, Writes::bytes>();
}();

} // namespace handlecodec
