#pragma once
// Records of source spans and located values. The span types get no record of their own: a caller
// picks an encoding by wrapping the value in BinSpan (a real span), BinSrcSpan (a real or
// unhelpful span) or BinLocated (a value with its span). File names and free-text reasons go
// through the handle's string hooks. No tag is ever rejected: every byte decodes to something.
//
//   reason      tag 0..4; tag 4 is followed by the reason's string
//   BinSpan     file name, start line, start column, end line, end column (each in the `Int` form)
//   BinSrcSpan  0 and a BinSpan, or a non-zero byte and a reason (the buffer part is dropped)
//   BinLocated  the span as a BinSrcSpan, then the value

#include "handlecodec/binary.h"
#include "handlecodec/records/basic_records.h"
#include "platform/compiler/src_span.h"

namespace handlecodec {

struct BinSpan {
  platform::compiler::RealSrcSpan unBinSpan;
  friend bool operator==(const BinSpan&, const BinSpan&) = default;
};
struct BinSrcSpan {
  platform::compiler::SrcSpan unBinSrcSpan;
  friend bool operator==(const BinSrcSpan&, const BinSrcSpan&) = default;
};
template <class T> struct BinLocated {
  platform::compiler::Located<T> unBinLocated;
  friend bool operator==(const BinLocated&, const BinLocated&) = default;
};

namespace detail {
void putUnhelpfulSpanReason(BinHandle& h, const platform::compiler::UnhelpfulSpanReason& reason);
platform::compiler::UnhelpfulSpanReason getUnhelpfulSpanReason(BinHandle& h);
void putRealSrcSpan(BinHandle& h, const platform::compiler::RealSrcSpan& span);
platform::compiler::RealSrcSpan getRealSrcSpan(BinHandle& h);
void putSrcSpan(BinHandle& h, const platform::compiler::SrcSpan& span);
platform::compiler::SrcSpan getSrcSpan(BinHandle& h);

inline void putBinSpan(BinHandle& h, const BinSpan& s) { putRealSrcSpan(h, s.unBinSpan); }
inline BinSpan getBinSpan(BinHandle& h) { return BinSpan{getRealSrcSpan(h)}; }
inline void putBinSrcSpan(BinHandle& h, const BinSrcSpan& s) { putSrcSpan(h, s.unBinSrcSpan); }
inline BinSrcSpan getBinSrcSpan(BinHandle& h) { return BinSrcSpan{getSrcSpan(h)}; }

template <const auto& Elem> void putBinLocated(BinHandle& h, const BinLocated<RecordValue<Elem>>& x) {
  putSrcSpan(h, x.unBinLocated.span);
  Elem.put_(h, x.unBinLocated.value);
}
template <const auto& Elem> BinLocated<RecordValue<Elem>> getBinLocated(BinHandle& h) {
  auto span = getSrcSpan(h);
  auto value = Elem.get(h);
  return BinLocated<RecordValue<Elem>>{platform::compiler::L(std::move(span), std::move(value))};
}
} // namespace detail

inline constexpr Binary<platform::compiler::UnhelpfulSpanReason> binaryUnhelpfulSpanReason =
    recordFromPut_<platform::compiler::UnhelpfulSpanReason, &detail::putUnhelpfulSpanReason,
                   &detail::getUnhelpfulSpanReason, Writes::bytes>();
inline constexpr Binary<BinSpan> binaryBinSpan =
    recordFromPut_<BinSpan, &detail::putBinSpan, &detail::getBinSpan, Writes::bytes>();
inline constexpr Binary<BinSrcSpan> binaryBinSrcSpan =
    recordFromPut_<BinSrcSpan, &detail::putBinSrcSpan, &detail::getBinSrcSpan, Writes::bytes>();
template <const auto& Elem>
inline constexpr auto binaryBinLocated = [] {
  using L = BinLocated<RecordValue<Elem>>;
  return recordFromPut_<L, &detail::putBinLocated<Elem>, &detail::getBinLocated<Elem>, Writes::bytes>();
}();

template <class T> std::ostream& operator<<(std::ostream& out, const BinLocated<T>& x) { return out << x.unBinLocated; }
std::ostream& operator<<(std::ostream& out, const BinSpan& x);
std::ostream& operator<<(std::ostream& out, const BinSrcSpan& x);

} // namespace handlecodec
