#pragma once
// The door from the stream framework to the engine, for the framework's users: the framework's
// codec of every syntax-tree type, and of a list of them, is the engine, so that what they build
// over the records (binaryList<binaryExp>(), pairs and optional values over records, the
// framework's codecs of tuples of syntax-tree values) composes with it. The engine itself never
// passes through here: it writes and reads every field, list, optional value, pair and tuple
// itself (engine.h).

#include <span>
#include <vector>

#include "astcodec/core/shape.h"
#include "platform/stream/stream.h"

namespace astcodec::core {

// The engine's entry points, defined in engine.h.
template <SyntaxType T> void put(BufferWriter& w, const T& value);
template <SyntaxType T> void readInto(Reader& r, T& out);
// A list: the count as 8 bytes big-endian, then each element's own bytes.
template <class E> void putList(BufferWriter& w, std::span<const E> values);
// Reads a list into `out`, each element built in place.
template <class E> void readList(Reader& r, std::vector<E>& out);
// Throws what put would throw for `value`, before anything is copied or written (write_check.h).
template <SyntaxType T> void checkWritable(const T& value);
// The same check inside `depth` open levels of nesting (sums and type representations around it).
template <SyntaxType T> void checkWritable(const T& value, int& depth);

} // namespace astcodec::core

namespace platform::stream {

template <astcodec::core::SyntaxType T> struct Codec<T> {
  static constexpr bool writesNothing = astcodec::core::EncodesNothing<T>::value;
  static void checkWritable(const T& value) { astcodec::core::checkWritable(value); }
  // The same inside `depth` levels of nesting.
  static void checkWritable(const T& value, int depth) { astcodec::core::checkWritable(value, depth); }
  static void write(BufferWriter& w, const T& value) { astcodec::core::put(w, value); }
  static T read(Reader& r) {
    T value;
    astcodec::core::readInto(r, value);
    return value;
  }
  // A refused list leaves nothing of it in the writer (writeRefusable).
  static void writeList(BufferWriter& w, std::span<const T> values) {
    writeRefusable(
        w,
        [values, depth = w.depth()](std::size_t from) {
          checkListWritableAt<T, Codec<T>>(values.subspan(from), depth);
        },
        [&w, values](auto& tracker) {
          if constexpr (writesNothing) checkBytelessCount(values.size());
          writeCount(w, values.size());
          for (std::size_t i = 0; i < values.size(); ++i) {
            tracker.at(i);
            astcodec::core::put(w, values[i]);
          }
        });
  }
};

template <astcodec::core::SyntaxType T> struct Codec<std::vector<T>> {
  static constexpr std::size_t minSize = 8;
  static void checkWritable(const std::vector<T>& values) { checkListWritable<T, Codec<T>>(values); }
  // The same list as the element codec's writeList.
  static void write(BufferWriter& w, const std::vector<T>& values) {
    Codec<T>::writeList(w, std::span<const T>(values));
  }
  static std::vector<T> read(Reader& r) {
    std::vector<T> values;
    astcodec::core::readList(r, values);
    return values;
  }
};

} // namespace platform::stream
