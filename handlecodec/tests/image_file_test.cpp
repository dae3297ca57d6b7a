/*
 * Saves handles to files and loads them back, comparing the bytes on disk, the capacity and the
 * cursor. The fixture gives each test a folder of its own and plain stream helpers, so that one
 * side of a comparison does not depend on the code under test. Ordinary files come first, then
 * sources whose reported size misleads: kernel files, a pipe and endless devices. Too few bytes
 * show up in two ways, as an empty optional or as an error carrying the count read.
 */
#include "handlecodec/image_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "handlecodec/records/machine_records.h"
#include "handlecodec/tests/support.h"
#include "platform/base/binary_file.h"

namespace {

using namespace handlecodec;
using namespace handlecodec::testing;
namespace fs = std::filesystem;

class ImageFile : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and the test name keep test processes running side by side out of each
    // other's folders, which TearDown deletes whole.
    dir_ = fs::temp_directory_path() / ("handlecodec_image_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path file(const char* name) const { return dir_ / name; }
  // A file that cannot be opened also comes back as no bytes, so an empty result does not prove
  // that the file exists.
  static Bytes contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // The stream closes on return, which flushes the bytes and, when the path is a pipe, gives the
  // reader its end of input.
  static void writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  fs::path dir_;
};

TEST_F(ImageFile, SavesTheBytesBeforeTheCursorAndLoadsThemBack) {
  BinHandle h = openBinMem(1024);
  for (Byte b : {1, 2, 3, 4, 5}) putByte(h, b);
  writeBinMem(h, file("five"));
  EXPECT_EQ(contents(file("five")), (Bytes{1, 2, 3, 4, 5}));
  EXPECT_EQ(h.cursor(), 5);
  EXPECT_EQ(h.capacity(), 1024);

  BinHandle loaded = readBinMem(file("five"));
  EXPECT_EQ(loaded.cursor(), 0);
  // The capacity is the file's size, not the 1024 of the handle that was saved, so a sixth getByte
  // is the end of input.
  EXPECT_EQ(loaded.capacity(), 5);
  for (Byte b : {1, 2, 3, 4, 5}) EXPECT_EQ(getByte(loaded), b);
  expectEndOfInput([&] { (void)getByte(loaded); });

  // Moving the cursor back shortens the next save: bytes 3, 4 and 5 are still in the handle but
  // stay out of the file.
  seekBin(h, 2);
  writeBinMem(h, file("two"));
  EXPECT_EQ(contents(file("two")), (Bytes{1, 2}));
}

TEST_F(ImageFile, EmptyFiles) {
  writeBinMem(openBinMem(8), file("empty"));
  EXPECT_TRUE(contents(file("empty")).empty());
  // Loading also shows that the save created the file, since an absent one raises IOError.
  BinHandle loaded = readBinMem(file("empty"));
  EXPECT_EQ(loaded.capacity(), 0);
  expectEndOfInput([&] { (void)getByte(loaded); });
  putByte(loaded, 7); // a loaded empty handle still grows
  EXPECT_EQ(loaded.cursor(), 1);
}

TEST_F(ImageFile, ReadBinMemNLoadsAPrefixOrNothing) {
  writeFile(file("three"), {1, 2, 3});
  writeFile(file("ten"), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  // Three bytes cannot fill a count of 4, and the answer is an empty optional, not an exception.
  EXPECT_FALSE(readBinMemN(4, file("three")).has_value());
  auto four = readBinMemN(4, file("ten"));
  ASSERT_TRUE(four.has_value());
  EXPECT_EQ(four->capacity(), 4);
  EXPECT_EQ(Bytes(four->data(), four->data() + 4), (Bytes{0, 1, 2, 3}));
  auto whole = readBinMemN(10, file("ten"));
  ASSERT_TRUE(whole.has_value());
  EXPECT_EQ(whole->capacity(), 10);
  EXPECT_EQ(Bytes(whole->data(), whole->data() + 10), (Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_FALSE(readBinMemN(11, file("ten")).has_value());
  auto none = readBinMemN(0, file("three"));
  ASSERT_TRUE(none.has_value());
  EXPECT_EQ(none->capacity(), 0);
  // A negative count raises even though the file exists, whereas a count of 0 gives an empty
  // handle.
  EXPECT_THROW((void)readBinMemN(-1, file("three")), NegativeSizeError);
}

TEST_F(ImageFile, ValuesRoundTripThroughAFile) {
  // With a capacity of 1 the puts have to grow the handle, so the save works on a grown buffer.
  BinHandle h = openBinMem(1);
  binaryInt.put_(h, -123456);
  binaryChar.put_(h, U'\u00e9');
  binaryWord64.put_(h, 1ULL << 63);
  writeBinMem(h, file("values"));
  BinHandle loaded = readBinMem(file("values"));
  EXPECT_EQ(binaryInt.get(loaded), -123456);
  EXPECT_EQ(binaryChar.get(loaded), U'\u00e9');
  EXPECT_EQ(binaryWord64.get(loaded), 1ULL << 63);
  // Ending at the capacity shows that the three gets took exactly the bytes the three puts wrote.
  EXPECT_EQ(loaded.cursor(), loaded.capacity());
}

// A short read is the error call with the count actually read.
void expectShortRead(const std::function<void()>& load, std::size_t read) {
  try {
    load();
    ADD_FAILURE() << "no short read";
  } catch (const platform::base::ErrorCall& e) {
    EXPECT_EQ(e.message(), "Binary.readBinMem: only read " + std::to_string(read) + " bytes");
  }
}

TEST_F(ImageFile, MissingFilesAndShortReads) {
  EXPECT_THROW((void)readBinMem(file("absent")), platform::base::IOError);
  // The load step asked for more bytes than the file holds.
  writeFile(file("three"), {1, 2, 3});
  expectShortRead(
      [&] {
        platform::base::BinaryFile open(file("three"), platform::base::FileMode::Read);
        (void)image_detail::loadKnownSize(open, 10);
      },
      3);
  // Kernel attribute files claim a size of a page but hold a few bytes: a short read.
  const fs::path attribute = "/sys/devices/system/cpu/online";
  // Skipping ends the test here, after the checks above have already run.
  if (!fs::exists(attribute)) GTEST_SKIP() << "no file whose size exceeds its contents";
  expectShortRead([&] { (void)readBinMem(attribute); }, contents(attribute).size());
  // This raises where the 3-byte file gave an empty optional: the claimed size covers the 4096
  // asked for, and only the read itself falls short.
  expectShortRead([&] { (void)readBinMemN(4096, attribute); }, contents(attribute).size());
}

// Files whose reported size says nothing of their contents: each loads all its bytes or is refused
// naming the file, never an empty handle.
TEST_F(ImageFile, FilesOfUnknownSizeAreReadToTheirEnd) {
  // A pipe whose writer sends 64 bytes: its size is reported as 0.
  const fs::path pipe = file("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  Bytes sent(64);
  // The products wrap at 256 (37 * 7 = 259 is stored as 3), yet all 64 bytes differ because 7 is
  // odd, so a lost or misplaced byte shows.
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<Byte>(i * 7);
  // Opening a pipe waits for its other end, so the writer needs its own thread. It is joined
  // before the next load, so that two writers never share the pipe.
  const auto loadWhileWriting = [&](auto load) {
    std::thread writer([&] { writeFile(pipe, sent); });
    auto loaded = load();
    writer.join();
    return loaded;
  };
  BinHandle fromPipe = loadWhileWriting([&] { return readBinMem(pipe); });
  EXPECT_EQ(Bytes(fromPipe.data(), fromPipe.data() + fromPipe.capacity()), sent);
  EXPECT_FALSE(loadWhileWriting([&] { return readBinMemN(65, pipe); }).has_value());
  // The 64 bytes fit in a pipe's buffer, so the writer need not wait for anyone to take the 54
  // past the prefix.
  const auto prefix = loadWhileWriting([&] { return readBinMemN(10, pipe); });
  ASSERT_TRUE(prefix.has_value());
  EXPECT_EQ(Bytes(prefix->data(), prefix->data() + prefix->capacity()), Bytes(sent.begin(), sent.begin() + 10));

  // A kernel file that reports size 0 and holds about a kilobyte.
  BinHandle status = readBinMem("/proc/self/status");
  EXPECT_GT(status.capacity(), 100);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(status.data()), 5), "Name:");
}

TEST_F(ImageFile, DevicesThatNeverEndAreRefusedOrReadForTheCountAsked) {
  try {
    (void)readBinMem("/dev/zero");
    FAIL() << "/dev/zero loaded";
  } catch (const platform::base::IOError& e) {
    EXPECT_EQ(e.kind(), platform::base::IOErrorKind::InappropriateType);
    EXPECT_EQ(e.fileName(), "/dev/zero");
  }
  // A count bounds the read, so the device that was refused above can supply a prefix.
  const auto zeros = readBinMemN(4, "/dev/zero");
  ASSERT_TRUE(zeros.has_value());
  EXPECT_EQ(Bytes(zeros->data(), zeros->data() + zeros->capacity()), (Bytes{0, 0, 0, 0}));
}

TEST_F(ImageFile, AFailedSaveRaisesNamingTheFile) {
  BinHandle h = openBinMem(8);
  putByte(h, 1);
  try {
    // Linux fails writes to this device with "no space left", which arrives as ResourceExhausted.
    writeBinMem(h, "/dev/full");
    FAIL() << "a write to a full device succeeded";
  } catch (const platform::base::IOError& e) {
    EXPECT_EQ(e.kind(), platform::base::IOErrorKind::ResourceExhausted);
    EXPECT_EQ(e.fileName(), "/dev/full");
  }
}

} // namespace
