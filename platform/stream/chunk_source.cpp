#include "platform/stream/chunk_source.h"

namespace platform::stream {

platform::bytes::ByteString LazySource::next() {
  const auto& chunks = input_.chunks();
  if (index_ == chunks.size()) return {};
  unread_ -= chunks[index_].size();
  return chunks[index_++];
}

void LazySource::appendUnread(platform::bytes::LazyByteString& out) const {
  const auto& chunks = input_.chunks();
  for (std::size_t i = index_; i < chunks.size(); ++i) out.append(chunks[i]);
}

} // namespace platform::stream
