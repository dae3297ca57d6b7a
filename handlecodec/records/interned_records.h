#pragma once
// Records of interned strings and module names. They write and read only through the handle's
// `ud_put_fs` and `ud_get_fs` hooks, taken from the handle at the moment of the call: their bytes
// are whatever those hooks make of the string, perhaps none.

#include "handlecodec/bin_handle.h"
#include "handlecodec/binary.h"
#include "platform/compiler/fast_string.h"
#include "platform/compiler/module_name.h"

#include <type_traits>

namespace handlecodec {

inline void putFastStringHook(BinHandle& h, const platform::compiler::FastString& s) { h.userData().ud_put_fs(h, s); }
inline platform::compiler::FastString getFastStringHook(BinHandle& h) { return h.userData().ud_get_fs(h); }

namespace detail {
// Each type here is one interned string, or a wrapper whose field `fs` holds one.
template <class T> const platform::compiler::FastString& internedOf(const T& x) noexcept {
  if constexpr (std::is_same_v<T, platform::compiler::FastString>)
    return x;
  else
    return x.fs;
}
template <class T> void putInterned(BinHandle& h, const T& x) { putFastStringHook(h, internedOf(x)); }
template <class T> T getInterned(BinHandle& h) {
  if constexpr (std::is_same_v<T, platform::compiler::FastString>)
    return getFastStringHook(h);
  else
    return T{getFastStringHook(h)};
}
template <class T> constexpr Binary<T> internedRecord() {
  return recordFromPut_<T, &putInterned<T>, &getInterned<T>, Writes::unknown>();
}
} // namespace detail

inline constexpr Binary<platform::compiler::FastString> binaryFastString =
    detail::internedRecord<platform::compiler::FastString>();
inline constexpr Binary<platform::compiler::NonDetFastString> binaryNonDetFastString =
    detail::internedRecord<platform::compiler::NonDetFastString>();
inline constexpr Binary<platform::compiler::LexicalFastString> binaryLexicalFastString =
    detail::internedRecord<platform::compiler::LexicalFastString>();
inline constexpr Binary<platform::compiler::ModuleName> binaryModuleName =
    detail::internedRecord<platform::compiler::ModuleName>();

} // namespace handlecodec
