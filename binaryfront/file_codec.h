#pragma once
// The file entry points. A file holds exactly the encoder's bytes. Every call opens the file and
// closes it before it returns, also when it raises; I/O failures raise platform::base::IOError
// and never become failure values.

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

#include "binaryfront/encode_decode.h"
#include "binaryfront/file_source.h"
#include "platform/base/binary_file.h"
#include "platform/bytes/chunked_output.h"

namespace binaryfront {

// A decoding failure: the byte offset and the message.
struct FileFailure {
  std::int64_t offset;
  std::string message;
  friend bool operator==(const FileFailure&, const FileFailure&) = default;
};
// Index 0: failure; index 1: the value. Unlike platform::stream::DecodeResult there is no remaining
// input to return: a file decode reports only where it failed and why.
template <class T> using FileDecodeResult = std::variant<FileFailure, T>;

// Writes the value's encoding, each chunk as soon as it is full; an existing file is truncated when
// it is opened, before any byte is known. When encoding raises, the file is closed holding the
// chunks written before: not an atomic replace (where that matters, encode into a temporary file
// and rename it). A failure the system reports only when the file is closed is an IOError naming
// the file, as a failed write is.
template <class T> void encodeFile(const Binary<T>& record, const std::filesystem::path& path, const T& value) {
  platform::base::withBinaryFile(path, platform::base::FileMode::Write, [&](platform::base::BinaryFile& file) {
    platform::bytes::writeToFile(
        file, [&](platform::bytes::BufferWriter& w) { platform::stream::writeThrough(record, w, value); });
    file.close();
  });
}

// The feed loop over an open file: the reader reads a chunk each time it needs more input and
// nothing after the value is done.
template <class T> FileDecodeResult<T> decodeFile4(const Binary<T>& record, platform::base::BinaryFile& file) {
  FileSource source(file);
  platform::stream::Reader reader(source);
  auto result = platform::stream::runGetOrFail(record, reader);
  if (auto* failure = std::get_if<0>(&result))
    return FileDecodeResult<T>(std::in_place_index<0>, FileFailure{failure->offset, std::move(failure->message)});
  return FileDecodeResult<T>(std::in_place_index<1>, std::move(std::get<1>(result).value));
}

// The body of decodeFileOrFail, exported under this name for compatbinary.
template <class T> FileDecodeResult<T> decodeFile3(const Binary<T>& record, const std::filesystem::path& path) {
  return platform::base::withBinaryFile(path, platform::base::FileMode::Read,
                                        [&](platform::base::BinaryFile& file) { return decodeFile4(record, file); });
}

template <class T> FileDecodeResult<T> decodeFileOrFail(const Binary<T>& record, const std::filesystem::path& path) {
  return decodeFile3(record, path);
}

// Raises ErrorCall whose message is exactly `message`.
[[noreturn]] void decodeFile2(const std::string& message);

// The value; a decoding failure raises ErrorCall with the decoder's message alone (no offset).
template <class T> T decodeFile(const Binary<T>& record, const std::filesystem::path& path) {
  auto result = decodeFile3(record, path);
  if (auto* failure = std::get_if<0>(&result)) decodeFile2(failure->message);
  return std::move(std::get<1>(result));
}

} // namespace binaryfront
