#include "platform/stream/chunk_source.h"

#include <utility>

namespace platform::stream {

LazySource::LazySource(const platform::bytes::LazyByteString& input) : unread_(input.size()) {
  if (input.chunks().size() == 1)
    only_ = input.chunks().front();
  else
    many_ = input;
}

platform::bytes::ByteString LazySource::next() {
  if (!only_.empty()) {
    unread_ = 0;
    return std::exchange(only_, {});
  }
  const auto& chunks = many_.chunks();
  // Also ends a string of one chunk: many_ stayed empty for it, so the call after its chunk finds
  // index_ and the size both 0.
  if (index_ == chunks.size()) return {};
  unread_ -= chunks[index_].size();
  return chunks[index_++];
}

// Leaves the source unchanged; chunks before index_ were handed out already and are skipped.
void LazySource::appendUnread(platform::bytes::LazyByteString& out) const {
  if (!only_.empty()) out.append(only_);
  const auto& chunks = many_.chunks();
  for (std::size_t i = index_; i < chunks.size(); ++i) out.append(chunks[i]);
}

} // namespace platform::stream
