#pragma once
// The memory handle: a growable byte buffer with a cursor, and the caller's user data.
//
// A handle is a small value of three shared references: the user data, the cursor cell and the
// store (capacity cell and buffer reference). Copies share the cells they hold, so writing or
// seeking through a copy moves the cursor of the original. Buffers never move; growth puts a new,
// larger buffer into the store and leaves the old one intact for whoever still refers to it.
// Reads are bounded by the capacity alone; bytes never written read as zero. The store keeps a
// high-water mark of the bytes written, so that a writer storing a whole word at once knows when
// the bytes after its value are still zero and need not be read back; bytes handed out for storing
// (`writableData`, `handleData`, `withBinBuffer`) count as written, as their holder may store into
// them (also once a refused list has put the handle back), while `data` and `buffer` hand out bytes
// to read.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "handlecodec/bin.h"
#include "handlecodec/int_types.h"
#include "handlecodec/user_data.h"
#include "platform/base/errors.h"
#include "platform/bytes/byte_string.h"

namespace handlecodec {

namespace detail {
class HandleUndo;
}

// A shared, non-moving byte buffer.
using BinBuffer = std::shared_ptr<Byte[]>;
// The same, for reading only.
using ConstBinBuffer = std::shared_ptr<const Byte[]>;

// A detached byte block: the first `size` bytes of `buffer` are meaningful. `bufferSize` is how
// many bytes the buffer holds; a block with size < 0 or size > bufferSize is refused wherever it
// is used, so that it never claims bytes its buffer does not have.
struct BinData {
  Int size = 0;
  BinBuffer buffer;
  Int bufferSize = 0;

  bool valid() const noexcept { return 0 <= size && size <= bufferSize && (buffer != nullptr || bufferSize == 0); }
};

// The shared end-of-input error every failed read raises: kind end of file, location
// "binaryfront.getPrim".
const platform::base::IOError& endOfInputError();
[[noreturn]] void throwEndOfInput();

class BinHandle {
public:
  // The capacity cell and the buffer reference, which deferred readers share with their handle.
  struct Store {
    Int capacity = 0;
    // No byte at or past this offset has been written since the buffer was cleared: those bytes
    // are zero. A buffer the handle did not clear itself counts as written up to its capacity.
    Int written = 0;
    // Writers store below this offset without asking; it is the capacity, but lower while an undo
    // has still to save the bytes from here on before they are written over.
    Int writeEnd = 0;
    // Loads that read more than a reader asks for (a word at a time) stay within [loadStart,
    // loadEnd): the whole capacity, but the value's own bytes in a deferred value's reader.
    Int loadEnd = 0;
    Int loadStart = 0;
    BinBuffer buffer;
    // The innermost undo saving bytes of this buffer as writes reach them, or null.
    detail::HandleUndo* undo = nullptr;

    // A store of `capacity` bytes of `buffer`, those from `written` on zero.
    static Store over(Int capacity, BinBuffer buffer, Int written) noexcept {
      return Store{capacity, written, capacity, capacity, 0, std::move(buffer), nullptr};
    }
  };

  BinHandle(std::shared_ptr<const UserData> userData, std::shared_ptr<Int> cursor,
            std::shared_ptr<Store> store) noexcept
      : usr_(std::move(userData)), off_(std::move(cursor)), store_(std::move(store)) {}

  Int cursor() const noexcept { return *off_; }
  Int capacity() const noexcept { return store_->capacity; }
  // The current buffer's first byte; valid until the next growth.
  const Byte* data() const noexcept { return store_->buffer.get(); }
  // The same, for a caller that stores bytes anywhere below the capacity itself; every byte then
  // counts as written.
  Byte* writableData() const {
    prepareDirectStores(store_->capacity);
    return store_->buffer.get();
  }
  // Bytes below `end` may have been stored by whoever was handed the buffer, not through this
  // handle: they count as written, so that no later store assumes they are still zero.
  void countAsWritten(Int end) const noexcept {
    if (end > store_->written) store_->written = end;
  }
  Int written() const noexcept { return store_->written; }
  // Bytes below `end` are about to be handed out for storing, not through this handle: an undo
  // saves them first, and they count as written, also once the undo puts the handle back.
  void prepareDirectStores(Int end) const {
    if (store_->undo != nullptr) handOut(end);
    countAsWritten(end);
  }
  // Where loads ahead of the cursor must stop, and where loads behind it may begin.
  Int loadEnd() const noexcept { return store_->loadEnd; }
  Int loadStart() const noexcept { return store_->loadStart; }
  // The current buffer, shared, for reading; it stays alive while held, even after growth.
  ConstBinBuffer buffer() const noexcept { return store_->buffer; }
  const UserData& userData() const noexcept { return *usr_; }
  const std::shared_ptr<const UserData>& sharedUserData() const noexcept { return usr_; }

