#include "handlecodec/bin_handle.h"

#include "handlecodec/handle_undo.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace handlecodec {

namespace {

constexpr std::int64_t maxInt = std::numeric_limits<Int>::max();

// Built in static storage and never destroyed, as endOfInputError() below, so that handles open
// and fail as ever from the destructors of static objects and from exit handlers.
const std::shared_ptr<const UserData>& initialUserData() {
  using Shared = std::shared_ptr<const UserData>;
  alignas(Shared) static unsigned char storage[sizeof(Shared)];
  static const Shared& shared = *new (storage) Shared(std::make_shared<const UserData>(noUserData()));
  return shared;
}

// A handle over a buffer whose bytes from `written` on are zero.
BinHandle newHandle(Int capacity, BinBuffer buffer, Int written) {
  return BinHandle(initialUserData(), std::make_shared<Int>(0),
                   std::make_shared<BinHandle::Store>(BinHandle::Store::over(capacity, std::move(buffer), written)));
}

[[noreturn]] void tooLarge(const char* operation) {
  throw platform::base::ErrorCall(std::string("handlecodec.") + operation + ": size exceeds the largest Int",
                                  std::string("handlecodec.") + operation);
}

} // namespace

const platform::base::IOError& endOfInputError() {
  using platform::base::IOError;
  alignas(IOError) static unsigned char storage[sizeof(IOError)];
  static const IOError& error =
      *new (storage) IOError(platform::base::IOErrorKind::EndOfFile, "binaryfront.getPrim", "");
  return error;
}

void throwEndOfInput() { throw endOfInputError(); }

void BinHandle::growFor(Int c, std::size_t n) {
  if (n > static_cast<std::size_t>(maxInt)) tooLarge("expandBin");
  const std::int64_t end = static_cast<std::int64_t>(c) + static_cast<std::int64_t>(n);
  if (end <= store_->capacity && store_->undo != nullptr) {
    detail::HandleUndo::reach(*store_, static_cast<Int>(end));
    return;
  }
  expand(end);
}

void BinHandle::handOut(Int end) const { detail::HandleUndo::handOut(*store_, std::min(end, store_->capacity)); }

void BinHandle::expand(std::int64_t end) const {
  const Int old = store_->capacity;
  std::int64_t size = old;
  if (size == 0 && end >= 0) size = 1;
  while (size <= end) {
    size *= 2;
    if (size > maxInt) tooLarge("expandBin");
  }
  BinBuffer fresh = std::make_shared_for_overwrite<Byte[]>(static_cast<std::size_t>(size));
  if (old > 0) std::memcpy(fresh.get(), store_->buffer.get(), static_cast<std::size_t>(old));
  std::memset(fresh.get() + old, 0, static_cast<std::size_t>(size - old));
  store_->capacity = static_cast<Int>(size);
  store_->buffer = std::move(fresh);
  // No undo saves bytes of the new buffer: every undo begun before holds the old one, whose bytes
  // writes no longer reach.
  store_->writeEnd = store_->capacity;
  store_->loadEnd = store_->capacity;
  store_->loadStart = 0;
}

BinHandle openBinMem(Int size) {
  if (size <= 0) throw platform::base::ErrorCall("handlecodec.openBinMem: size must be >= 0", "handlecodec.openBinMem");
  return newHandle(size, std::make_shared<Byte[]>(static_cast<std::size_t>(size)), 0);
}

BinHandle unsafeUnpackBinBuffer(const platform::bytes::ByteString& bytes) {
  if (bytes.size() > static_cast<std::size_t>(maxInt)) tooLarge("unsafeUnpackBinBuffer");
  BinBuffer view(std::const_pointer_cast<void>(bytes.owner()), const_cast<Byte*>(bytes.data()));
  return newHandle(static_cast<Int>(bytes.size()), std::move(view), static_cast<Int>(bytes.size()));
}

BinHandle dataHandle(const BinData& data) {
  if (data.size < 0)
    throw platform::base::ErrorCall("handlecodec.dataHandle: size must be >= 0", "handlecodec.dataHandle");
  if (!data.valid())
    throw platform::base::ErrorCall("handlecodec.dataHandle: size exceeds the buffer", "handlecodec.dataHandle");
  return newHandle(data.size, data.buffer, data.size);
}

// The block's holder may store anywhere in the buffer.
BinData handleData(const BinHandle& h) {
  h.growToCursor();
  h.prepareDirectStores(h.capacity());
  return BinData{h.cursor(), h.store_->buffer, h.capacity()};
}

// The bytes before the cursor may be stored through a handle over the byte string.
platform::bytes::ByteString bufferBytes(const BinHandle& h) {
  h.growToCursor();
  h.prepareDirectStores(h.cursor());
  return platform::bytes::ByteString(h.buffer(), h.data(), static_cast<std::size_t>(h.cursor()));
}

void seekBin(BinHandle& h, Int offset) {
  if (offset < 0) throw platform::base::ErrorCall("handlecodec.seekBin: position must be >= 0", "handlecodec.seekBin");
  if (offset >= h.capacity()) h.expand(offset);
  h.setCursorUnchecked(offset);
}

void expandBin(BinHandle& h, Int end) { h.expand(end); }

const UserData& getUserData(const BinHandle& h) noexcept { return h.userData(); }

BinHandle setUserData(const BinHandle& h, UserData userData) {
  return h.withUserData(std::make_shared<const UserData>(std::move(userData)));
}

} // namespace handlecodec
