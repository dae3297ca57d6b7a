#pragma once
// The handle codec interface: a record of three operations saying how a value of type T is
// written to and read from a handle.
//
// - `put_` writes the value at the cursor; `put` does the same and returns the cursor as it was
//   before the first byte; `get` reads one value at the cursor.
// - Records of plain types are `inline constexpr` constants (`binaryWord64`, `binaryInt`, ...).
// - Records of parameterised types are built by constexpr functions taking the element records
//   as template arguments (references to records of static storage) and are offered as variable
//   templates: `binaryList<binaryInt>`, `binaryList<binaryList<binaryInt>>`. The element
//   operations are compile-time constants, so calls between them inline.
// - `recordFromPut_` and `recordFromPut` fill the missing writer with the default defined by the
//   other one.
// - `writes` says whether the record's values take bytes, so that a list writer knows, without
//   writing, whether a reader could take the list back (see records/list_records.h).

#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "handlecodec/bin.h"
#include "handlecodec/bin_handle.h"

namespace handlecodec {

// What a record writes for one value: at least one byte for every value, no byte for any, or
// either as the value or the handle's hooks decide (also the answer of a record that does not say).
enum class Writes : std::uint8_t { bytes, nothing, unknown };

// What a value made of parts written one after another writes.
constexpr Writes writesOfParts(std::initializer_list<Writes> parts) noexcept {
  bool nothing = true;
  for (const Writes w : parts) {
    if (w == Writes::bytes) return Writes::bytes;
    nothing = nothing && w == Writes::nothing;
  }
  return nothing ? Writes::nothing : Writes::unknown;
}

template <class T> struct Binary {
  using Value = T;
  void (*put_)(BinHandle&, const T&);
  Bin<T> (*put)(BinHandle&, const T&);
  T (*get)(BinHandle&);
  Writes writes = Writes::unknown;
};

// A record's own writer of a whole list of its values, for records that have a faster one than
// writing the values one by one: `put(h, range)` writes the list form and returns true, or writes
// nothing and returns false. Records have none unless they specialise this.
template <const auto& Record> struct ListWriterOf {};

// The value type of the record a template argument refers to.
template <const auto& Record> using RecordValue = typename std::remove_cvref_t<decltype(Record)>::Value;

// The defaults: `put_` runs `put` and drops the position; `put` remembers the cursor, runs
// `put_` and returns the remembered position.
template <class T, auto Put> void defaultPut_(BinHandle& h, const T& x) { (void)Put(h, x); }
template <class T, auto Put_> Bin<T> defaultPut(BinHandle& h, const T& x) {
  const Bin<T> p = tellBin<T>(h);
  Put_(h, x);
  return p;
}

// A record from a `put_` and a `get`, with the default `put`.
template <class T, void (*Put_)(BinHandle&, const T&), T (*Get)(BinHandle&), Writes W = Writes::unknown>
constexpr Binary<T> recordFromPut_() {
  return Binary<T>{Put_, &defaultPut<T, Put_>, Get, W};
}
// A record from a `put` and a `get`, with the default `put_`.
template <class T, Bin<T> (*Put)(BinHandle&, const T&), T (*Get)(BinHandle&), Writes W = Writes::unknown>
constexpr Binary<T> recordFromPut() {
  return Binary<T>{&defaultPut_<T, Put>, Put, Get, W};
}

// Seeks to `p` (growing the buffer when p >= capacity), then reads; the cursor stays after the value.
template <class T> T getAt(const Binary<T>& record, BinHandle& h, Bin<T> p) {
  seekBin(h, p);
  return record.get(h);
}
// Seeks to `p` (growing the buffer when p >= capacity), then writes; the cursor stays after the value.
template <class T> void putAt(const Binary<T>& record, BinHandle& h, Bin<T> p, const T& x) {
  seekBin(h, p);
  record.put_(h, x);
}

// Reads n values in order, folding each into the accumulator with step(index, value, acc)
// before the next one is read.
template <class T, class Acc, class Step>
Acc foldGet(const Binary<T>& record, Word n, BinHandle& h, Acc init, Step&& step) {
  Acc acc = std::move(init);
  for (Word i = 0; i != n; ++i) {
    T a = record.get(h);
    acc = step(i, std::move(a), std::move(acc));
  }
  return acc;
}

} // namespace handlecodec
