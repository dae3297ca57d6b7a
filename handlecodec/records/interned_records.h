#pragma once
// Records of interned strings and module names. They write and read only through the handle's
// `ud_put_fs` and `ud_get_fs` hooks, taken from the handle at the moment of the call: their bytes
// are whatever those hooks make of the string, perhaps none.

#include "handlecodec/bin_handle.h"
#include "handlecodec/binary.h"
#include "handlecodec/records/int_form.h"
#include "platform/compiler/fast_string.h"
#include "platform/compiler/module_name.h"

#include <iterator>
#include <type_traits>

namespace handlecodec {

// The string table of dictionary.h, and its writer of one mention.
struct FSTable;
void putDictFastString(const FSTable& table, BinHandle& h, const platform::compiler::FastString& s);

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

// The table whose own hook (the one initFSTable installs) writes the handle's interned strings;
// null under any other hook.
const FSTable* writingTable(const BinHandle& h) noexcept;

// A list of interned strings under a string table's own hook: the count, then each mention written
// straight into the table, as the hook would write it, without a hook call per string. A mention
// always takes bytes, so no element needs counting.
struct TableListWriter {
  template <class Range> static bool put(BinHandle& h, const Range& xs) {
    const FSTable* table = writingTable(h);
    if (table == nullptr) return false;
    putCountForm(h, std::size(xs));
    for (const auto& x : xs) putDictFastString(*table, h, internedOf(x));
    return true;
  }
};
} // namespace detail

inline constexpr Binary<platform::compiler::FastString> binaryFastString =
    detail::internedRecord<platform::compiler::FastString>();
inline constexpr Binary<platform::compiler::NonDetFastString> binaryNonDetFastString =
    detail::internedRecord<platform::compiler::NonDetFastString>();
inline constexpr Binary<platform::compiler::LexicalFastString> binaryLexicalFastString =
    detail::internedRecord<platform::compiler::LexicalFastString>();
inline constexpr Binary<platform::compiler::ModuleName> binaryModuleName =
    detail::internedRecord<platform::compiler::ModuleName>();

template <> struct ListWriterOf<binaryFastString> : detail::TableListWriter {};
template <> struct ListWriterOf<binaryNonDetFastString> : detail::TableListWriter {};
template <> struct ListWriterOf<binaryLexicalFastString> : detail::TableListWriter {};
template <> struct ListWriterOf<binaryModuleName> : detail::TableListWriter {};

} // namespace handlecodec
