#pragma once
// The exception kinds every library of the family raises.

#include <exception>
#include <optional>
#include <string>

namespace platform::base {

// An error call: a message and the call site that raised it. Nothing derives from it, so that
// callers can tell it apart by exact type.
class ErrorCall final : public std::exception {
public:
  explicit ErrorCall(std::string message, std::string location = {})
      : message_(std::move(message)), location_(std::move(location)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& message() const noexcept { return message_; }
  const std::string& location() const noexcept { return location_; }

private:
  std::string message_;
  std::string location_;
};

enum class IOErrorKind {
  AlreadyExists,
  NoSuchThing,
  ResourceBusy,
  ResourceExhausted,
  EndOfFile,
  IllegalOperation,
  PermissionDenied,
  UserError,
  HardwareFault,
  InappropriateType,
  InvalidArgument,
  OtherError,
};

const char* describe(IOErrorKind kind) noexcept;

// An input/output failure: what kind, where it was raised, a description and, when a file was
// involved, its name.
class IOError : public std::exception {
public:
  IOError(IOErrorKind kind, std::string location, std::string description,
          std::optional<std::string> fileName = std::nullopt);
  const char* what() const noexcept override { return text_.c_str(); }
  IOErrorKind kind() const noexcept { return kind_; }
  const std::string& location() const noexcept { return location_; }
  const std::string& description() const noexcept { return description_; }
  const std::optional<std::string>& fileName() const noexcept { return fileName_; }

  // The I/O error for a failed system call, classified by errno.
  static IOError fromErrno(int errnoValue, std::string location, std::optional<std::string> fileName = std::nullopt);

private:
  IOErrorKind kind_;
  std::string location_;
  std::string description_;
  std::optional<std::string> fileName_;
  std::string text_;
};

// The compiler's internal panic: damaged data or an impossible state.
class Panic : public std::exception {
public:
  explicit Panic(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& message() const noexcept { return message_; }

private:
  std::string message_;
};

} // namespace platform::base
