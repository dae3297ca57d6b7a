/*
 * Picks the form by range when writing and by the tag byte alone when reading, so the sign of a
 * large value lives in its tag and its byte list holds only the magnitude.
 */
#include "handlecodec/records/integer_record.h"

#include "handlecodec/records/int_form.h"
#include "handlecodec/records/list_records.h"
#include "handlecodec/records/machine_records.h"
#include "platform/base/errors.h"

namespace handlecodec {

using platform::bignum::Integer;

void putInteger(BinHandle& h, const Integer& i) {
  if (i.fitsInt64()) {
    putByte(h, 0);
    binaryInt64.put_(h, i.toInt64());
    return;
  }
  // Zero fits 64 bits and never gets here. The least positive value that does, 2^63, gives tag 2,
  // count 8, seven zero bytes, then 0x80.
  putByte(h, i.sign() < 0 ? 1 : 2);
  // The byte list, with the magnitude exported straight into the buffer.
  const std::size_t count = i.magnitudeByteCount();
  putCountForm(h, count);
  i.writeMagnitudeBytesLE(h.writeBytes(count));
}

Integer getInteger(BinHandle& h) {
  switch (getByte(h)) {
  case 1: return Integer::fromMagnitudeBytesLE(true, getByteListView(h));
  case 2: return Integer::fromMagnitudeBytesLE(false, getByteListView(h));
  case 0: return Integer(binaryInt64.get(h));
  default: throw platform::base::Panic("Binary Integer - Invalid byte");
  }
}

} // namespace handlecodec
