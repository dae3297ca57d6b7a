// The records of literals, names and the small leaf types over generated values.
#include "astcodec/tests/record_checks.h"

namespace {

using namespace astcodec;
using namespace astcodec::testing;

TEST(LiteralRecords, RoundTripUnderEveryChunking) { everyRecordRoundTrips<LiteralTypes>(); }

TEST(LiteralRecords, ListsAreTheCountThenEachElement) { everyRecordKeepsTheListForm<LiteralTypes>(); }

TEST(LiteralRecords, SumsRejectTagsFromTheirConstructorCount) {
  everySumRejectsTagsFromItsConstructorCount<LiteralTypes>();
}

TEST(LiteralRecords, TruncationAtEveryOffsetFailsNoFurtherThanTheCut) {
  RandomValueGenerator values = generator(99);
  for (int i = 0; i < 3; ++i) truncationFails(binaryLit, values);
}

} // namespace
