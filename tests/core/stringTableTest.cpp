/*
 * Checks that the string table stores each text once, so that equal texts can be compared by
 * pointer. Inserts and lookups ignore case unless their last argument asks for an exact match.
 * Several tests add thousands of strings to make the table grow, then check that earlier pointers
 * and their texts are unchanged. The table is a global that the fixture creates and destroys
 * around each test; the hash and prime tests do without it.
 */
#include "core/stringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct StringTableFixture : ::testing::Test
{
   void SetUp() override { StringTable::create(); }
   void TearDown() override { StringTable::destroy(); }
};

TEST(StringTableHash, KnownValues)
{
   EXPECT_EQ(StringTable::hashString(""), 0u);
   // The hash ignores case, so variants meet in one bucket and both kinds of lookup can search
   // there.
   EXPECT_EQ(StringTable::hashString("abc"), 581u);
   EXPECT_EQ(StringTable::hashString("ABC"), 581u);
   EXPECT_EQ(StringTable::hashString("\xE9"), 17u);
   EXPECT_EQ(StringTable::hashString("RootGroup"), 53126u);
   EXPECT_EQ(StringTable::hashStringn("RootGroup", 4), StringTable::hashString("Root"));
   EXPECT_EQ(StringTable::hashStringn("abc", 0), 0u);
   // The count is an upper limit: hashing stops at the terminator if that comes first.
   EXPECT_EQ(StringTable::hashStringn("abc", 99), 581u);
}

TEST_F(StringTableFixture, EmptyStringAndCaseVariants)
{
   EXPECT_EQ(StringTable->insert(""), StringTable::EmptyString);
   EXPECT_EQ(StringTable->lookup(""), StringTable::EmptyString);

   const char* sim = StringTable->insert("SIM");
   // The first spelling stored stands for all later ones: this returns "SIM".
   EXPECT_EQ(StringTable->insert("Sim"), sim);
   // An exact insert finds no "Sim" and adds a second string beside "SIM".
   const char* simSens = StringTable->insert("Sim", true);
   EXPECT_NE(simSens, sim);
   EXPECT_STREQ(simSens, "Sim");
   EXPECT_EQ(StringTable->lookup("sim", true), nullptr);
   EXPECT_EQ(StringTable->lookup("sim"), sim);

   const char* foo = StringTable->insert("foo", true);
   StringTable->insert("Foo", true);
   // Both "foo" and "Foo" would fit; the one stored first is returned.
   EXPECT_EQ(StringTable->insert("FOO"), foo);
}

TEST_F(StringTableFixture, GrowthSteps)
{
   // The empty string is the first item.
   for (int i = 2; i <= 58; ++i)
      StringTable->insert(("s" + std::to_string(i)).c_str());
   // The table grows when it holds more than two items per bucket: 58 = 2 * 29 still fits. The
   // 59th takes it to 4 * 29 - 1 = 115 buckets, and the 231st, past 2 * 115, to 4 * 115 - 1 = 459.
   EXPECT_EQ(StringTable->getItemCount(), 58u);
   EXPECT_EQ(StringTable->getBucketCount(), 29u);
   StringTable->insert("s59");
   EXPECT_EQ(StringTable->getBucketCount(), 115u);
   for (int i = 60; i <= 230; ++i)
      StringTable->insert(("s" + std::to_string(i)).c_str());
   EXPECT_EQ(StringTable->getBucketCount(), 115u);
   StringTable->insert("s231");
   EXPECT_EQ(StringTable->getBucketCount(), 459u);
}

TEST_F(StringTableFixture, HighBytesSurviveResizes)
{
   const char* odd = StringTable->insert("\x80\xFF\xE9x");
   // Enough strings for three resizes. Bytes above 0x7F must hash the same when entries are moved
   // as when they are looked up, or the string would be lost in another bucket.
   for (int i = 0; i < 2000; ++i)
      StringTable->insert(("n" + std::to_string(i)).c_str());
   EXPECT_EQ(StringTable->lookup("\x80\xFF\xE9x"), odd);
   EXPECT_EQ(StringTable->insert("\x80\xFF\xE9X"), odd);
}

