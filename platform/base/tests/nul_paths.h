#pragma once
// Test helpers for paths that hold a NUL byte, tried at every call that opens a file: what the
// system would see stops at the NUL, at another file's name. Header-only, so that the tests of
// every library that opens files can use them.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/base/errors.h"

namespace platform::base::testing {

// A fresh folder holding one file, `keep`, beside which paths with a NUL byte are tried: what
// comes before the NUL names `keep` or a file that does not exist.
class FolderWithAKeptFile {
public:
  explicit FolderWithAKeptFile(std::vector<std::uint8_t> kept) : kept_(std::move(kept)) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("binkit_nul_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    reset();
  }
  ~FolderWithAKeptFile() { std::filesystem::remove_all(dir_); }
  FolderWithAKeptFile(const FolderWithAKeptFile&) = delete;
  FolderWithAKeptFile& operator=(const FolderWithAKeptFile&) = delete;

  // Paths whose part before the NUL names `keep` (with and without more after the NUL) or a file
  // that does not exist.
  std::vector<std::string> pathsWithANul() const {
    using namespace std::string_literals;
    const std::string keep = (dir_ / "keep").string();
    return {keep + "\0.new"s, keep + "\0"s, (dir_ / "fresh").string() + "\0.new"s};
  }

  // Whether the folder still holds `keep` alone, with its bytes; then puts it back so, for the
  // next case.
  bool untouched() {
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_)) ++entries;
    std::ifstream in(dir_ / "keep", std::ios::binary);
    const std::vector<std::uint8_t> now{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const bool was = entries == 1 && now == kept_;
    if (!was) reset();
    return was;
  }

private:
  void reset() {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::ofstream out(dir_ / "keep", std::ios::binary);
    out.write(reinterpret_cast<const char*>(kept_.data()), static_cast<std::streamsize>(kept_.size()));
  }

  std::filesystem::path dir_;
  std::vector<std::uint8_t> kept_;
};

// Runs `call` on a path with a NUL byte, expecting the open's IOError naming the whole path.
inline void expectRefusedForItsNul(const std::string& path, const std::function<void()>& call) {
  try {
    call();
    ADD_FAILURE() << "a path with a NUL byte was opened";
  } catch (const IOError& e) {
    EXPECT_EQ(e.kind(), IOErrorKind::InvalidArgument);
    EXPECT_EQ(e.location(), "openBinaryFile");
    EXPECT_EQ(e.fileName(), path) << "the whole path, NUL and all";
    std::string shown;
    for (const char c : path) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    EXPECT_STREQ(e.what(), (shown + ": openBinaryFile: invalid argument (the path holds a NUL byte)").c_str())
        << "the message names the whole path too";
  }
}

} // namespace platform::base::testing
