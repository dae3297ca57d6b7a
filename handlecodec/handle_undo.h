#pragma once
// Putting a handle back as it stood: its cursor, its store (capacity, buffer, high-water mark) and
// the bytes of its buffer from the cursor on.
//
// Bytes at or past the high-water mark are zero, so putting them back is zeroing them. Bytes below
// it are saved only as writes reach them: while an undo is active, the store's write end stands
// at the end of what it has saved, and a write past it makes the undo save the next stretch
// first, so an undo costs what is written over, not the distance to the mark: each stretch is
// copied once, into blocks that fill one after another, and is sized by where the writes are
// projected to end (handle_undo.cpp), so little more is saved than written over. Putting back
// stores only the bytes that differ from what was saved. Undos nest; each saves the bytes as they
// stood when it began. Bytes its buffer no longer receives once the handle grows need no saving.
// Bytes stored before the undo's start need none either: they stay, and when the handle grew,
// putting back stores into the old buffer those of the grown one that differ (below the mark the
// undo began with, from which on bytes are zeroed). Bytes handed out for storing (`writableData`,
// `handleData`, `bufferBytes`) are saved first, and still count as written once put back, as their
// holder may store into them later.
//
// An undo is for one handle on one thread, and ends before the handle is used elsewhere.

#include <cstddef>
#include <memory>

#include "handlecodec/bin_handle.h"

namespace handlecodec::detail {

class HandleUndo {
public:
  // `items`: how many items (a list's elements) the writes to come store, one after another, when
  // the caller tells when each is done (`itemDone`), so that the undo can project how far they
  // reach; 0 when it cannot tell.
  explicit HandleUndo(const BinHandle& h, std::size_t items = 0);
  ~HandleUndo();
  HandleUndo(const HandleUndo&) = delete;
  HandleUndo& operator=(const HandleUndo&) = delete;

  // Puts the handle back as it stood when the undo began.
  void restore() noexcept;
  // The writes of one more item have been made.
  void itemDone() noexcept { ++done_; }

  // Before a write to [store.writeEnd, end), end at most the capacity: every undo of the store
  // that holds its current buffer saves what it has not saved below `end`; the write end is then
  // past `end`.
  static void reach(BinHandle::Store& store, Int end);
  // Before bytes below `end` (at most the capacity) are handed out for storing: the same, and each
  // of those undos keeps them counted as written when it puts the handle back.
  static void handOut(BinHandle::Store& store, Int end);

private:
  // Bytes [from, from + size) of the old buffer as they stood, in room for `room` of them; blocks
  // are chained newest first, and only the newest fills up.
  struct SavedBlock {
    SavedBlock* next;
    Int from;
    Int size;
    Int room;
    Byte* bytes() noexcept { return reinterpret_cast<Byte*>(this + 1); }
  };

  void saveUpTo(const BinHandle::Store& store, Int end);
  // The write end that the undos of the store leave to writers.
  static Int writeEndOf(const BinHandle::Store& store) noexcept;

  std::shared_ptr<BinHandle::Store> live_;
  std::shared_ptr<Int> cursorCell_;
  Int cursor_;
  BinHandle::Store saved_;
  // The bytes [cursor_, savedEnd_) as they stood, below mark_ (the old high-water mark within the
  // capacity), in the chain of blocks.
  Int mark_;
  Int savedEnd_;
  // The end of the bytes of the old buffer handed out for storing since the undo began.
  Int handedOut_ = 0;
  SavedBlock* blocks_ = nullptr;
  HandleUndo* outer_;
  std::size_t items_;
  std::size_t done_ = 0;
};

} // namespace handlecodec::detail
