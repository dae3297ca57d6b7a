/*
 * Checks that writing a builder to a file gives the same bytes as building it in memory, what
 * remains on disk when a builder throws, and how a failed open is reported. The output tests write
 * to a temporary file whose name includes the process id, read it back whole and remove it at the
 * end.
 */
#include "platform/bytes/bytes.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/base/base.h"
#include "platform/bytes/tests/primitives.h"

namespace {

using namespace platform::bytes;
using namespace platform::bytes::testing;
namespace base = platform::base;

std::filesystem::path tempFile(const char* name) {
  return std::filesystem::temp_directory_path() /
         (std::string("binkit_bytes_") + name + "_" + std::to_string(::getpid()));
}

std::vector<char> slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(FileOutput, WritesExactlyTheBuilderBytes) {
  const auto path = tempFile("exact");
  // With the word8 at the end the output is 80001 bytes, so it spans two full chunks of 32752 and
  // a partial one.
  std::vector<std::uint64_t> values(10000);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = i * 0x9E3779B97F4A7C15ull;
  const Builder builder = primMapVector(word64BE, values) + primFixed(word8, 1);
  {
    // The inner scope ends the file object's life before the file is read back.
    base::BinaryFile file(path, base::FileMode::Write);
    writeToFile(file, builder);
  }
  const ByteString expected = toLazyByteString(builder).toStrict();
  const auto got = slurp(path);
  // Must hold before the memcmp, which reads got.size() bytes from both sides.
  ASSERT_EQ(got.size(), expected.size());
  EXPECT_EQ(0, std::memcmp(got.data(), expected.data(), got.size()));
  std::filesystem::remove(path);
}

TEST(FileOutput, AnExceptionLeavesTheFullChunksWritten) {
  const auto path = tempFile("partial");
  std::vector<Byte> big(3 * defaultChunkSize, 0x42);
  const Builder builder = byteStringBuilder(ByteString(std::span<const Byte>(big))) +
                          Builder([](BufferWriter&) { throw std::runtime_error("boom"); });
  EXPECT_THROW(
      base::withBinaryFile(path, base::FileMode::Write, [&](base::BinaryFile& file) { writeToFile(file, builder); }),
      std::runtime_error);
  const auto got = slurp(path);
  // The throw skips finish, so the chunk in progress is lost; the two chunks before it, 65504 of
  // 98256 bytes, were already written when they filled.
  EXPECT_GE(got.size(), 2 * defaultChunkSize);
  EXPECT_LE(got.size(), big.size());
  std::filesystem::remove(path);
}

TEST(BinaryFile, MissingFileRaisesIOError) {
  try {
    base::BinaryFile file("/nonexistent/dir/file.bin", base::FileMode::Read);
    FAIL() << "opened a missing file";
  } catch (const base::IOError& e) {
    EXPECT_EQ(e.kind(), base::IOErrorKind::NoSuchThing);
    EXPECT_EQ(e.fileName(), "/nonexistent/dir/file.bin");
  }
}

} // namespace
