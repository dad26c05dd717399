// TSIntegerSet: bounds of the counted operations, member walks, the stream
// form, and what a damaged stream or a bad index does.
#include "core/memStream.h"
#include "ts/tsIntegerSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Exercises a set of the integers 0 to 639 through its counted operations, its member walk, its
// set arithmetic and its stream form. written gives the bytes of a set and members gives its
// content as an ordered list, so most expectations compare whole lists. The closing tests feed it
// damaged streams and indices out of range.
std::vector<U8> written(const TSIntegerSet& set)
{
   std::vector<U8> bytes(256);
   MemStream stream(U32(bytes.size()), bytes.data(), false, true);
   EXPECT_TRUE(set.write(stream));
   bytes.resize(stream.getPosition());
   return bytes;
}

// The walk ends when the index reaches MaxSize, the value both firstMember and nextMember give
// when no member is left. An empty set thus never enters the loop.
std::vector<S32> members(const TSIntegerSet& set)
{
   std::vector<S32> out;
   for (S32 i = set.firstMember(); i < TSIntegerSet::MaxSize; set.nextMember(i))
      out.push_back(i);
   return out;
}

} // namespace

TEST(TSIntegerSet, AnEmptySetHasNoMembers)
{
   TSIntegerSet set;
   EXPECT_EQ(set.firstMember(), 640);
   EXPECT_EQ(set.pastLastMember(), 0);
   EXPECT_TRUE(members(set).empty());
   EXPECT_FALSE(set.testAll());
}

TEST(TSIntegerSet, CountedOperationsStopBelowTheCount)
{
   TSIntegerSet set;
   // The count is exclusive: 33 sets 0 to 32, one member beyond the first 32-bit word.
   set.setAll(33);
   EXPECT_TRUE(set.test(32));
   EXPECT_FALSE(set.test(33));
   EXPECT_EQ(set.pastLastMember(), 33);

   TSIntegerSet high;
   high.set(33);
   // testAll answers whether there is a member below the count, not whether each one is set: 33 is
   // not below 33 but is below 34.
   EXPECT_FALSE(high.testAll(33));
   EXPECT_TRUE(high.testAll(34));

   set.set(100);
   set.clearAll(32);
   EXPECT_EQ(members(set), (std::vector<S32>{32, 100}));
   // A count of zero means no members, not the whole set.
   set.setAll(0);
   EXPECT_EQ(members(set), (std::vector<S32>{32, 100}));
}

TEST(TSIntegerSet, WalksVisitMembersInOrderAndEndAt640)
{
   TSIntegerSet set;
   // The values sit on both sides of word borders and at the far end of the range.
   for (S32 i : {0, 31, 32, 63, 64, 400, 639})
      set.set(i);
   EXPECT_EQ(members(set), (std::vector<S32>{0, 31, 32, 63, 64, 400, 639}));
   S32 last = 639;
   set.nextMember(last);
   EXPECT_EQ(last, 640);
   EXPECT_EQ(set.pastLastMember(), 640);

   TSIntegerSet other;
   other.set(31);
   other.set(5);
   TSIntegerSet u = set;
   u.addSet(other);
   EXPECT_EQ(members(u), (std::vector<S32>{0, 5, 31, 32, 63, 64, 400, 639}));
   u.keepCommon(other);
   EXPECT_EQ(members(u), (std::vector<S32>{5, 31}));
   // 31 is in both sets and drops out, 5 is only in u and stays, and the rest come over from set.
   u.flipSet(set);
   EXPECT_EQ(members(u), (std::vector<S32>{0, 5, 32, 63, 64, 400, 639}));
   u.removeSet(set);
   EXPECT_EQ(members(u), (std::vector<S32>{5}));
}

TEST(TSIntegerSet, StreamFormCountsWordsUpToTheLastMember)
{
   TSIntegerSet empty;
   EXPECT_EQ(written(empty), (std::vector<U8>{0, 0, 0, 0, 0, 0, 0, 0}));

   TSIntegerSet last;
   last.set(639);
   std::vector<U8> bytes = written(last);
   // Two leading words, the second of them the word count, then 20 words of bits. 639 is 19 * 32 +
   // 31, the top bit of the last word, hence the final byte 0x80.
   ASSERT_EQ(bytes.size(), 8u + 20 * 4);
   EXPECT_EQ(bytes[4], 20);
   EXPECT_EQ(bytes.back(), 0x80);

   TSIntegerSet back;
   // A member set beforehand shows that reading replaces the content instead of adding to it.
   back.set(3);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   ASSERT_TRUE(back.read(stream));
   EXPECT_EQ(back, last);
}

TEST(TSIntegerSet, DamagedStreamsLeaveTheSetEmpty)
{
   struct Case
   {
      const char* what;
      std::vector<U8> bytes;
   } cases[] = {
      {"21 words", {0, 0, 0, 0, 21, 0, 0, 0}},
      {"a negative count", {0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff}},
      {"cut inside the words", {0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1}},
      {"cut inside the count", {0, 0, 0, 0, 1, 0}},
   };
   for (Case& c : cases)
   {
      TSIntegerSet set;
      // The set starts with a member so that the check after the failed read proves it was
      // emptied.
      set.set(7);
      MemStream stream(U32(c.bytes.size()), c.bytes.data(), true, false);
      EXPECT_FALSE(set.read(stream)) << c.what;
      EXPECT_EQ(set.firstMember(), 640) << c.what;
   }
}

TEST(TSIntegerSet, OutOfRangeIsReportedAndIgnored)
{
   TSIntegerSet set;
   // The reports go to standard output, so it is captured around the calls that cause them.
   testing::internal::CaptureStdout();
   set.set(640);
   set.set(-1);
   EXPECT_FALSE(set.test(700));
   // Too large a count is reported but still fills the set up to 639, as the last two expectations
   // show.
   set.setAll(1000);
   const std::string report = testing::internal::GetCapturedStdout();
   EXPECT_NE(report.find("TS::IntegerSet::set"), std::string::npos);
   EXPECT_NE(report.find("TS::IntegerSet::test"), std::string::npos);
   EXPECT_NE(report.find("TSIntegerSet::setAll: out of range"), std::string::npos);
   EXPECT_EQ(set.pastLastMember(), 640);
   EXPECT_EQ(set.firstMember(), 0);
}