  // Whether n bytes may be stored at the cursor without asking: never once the cursor stands at or
  // past the write end, however it got there (the room is signed, and compared exactly with n).
  bool writeFits(std::size_t n) const noexcept {
    return std::cmp_less_equal(n, std::int64_t{store_->writeEnd} - *off_);
  }
  // Writes a run of n bytes at the cursor: grows the buffer when cursor + n passes the capacity,
  // advances the cursor by n and returns where the n bytes are to be stored.
  Byte* writeBytes(std::size_t n) {
    if (!writeFits(n)) growFor(*off_, n);
    return writeBytesWithin(n);
  }
  // The same for a run a caller has found to fit (writeFits(n)).
  Byte* writeBytesWithin(std::size_t n) noexcept {
    const Int c = *off_;
    const Int end = c + static_cast<Int>(n);
    *off_ = end;
    if (end > store_->written) store_->written = end;
    return store_->buffer.get() + c;
  }
  // Reads a run of n bytes at the cursor: raises the end-of-input error, changing nothing, when
  // cursor + n passes the capacity; otherwise advances the cursor by n and returns the bytes.
  const Byte* readBytes(std::size_t n) {
    const Int c = *off_;
    if (std::cmp_greater(n, std::int64_t{store_->capacity} - c)) throwEndOfInput();
    *off_ = c + static_cast<Int>(n);
    return store_->buffer.get() + c;
  }

  // Moves the cursor with no test; for codecs that have checked the position themselves.
  void setCursorUnchecked(Int c) noexcept { *off_ = c; }

  // Direct access for loops that write many values with the cursor kept in a local: `begin`
  // takes the cursor, the write end (as `capacity`), the buffer and the high-water mark once; the
  // loop stores below that end only; `commit` puts the cursor and the mark back. Anything that
  // may grow the buffer must run between a commit and a new begin.
  struct Run {
    Byte* base;
    Int cursor;
    Int capacity;
    Int written;
  };
  Run beginRun() const noexcept { return Run{store_->buffer.get(), *off_, store_->writeEnd, store_->written}; }
  void commit(const Run& run) noexcept {
    *off_ = run.cursor;
    store_->written = run.written;
  }

  // Growth to hold the end offset `end`: the capacity doubles from the old one to the first value
  // strictly greater than `end` (a capacity of 0 counts as 1), the whole old capacity is copied
  // and the buffer is replaced even when it was large enough. A capacity that would pass the
  // largest Int is an ErrorCall; nothing changes then. Growth changes the shared store, not the
  // handle's own cells, so it is open to any handle of the store.
  void expand(std::int64_t end) const;
  // A cursor past the capacity (a second cursor a refused list's hook moved into space the
  // refusal gave back) grows the buffer to hold it, as a write there does, so that the bytes
  // before it exist; otherwise nothing changes.
  void growToCursor() const {
    if (*off_ > store_->capacity) expand(*off_);
  }

  // A handle with the same user data and store but a cursor cell of its own, at 0.
  BinHandle withOwnCursor() const { return BinHandle(usr_, std::make_shared<Int>(0), store_); }
  // A handle with other user data and the same three cells.
  BinHandle withUserData(std::shared_ptr<const UserData> userData) const {
    return BinHandle(std::move(userData), off_, store_);
  }

private:
  // The one writer of the shared buffer itself, which counts it all as written.
  friend BinData handleData(const BinHandle& h);
  friend class detail::HandleUndo;

  // A write of n bytes at c passes the write end: the buffer grows, or an undo saves what the
  // write reaches below the capacity.
  [[gnu::noinline]] void growFor(Int c, std::size_t n);
  // Bytes below `end` are handed out for storing while an undo is active: see prepareDirectStores.
  [[gnu::noinline]] void handOut(Int end) const;

  std::shared_ptr<const UserData> usr_;
  std::shared_ptr<Int> off_;
  std::shared_ptr<Store> store_;
};

// A new handle over a new zeroed buffer of exactly `size` bytes; size <= 0 is the ErrorCall
// "handlecodec.openBinMem: size must be >= 0".
BinHandle openBinMem(Int size);
// A handle over the byte string's own storage (no copy); writes within its capacity change that
// storage in place.
BinHandle unsafeUnpackBinBuffer(const platform::bytes::ByteString& bytes);
// A handle over a BinData's buffer (no copy), capacity = its size.
BinHandle dataHandle(const BinData& data);
// The bytes before the cursor, as a BinData over the current buffer (no copy). A cursor past the
// capacity grows the buffer to hold it first, so that the block never claims bytes its buffer
// does not have.
BinData handleData(const BinHandle& h);

// The bytes [0, cursor) of the current buffer as a byte string (no copy), given to `action`; a
// cursor past the capacity grows the buffer to hold it first, as handleData does.
platform::bytes::ByteString bufferBytes(const BinHandle& h);
template <class Action> decltype(auto) withBinBuffer(const BinHandle& h, Action&& action) {
  return std::forward<Action>(action)(bufferBytes(h));
}

template <class T = void> Bin<T> tellBin(const BinHandle& h) noexcept { return Bin<T>{h.cursor()}; }

// Moves the cursor to `offset`, growing the buffer first when offset >= capacity. A negative
// offset is the ErrorCall "handlecodec.seekBin: position must be >= 0" and leaves the cursor.
void seekBin(BinHandle& h, Int offset);
template <class T> void seekBin(BinHandle& h, Bin<T> p) { seekBin(h, p.offset); }

void expandBin(BinHandle& h, Int end);

const UserData& getUserData(const BinHandle& h) noexcept;
BinHandle setUserData(const BinHandle& h, UserData userData);

inline void putByte(BinHandle& h, Byte b) { *h.writeBytes(1) = b; }
inline Byte getByte(BinHandle& h) { return *h.readBytes(1); }

} // namespace handlecodec
