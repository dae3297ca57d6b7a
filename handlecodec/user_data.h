#pragma once
// The caller's hooks carried by every handle: how compiler names and interned strings are read
// and written. The serialiser stores them and passes them on; it never encodes a name or an
// interned string itself.

#include <functional>
#include <string>

#include "platform/compiler/fast_string.h"
#include "platform/compiler/name.h"

namespace handlecodec {

class BinHandle;

using GetNameHook = std::function<platform::compiler::Name(BinHandle&)>;
using GetFSHook = std::function<platform::compiler::FastString(BinHandle&)>;
using PutNameHook = std::function<void(BinHandle&, const platform::compiler::Name&)>;
using PutFSHook = std::function<void(BinHandle&, const platform::compiler::FastString&)>;

// Five hooks, in slot order.
struct UserData {
  GetNameHook ud_get_name;
  GetFSHook ud_get_fs;
  PutNameHook ud_put_nonbinding_name;
  PutNameHook ud_put_binding_name;
  PutFSHook ud_put_fs;
};

// The user data of every new handle: each hook is a stop that raises the panic
// "Binary.UserData: no " followed by the hook's name without "ud_" ("get_name", "get_fs",
// "put_nonbinding_name", "put_binding_name", "put_fs") when it is called.
UserData noUserData();

// Reader hooks in slots 1 and 2; the three writer slots are the stops of noUserData.
UserData newReadState(GetNameHook getName, GetFSHook getFS);
// Writer hooks in slots 3, 4 and 5; the two reader slots are the stops of noUserData.
UserData newWriteState(PutNameHook putNonbindingName, PutNameHook putBindingName, PutFSHook putFS);

namespace user_data_detail {
[[noreturn]] void raiseNoHook(const std::string& hookName);
template <class F> struct HookResult;
template <class R, class... A> struct HookResult<std::function<R(A...)>> { using type = R; };
} // namespace user_data_detail

// A stop for the hook named `hookName`, of the hook type `Hook` (one of the four above): when
// called, it raises the panic "Binary.UserData: no " + hookName.
template <class Hook> Hook undef(std::string hookName) {
  return [hookName = std::move(hookName)](auto&&...) ->
         typename user_data_detail::HookResult<Hook>::type { user_data_detail::raiseNoHook(hookName); };
}

} // namespace handlecodec
