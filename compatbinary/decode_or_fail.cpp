/*
 * Compares the exception's dynamic type, so a class derived from ErrorCall yields nothing and the
 * cast is exact.
 */
#include "compatbinary/decode_or_fail.h"

#include <typeinfo>

#include "platform/base/errors.h"

namespace compatbinary {

std::optional<std::string> errorCallMessage(const std::exception& e) {
  if (typeid(e) != typeid(platform::base::ErrorCall)) return std::nullopt;
  return static_cast<const platform::base::ErrorCall&>(e).message();
}

} // namespace compatbinary
