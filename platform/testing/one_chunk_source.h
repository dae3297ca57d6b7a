#pragma once
// A source of one chunk holding the whole input, for tests of how a reader bounds what it reserves:
// it tells the size of what is left, or tells nothing as a pipe would, and counts the questions.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/stream/chunk_source.h"

namespace platform::testing {

class OneChunkSource final : public platform::stream::ChunkSource {
public:
  enum class Size { told, untold };
  explicit OneChunkSource(std::vector<platform::bytes::Byte> bytes, Size size = Size::told)
      : bytes_(std::move(bytes)), size_(size) {}
  platform::bytes::ByteString next() override {
    if (done_) return {};
    done_ = true;
    return platform::bytes::ByteString(std::span<const platform::bytes::Byte>(bytes_));
  }
  std::optional<std::uint64_t> sizeBound() const override {
    ++questions_;
    if (size_ == Size::untold) return std::nullopt;
    return done_ ? 0 : bytes_.size();
  }
  int questions() const noexcept { return questions_; }

private:
  std::vector<platform::bytes::Byte> bytes_;
  Size size_;
  bool done_ = false;
  mutable int questions_ = 0;
};

} // namespace platform::testing
