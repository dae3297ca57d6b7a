#pragma once
// Storage of the in-memory driver's default-sized chunks, recycled. When the last byte string
// over a chunk is released its block goes back to a bounded free list rather than to malloc, and
// the next encoding writes into memory that is already mapped: glibc gives a freed heap top back
// to the kernel, and an encoding after it would fault every page in again, zero-filled.
//
// The cache holds at most chunkCacheLimit() bytes of free blocks (64 MiB by default; none in
// sanitizer builds, so that AddressSanitizer sees a chunk used after its release). It is safe to
// use from any number of threads.

#include <cstddef>
#include <memory>

#include "platform/bytes/byte_string.h"

namespace platform::bytes {

// Writable storage of `size` bytes, not initialised. Blocks of `cachedChunkSize` bytes come from
// and go back to the cache; other sizes are allocated as usual.
std::shared_ptr<Byte[]> chunkStorage(std::size_t size);

// The size of the blocks the cache keeps: the in-memory driver's default chunk size.
std::size_t cachedChunkSize() noexcept;

void setChunkCacheLimit(std::size_t bytes);
std::size_t chunkCacheLimit() noexcept;
// Bytes of free blocks the cache holds now.
std::size_t chunkCacheBytes() noexcept;

} // namespace platform::bytes
