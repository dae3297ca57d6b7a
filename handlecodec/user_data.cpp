#include "handlecodec/user_data.h"

#include "platform/base/errors.h"

#include <new>

namespace handlecodec {

void user_data_detail::raiseNoHook(const std::string& hookName) {
  throw platform::base::Panic("Binary.UserData: no " + hookName);
}

namespace {
// Built in static storage and never destroyed, so that user data can be made from the destructors
// of static objects and from exit handlers too.
const UserData& stops() {
  alignas(UserData) static unsigned char storage[sizeof(UserData)];
  static const UserData& data = *new (storage) UserData{
      undef<GetNameHook>("get_name"),         undef<GetFSHook>("get_fs"), undef<PutNameHook>("put_nonbinding_name"),
      undef<PutNameHook>("put_binding_name"), undef<PutFSHook>("put_fs"),
  };
  return data;
}
} // namespace

UserData noUserData() { return stops(); }

UserData newReadState(GetNameHook getName, GetFSHook getFS) {
  UserData data = stops();
  data.ud_get_name = std::move(getName);
  data.ud_get_fs = std::move(getFS);
  return data;
}

UserData newWriteState(PutNameHook putNonbindingName, PutNameHook putBindingName, PutFSHook putFS) {
  UserData data = stops();
  data.ud_put_nonbinding_name = std::move(putNonbindingName);
  data.ud_put_binding_name = std::move(putBindingName);
  data.ud_put_fs = std::move(putFS);
  return data;
}

} // namespace handlecodec
