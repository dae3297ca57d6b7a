// The stream expectations' loops, compiled once for every value type.
#include "platform/testing/stream_expectations.h"

namespace platform::testing::detail {

void expectDecodes(const std::vector<Byte>& bytes, const RecordRead& read) {
  // The extra byte shows that the decoder stops at the value's end: for a 3-byte encoding the
  // input has 4 bytes, and the read must end at offset 3 with 0xEE left.
  const std::vector<Byte> input = concat(bytes, {0xEE});
  for (const auto& [how, lazy] : everySplit(input)) {
    const ReadOutcome done = read(lazy);
    ASSERT_FALSE(done.failed) << how << ": " << done.message;
    EXPECT_TRUE(done.equal) << how;
    EXPECT_EQ(done.offset, static_cast<std::int64_t>(bytes.size())) << how;
    EXPECT_EQ(flat(done.remaining), std::vector<Byte>{0xEE}) << how;
  }
}

void expectFails(const std::vector<Byte>& bytes, std::int64_t offset, std::string_view message,
                 const RecordRead& read) {
  for (const auto& [how, lazy] : everySplit(bytes)) {
    const ReadOutcome failure = read(lazy);
    ASSERT_TRUE(failure.failed) << how;
    EXPECT_EQ(failure.message, message) << how;
    EXPECT_EQ(failure.offset, offset) << how;
    // Needs offset within 0 to bytes.size(); at bytes.size() the expected remainder is empty.
    EXPECT_EQ(flat(failure.remaining), std::vector<Byte>(bytes.begin() + offset, bytes.end())) << how;
  }
}

} // namespace platform::testing::detail
