#pragma once
// The builder protocol. A writer holds a free range (current, end) and a driver. A step that stores
// N bytes first calls ensure(N); when fewer than N bytes are free (a negative free space counts as
// full) the driver is told "buffer full: N bytes needed, at this position" and hands back a range
// with at least N free bytes. The step then stores without testing again. A size no buffer can
// hold (above PTRDIFF_MAX) is refused with std::length_error.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "platform/bytes/byte_string.h"

namespace platform::bytes {

struct BufferRange {
  Byte* current = nullptr;
  Byte* end = nullptr;
  std::ptrdiff_t free() const noexcept { return end - current; }
};

class BufferDriver {
public:
  virtual ~BufferDriver() = default;
  // The bytes before `position` are final. Returns a range with at least `needed` free bytes.
  virtual BufferRange bufferFull(std::size_t needed, Byte* position) = 0;
  // Whether takeBack can return into a buffer handed back already: the driver then keeps the
  // bytes it was given until the end, and none is seen before.
  virtual bool takesBack() const noexcept { return false; }
  // Returns to `position` in the buffer that was current `refills` buffers ago, dropping what
  // was written from there on. Called only when takesBack().
  virtual BufferRange takeBack(Byte* position, std::size_t refills) noexcept {
    (void)refills;
    return {position, position};
  }
};

class BufferWriter;

// A list being written whose refusal must leave nothing of it in the output: the writer consults
// it before it asks its driver for a new buffer, which makes the bytes before final
// (platform/stream/codec.h, writeRefusable).
class ListGuard {
public:
  // Throws what writing the rest of the list would throw, before the driver is asked.
  virtual void beforeRefill(BufferWriter& w) = 0;

protected:
  ~ListGuard() = default;
};

class BufferWriter {
public:
  BufferWriter(BufferDriver& driver, BufferRange range) noexcept : driver_(&driver), range_(range) {}

  void ensure(std::size_t needed) {
    const std::ptrdiff_t free = range_.free();
    if (free < 0 || static_cast<std::size_t>(free) < needed) [[unlikely]]
      refill(needed);
  }
  Byte* position() const noexcept { return range_.current; }
  BufferRange range() const noexcept { return range_; }
  void advance(std::size_t n) noexcept { range_.current += n; }
  // Moves the position to `p`, which lies in the current range.
  void seek(Byte* p) noexcept { range_.current = p; }

  void writeByte(Byte b) {
    ensure(1);
    *range_.current++ = b;
  }
  // Stores a primitive record's value: one ensure, one store.
  template <class Prim> void write(const Prim&, typename Prim::value_type value) {
    ensure(Prim::width);
    Prim::write(value, range_.current);
    range_.current += Prim::width;
  }
  // Copies a run of bytes, in pieces when it spans buffers.
  void writeBytes(const Byte* bytes, std::size_t n) {
    for (;;) {
      const std::size_t room = range_.free() > 0 ? static_cast<std::size_t>(range_.free()) : 0;
      if (room >= n) {
        if (n != 0) std::memcpy(range_.current, bytes, n);
        range_.current += n;
        return;
      }
      if (room != 0) std::memcpy(range_.current, bytes, room);
      range_.current += room;
      bytes += room;
      n -= room;
      newBuffer(1);
    }
  }
  void writeBytes(std::span<const Byte> bytes) { writeBytes(bytes.data(), bytes.size()); }

  // The count of nested values being written, kept on the writer as the reader keeps its own, so
  // that it lasts across the buffers a driver hands out; the layers above count and bound it
  // (platform/stream/write_depth.h).
  int& depth() noexcept { return depth_; }
  // Whether the values being written were checked already, so that the writers they run do not
  // check them again: put and putList check a value before they copy it, and a list's writer the
  // rest of its elements before the list reaches a new buffer (platform/stream/codec.h,
  // writeRefusable).
  bool& valuesChecked() noexcept { return valuesChecked_; }
  // The list being written that a refusal may still take back whole, consulted only when a new
  // buffer is needed; null when there is none.
  ListGuard*& listGuard() noexcept { return listGuard_; }
  // The buffers the driver handed out after the first; whether it can take back written bytes
  // across them, and going back to `position`, written when refills() was `mark`.
  std::size_t refills() const noexcept { return refills_; }
  bool driverTakesBack() const noexcept { return driver_->takesBack(); }
  void takeBack(Byte* position, std::size_t mark) noexcept {
    range_ = driver_->takeBack(position, refills_ - mark);
    refills_ = mark;
  }

private:
  // Asks the driver for `needed` bytes. No buffer holds more than PTRDIFF_MAX bytes, so a larger
  // size is refused with std::length_error, the driver not asked.
  void refill(std::size_t needed) {
    if (needed > static_cast<std::size_t>(PTRDIFF_MAX)) [[unlikely]]
      refuseSize();
    newBuffer(needed);
  }
  void newBuffer(std::size_t needed) {
    if (listGuard_ != nullptr) [[unlikely]]
      listGuard_->beforeRefill(*this);
    range_ = driver_->bufferFull(needed, range_.current);
    ++refills_;
  }
  [[noreturn, gnu::cold, gnu::noinline]] static void refuseSize() {
    throw std::length_error("BufferWriter::ensure: more bytes than a buffer can hold");
  }

  BufferDriver* driver_;
  BufferRange range_;
  int depth_ = 0;
  bool valuesChecked_ = false;
  ListGuard* listGuard_ = nullptr;
  std::size_t refills_ = 0;
};

} // namespace platform::bytes
