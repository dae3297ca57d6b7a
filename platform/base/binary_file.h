#pragma once
// A file opened in binary mode for the span of one call: opened by the constructor, closed by the
// destructor, whatever way the call leaves. Every failure is an IOError naming the file; a path
// that holds a NUL byte is one (invalid argument), and no file is opened for it.
//
// Writers close explicitly (`close`), so that a failure the system reports only at close (data
// that never reached the disk) is raised; the destructor is the silent fallback for unwinding.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace platform::base {

enum class FileMode { Read, Write };

// What kind of thing an open file is, as far as reading it to its end goes.
enum class FileKind {
  Regular, // a regular file: its size is known up front (though some report 0)
  Stream,  // a pipe or socket: its size is unknown until its writer closes it
  Device,  // a character or block device: it may never end (/dev/zero)
  Other,
};

class BinaryFile {
public:
  BinaryFile(const std::filesystem::path& path, FileMode mode);
  ~BinaryFile();
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;

  // Reads up to `buffer.size()` bytes; returns how many were read, 0 at end of file.
  std::size_t readSome(std::span<std::uint8_t> buffer);
  // Reads until `buffer` is full or the file ends; returns how many were read.
  std::size_t readFully(std::span<std::uint8_t> buffer);
  // A pipe or socket whose reader has gone fails it like any other write (EPIPE), and the process
  // lives: SIGPIPE is blocked on the calling thread for the call and the one the write raised is
  // taken, unless one was pending before, which stays pending. The thread's signal mask is put back
  // as it was and no signal action is changed.
  void writeAll(std::span<const std::uint8_t> bytes);
  // The file's size in bytes, as the system reports it.
  std::int64_t size() const;
  FileKind kind() const;
  // Closes the file now; an IOError naming the file when the system reports a failure. Reads and
  // writes after it are not allowed.
  void close();
  const std::string& name() const noexcept { return name_; }

private:
  int fd_ = -1;
  std::string name_;
};

// Opens `path`, runs `body(file)` and closes the file on return or exception.
template <class Body> decltype(auto) withBinaryFile(const std::filesystem::path& path, FileMode mode, Body&& body) {
  BinaryFile file(path, mode);
  return std::forward<Body>(body)(file);
}

} // namespace platform::base
