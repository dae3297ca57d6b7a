// The records of expressions, patterns, declarations and what they hold, over generated values.
#include "astcodec/tests/record_checks.h"

namespace {

using namespace astcodec;
using namespace astcodec::tests;

TEST(TermRecords, RoundTripUnderEveryChunking) { everyRecordRoundTrips<TermTypes>(); }

TEST(TermRecords, SumsRejectTagsFromTheirConstructorCount) { everySumRejectsTagsFromItsConstructorCount<TermTypes>(); }

TEST(TermRecords, TruncationAtEveryOffsetFailsNoFurtherThanTheCut) {
  RandomValueGenerator values = generator(99);
  for (int i = 0; i < 3; ++i) {
    truncationFails(binaryDec, values);
    truncationFails(binaryExp, values);
    truncationFails(binaryInfo, values);
  }
}

} // namespace
