/*
 * Stores bytes as a list of chunks plus a running total size. Construction from chunks goes
 * through append, which keeps the total in step and lets no empty chunk in. Joining, comparison
 * and printing give the same result wherever the chunks break.
 */
#include "platform/bytes/lazy_byte_string.h"

#include <algorithm>
#include <cstring>

namespace platform::bytes {

LazyByteString::LazyByteString(std::vector<ByteString> chunks) {
  chunks_.reserve(chunks.size());
  for (auto& chunk : chunks) append(std::move(chunk));
}

LazyByteString LazyByteString::fromStrict(ByteString chunk) {
  LazyByteString lazy;
  lazy.append(std::move(chunk));
  return lazy;
}

void LazyByteString::append(ByteString chunk) {
  if (chunk.empty()) return;
  size_ += chunk.size();
  chunks_.push_back(std::move(chunk));
}

ByteString LazyByteString::toStrict() const {
  if (chunks_.empty()) return {};
  if (chunks_.size() == 1) return chunks_.front();
  return ByteString::create(size_, [&](Byte* out) {
    for (const auto& chunk : chunks_) {
      std::memcpy(out, chunk.data(), chunk.size());
      out += chunk.size();
    }
  });
}

bool operator==(const LazyByteString& a, const LazyByteString& b) noexcept {
  if (a.size_ != b.size_) return false;
  // Walks both lists at once, comparing the overlap of the two current chunks: lengths 2, 3
  // against 1, 3, 1 are compared in steps of 1, 1, 2 and 1 bytes. As the total sizes are equal,
  // both lists end together.
  std::size_t ia = 0, ib = 0, oa = 0, ob = 0;
  while (ia < a.chunks_.size() && ib < b.chunks_.size()) {
    const auto& ca = a.chunks_[ia];
    const auto& cb = b.chunks_[ib];
    const std::size_t n = std::min(ca.size() - oa, cb.size() - ob);
    if (std::memcmp(ca.data() + oa, cb.data() + ob, n) != 0) return false;
    oa += n;
    ob += n;
    if (oa == ca.size()) ++ia, oa = 0;
    if (ob == cb.size()) ++ib, ob = 0;
  }
  return true;
}

std::ostream& operator<<(std::ostream& out, const ByteString& bytes) {
  return out << '[' << toHex(bytes.span()) << ']';
}

std::ostream& operator<<(std::ostream& out, const LazyByteString& bytes) { return out << bytes.toStrict(); }

} // namespace platform::bytes
