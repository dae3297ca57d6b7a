/*
 * Turns failures into IOError values with their message ready. fromErrno maps a system error
 * number to a kind and hands it, with strerror's text as the description, to the constructor. The
 * constructor assembles text_ once, using describe for the kind's wording, so that what() only
 * returns a pointer into the object and needs no allocation.
 */
#include "platform/base/errors.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace platform::base {

const char* describe(IOErrorKind kind) noexcept {
  switch (kind) {
  case IOErrorKind::AlreadyExists: return "already exists";
  case IOErrorKind::NoSuchThing: return "does not exist";
  case IOErrorKind::ResourceBusy: return "resource busy";
  case IOErrorKind::ResourceExhausted: return "resource exhausted";
  case IOErrorKind::EndOfFile: return "end of file";
  case IOErrorKind::IllegalOperation: return "illegal operation";
  case IOErrorKind::PermissionDenied: return "permission denied";
  case IOErrorKind::UserError: return "user error";
  case IOErrorKind::HardwareFault: return "hardware fault";
  case IOErrorKind::InappropriateType: return "inappropriate type";
  case IOErrorKind::InvalidArgument: return "invalid argument";
  case IOErrorKind::OtherError: return "failed";
  }
  // Reached only by a value outside the enumerators. With no default case in the switch, compilers
  // can warn when a new kind lacks its wording.
  return "failed";
}

IOError::IOError(IOErrorKind kind, std::string location, std::string description, std::optional<std::string> fileName)
    : kind_(kind), location_(std::move(location)), description_(std::move(description)),
      fileName_(std::move(fileName)) {
  // The parameters have been moved from by now, so the body reads the members. A name that is
  // present but empty still adds the ": ".
  if (fileName_) {
    // A NUL in the name shows as \0: what() is read as a C string, which would stop there.
    for (const char c : *fileName_) {
      text_ += c == '\0' ? std::string_view("\\0") : std::string_view(&c, 1);
    }
    text_ += ": ";
  }
  // For file "a", location "open", kind NoSuchThing and description "gone", the text becomes "a:
  // open: does not exist (gone)".
  text_ += location_;
  text_ += ": ";
  text_ += describe(kind_);
  if (!description_.empty()) text_ += " (" + description_ + ")";
}

IOError IOError::fromErrno(int errnoValue, std::string location, std::optional<std::string> fileName) {
  IOErrorKind kind = IOErrorKind::OtherError;
  switch (errnoValue) {
  case ENOENT:
  case ENOTDIR: kind = IOErrorKind::NoSuchThing; break;
  case EEXIST: kind = IOErrorKind::AlreadyExists; break;
  case EBUSY:
  case ETXTBSY: kind = IOErrorKind::ResourceBusy; break;
  case ENOSPC:
  case ENOMEM:
  case EMFILE:
  case ENFILE:
  case EDQUOT: kind = IOErrorKind::ResourceExhausted; break;
  case EACCES:
  case EPERM:
  case EROFS: kind = IOErrorKind::PermissionDenied; break;
  case EISDIR: kind = IOErrorKind::InappropriateType; break;
  case EINVAL: kind = IOErrorKind::InvalidArgument; break;
  case EIO: kind = IOErrorKind::HardwareFault; break;
  default: break;
  }
  return IOError(kind, std::move(location), std::strerror(errnoValue), std::move(fileName));
}

} // namespace platform::base
