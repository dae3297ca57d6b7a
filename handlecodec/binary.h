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

#include <cstdint>
#include <type_traits>
#include <utility>

#include "handlecodec/bin.h"
#include "handlecodec/bin_handle.h"

namespace handlecodec {

template <class T> struct Binary {
  using Value = T;
  void (*put_)(BinHandle&, const T&);
  Bin<T> (*put)(BinHandle&, const T&);
  T (*get)(BinHandle&);
};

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
template <class T, void (*Put_)(BinHandle&, const T&), T (*Get)(BinHandle&)> constexpr Binary<T> recordFromPut_() {
  return Binary<T>{Put_, &defaultPut<T, Put_>, Get};
}
// A record from a `put` and a `get`, with the default `put_`.
template <class T, Bin<T> (*Put)(BinHandle&, const T&), T (*Get)(BinHandle&)> constexpr Binary<T> recordFromPut() {
  return Binary<T>{&defaultPut_<T, Put>, Put, Get};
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
