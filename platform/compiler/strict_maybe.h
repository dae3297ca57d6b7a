#pragma once
// The compiler's strict optional. In C++ every optional already holds a fully built value, so
// this is std::optional under a type of its own, kept apart so that codecs can tell the two
// optionals apart where a format names them separately.

#include <optional>
#include <utility>

namespace platform::compiler {

template <class T> class StrictMaybe : public std::optional<T> {
public:
  using std::optional<T>::optional;
  StrictMaybe(std::optional<T> value) : std::optional<T>(std::move(value)) {}

  friend bool operator==(const StrictMaybe& a, const StrictMaybe& b) {
    return static_cast<const std::optional<T>&>(a) == static_cast<const std::optional<T>&>(b);
  }
};

} // namespace platform::compiler