TEST_F(StringTableFixture, LengthLimitedForms)
{
   const char* foo = StringTable->insert("foo");
   StringTable->insert("foobar");
   // Only "foo" of the argument counts, and the stored string must end there too, so "foobar" is
   // no match.
   EXPECT_EQ(StringTable->lookupn("foobar", 3), foo);
   EXPECT_STREQ(StringTable->insertn("hello", 3), "hel");
   EXPECT_STREQ(StringTable->insertn("hi", 5), "hi");
   // Longer than the 255-character scratch buffer: cut, never overflowed.
   std::string longName(400, 'q');
   EXPECT_EQ(std::string(StringTable->insertn(longName.c_str(), 400)), std::string(255, 'q'));
}

TEST_F(StringTableFixture, NamesDifferingOnlyAtTheEnd)
{
   // Array elements: thousands of names alike but for their last digits,
   // across several resizes, each its own string, found in any case.
   std::vector<const char*> marks;
   // The pointers are kept while the table grows: a resize may move entries between buckets but
   // never the texts.
   for (int i = 0; i < 20000; ++i)
      marks.push_back(StringTable->insert(("%mark" + std::to_string(i)).c_str()));
   for (int i = 0; i < 20000; i += 7)
   {
      const std::string name = "%mark" + std::to_string(i);
      EXPECT_STREQ(marks[i], name.c_str());
      EXPECT_EQ(StringTable->insert(name.c_str()), marks[i]);
      EXPECT_EQ(StringTable->lookup(("%MARK" + std::to_string(i)).c_str()), marks[i]);
   }
   // Eight characters are "%mark123", so the digits behind them must not count.
   EXPECT_EQ(StringTable->lookupn("%mark123456", 8), marks[123]);
   EXPECT_EQ(StringTable->lookupn("%MARK1", 6), marks[1]);
   // A terminator inside the length: no stored string is that long.
   EXPECT_EQ(StringTable->lookupn("%mark1\0x", 8), nullptr);
   // The last name stored is "%mark19999".
   EXPECT_EQ(StringTable->lookup("%mark20000"), nullptr);
}

TEST_F(StringTableFixture, CaseVariantsOfEveryShortLength)
{
   // Short texts are read in overlapping pieces: a letter's case must count
   // for nothing at every place of every length.
   for (std::size_t length = 1; length <= 20; ++length)
   {
      std::string lower;
      for (std::size_t i = 0; i < length; ++i)
         lower += char('a' + i % 26);
      const char* stored = StringTable->insert(lower.c_str());
      for (std::size_t at = 0; at < length; ++at)
      {
         std::string variant = lower;
         variant[at] = char(variant[at] - 'a' + 'A');
         EXPECT_EQ(StringTable->insert(variant.c_str()), stored) << variant;
         // The exact lookup fails because only the lower-case text is stored, which also proves
         // that the insert above added no copy.
         EXPECT_EQ(StringTable->lookup(variant.c_str(), true), nullptr) << variant;
      }
   }
}

TEST_F(StringTableFixture, TextsLongerThanTheRoomBlocks)
{
   // A text too long for the blocks that short ones share gets room of its
   // own; the short ones before and after it keep theirs.
   const char* before = StringTable->insert("before");
   const std::string longText(40000, 'w');
   const char* stored = StringTable->insert(longText.c_str());
   const char* after = StringTable->insert("after");
   std::vector<const char*> many;
   for (int i = 0; i < 3000; ++i)
      many.push_back(StringTable->insert(("room" + std::to_string(i)).c_str()));
   // Compared only after 3000 more inserts, so that a later string written over this one would
   // show.
   EXPECT_EQ(std::string(stored), longText);
   EXPECT_EQ(StringTable::lengthOf(stored), 40000u);
   EXPECT_EQ(StringTable->lookup(longText.c_str()), stored);
   EXPECT_STREQ(before, "before");
   EXPECT_STREQ(after, "after");
   EXPECT_EQ(StringTable::lengthOf(after), 5u);
   for (int i = 0; i < 3000; i += 11)
   {
      EXPECT_STREQ(many[i], ("room" + std::to_string(i)).c_str());
      // Four letters of "room" and the digits: "room11" has length 6.
      EXPECT_EQ(StringTable::lengthOf(many[i]), 4 + std::to_string(i).size());
   }
}

TEST(StringTablePrimes, NextPrime)
{
   // The result is greater than the argument, so 53 gives 97. The last case is the largest prime
   // that fits 32 bits, and it returns itself because none follows.
   EXPECT_EQ(getNextPrime(0), 53u);
   EXPECT_EQ(getNextPrime(53), 97u);
   EXPECT_EQ(getNextPrime(4294967291u), 4294967291u);
}

} // namespace
