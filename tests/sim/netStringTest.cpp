// Tagged strings: the table's ids, growth and storage, expanding a tag for a
// remote command, the connection's string map, and the compact encodings of
// strings and tagged-string handles.
#include "netTestHelpers.h"

#include "sim/connectionStringTable.h"
#include "sim/netStringTable.h"

#include <string>

namespace {

/// A fresh table for tests that look at ids and sizes.
struct FreshTable : ::testing::Test
{
   void SetUp() override
   {
      // The table is global and keeps its strings from test to test. A new one makes ids start at
      // 1 again, which the tests below count on.
      NetStringTable::destroy();
      NetStringTable::create();
   }
   NetStringTable& table() { return *gNetStringTable; }
};

TEST_F(FreshTable, TheFifteenthStringDoublesTheTableAndOldIdsStay)
{
   // Id 0 means no string, so ids begin at 1. Fourteen strings fit the first 16 slots and the
   // fifteenth makes it 32.
   EXPECT_EQ(table().getTableSize(), 16u);
   for (U32 i = 1; i <= 14; ++i)
      EXPECT_EQ(table().addString(("s" + std::to_string(i)).c_str()), i);
   EXPECT_EQ(table().getTableSize(), 16u);
   EXPECT_EQ(table().addString("s15"), 15u);
   EXPECT_EQ(table().getTableSize(), 32u);
   // Ids are held by handles and travel in tags, so growing must not renumber any string or lose
   // its text.
   for (U32 i = 1; i <= 15; ++i)
      EXPECT_STREQ(table().lookupString(i), ("s" + std::to_string(i)).c_str());
   EXPECT_EQ(table().addString("s16"), 16u);
   EXPECT_EQ(table().addString("s3"), 3u);  // an equal text: the same id
}

TEST_F(FreshTable, FreedIdsAreReusedFirst)
{
   U32 a = table().addString("a");
   U32 b = table().addString("b");
   table().removeString(a);
   EXPECT_EQ(table().lookupString(a), nullptr);
   // The freed id is taken before one that was never used, which keeps the table from growing
   // under a steady change of strings.
   EXPECT_EQ(table().addString("c"), a);
   EXPECT_STREQ(table().lookupString(b), "b");
}

TEST_F(FreshTable, ReferenceKindsAreCountedApart)
{
   ConsoleCapture capture;
   U32 id = table().addString("door");
   // The string now has one reference from code, taken by addString, and one from script. It lives
   // until both counts are down to zero.
   table().incStringRefScript(id);
   table().removeString(id);  // code lets go; script still holds it
   EXPECT_STREQ(table().lookupString(id), "door");
   table().removeString(id);  // no code reference is left: nothing happens
   EXPECT_STREQ(table().lookupString(id), "door");
   // The second argument picks the script's count.
   table().removeString(id, true);
   EXPECT_EQ(table().lookupString(id), nullptr);
   table().removeString(id, true);  // not live: silent
   EXPECT_TRUE(capture.texts().empty());
}

TEST_F(FreshTable, StorageStaysBoundedByTheLiveStrings)
{
   // A long stream of distinct strings, at most eight alive at a time, in
   // every size class and beyond.
   auto churn = [this](U32 from, U32 to) {
      U32 live[8] = {};
      for (U32 i = from; i < to; ++i)
      {
         U32& slot = live[i % 8];
         // The old string is let go before the new one is added, which keeps at most eight alive.
         // On the first eight turns the slot holds 0, and removing that does nothing.
         table().removeString(slot);
         // Lengths run from 1 to 5000 in a scattered order, and the number added below makes each
         // text distinct, so no two turns share an id.
         std::string text(1 + (i * 37) % 5000, char('a' + i % 26));
         text += std::to_string(i);
         slot = table().addString(text.c_str());
      }
      for (U32 id : live)
         table().removeString(id);
   };
   // The first run brings storage and table to their working size. The second is nine times as
   // long, so any space not reused would show as growth.
   churn(0, 2000);
   U32 held = table().getStorageBytes();
   U32 size = table().getTableSize();
   churn(2000, 20000);
   EXPECT_LE(table().getStorageBytes(), held);
   EXPECT_EQ(table().getTableSize(), size);
}

TEST_F(FreshTable, ExpandStringSubstitutesArgumentsAfterTheTag)
{
   U32 hits = table().addString("%1 hits %2 for %3");
   U32 rat = table().addString("rat");
   char ratTag[NetStringTable::TagTextSize + 8];
   NetStringTable::formatTag(ratTag, rat);
   // A tagged argument as it arrives: the tag, a blank, then the text. Only what follows the blank
   // is put into the result.
   std::string ratArg = std::string(ratTag) + " rat";

   struct Case
   {
      const char* name;
      U32 id;
      std::vector<std::string> args;
      // Size passed as the limit, including the closing zero. For 10 there is room for 9
      // characters: with id 1, the three of the prefix and "guard " with its blank.
      U32 size;
      std::string expected;
   };
   // The result begins with the tag of the format string itself, followed by a blank.
   const std::string prefix = "\x01" + std::to_string(hits) + " ";
   const Case cases[] = {
       {"all arguments", hits, {"guard", "rat", "3"}, 256, prefix + "guard hits rat for 3"},
       {"missing ones are dropped", hits, {"guard"}, 256, prefix + "guard hits  for "},
       {"a tag argument gives its text", hits, {ratArg, "guard", "9"}, 256, prefix + "rat hits guard for 9"},
       {"a tag without a blank gives nothing", hits, {ratTag, "x", "y"}, 256, prefix + " hits x for y"},
       {"cut to the buffer", hits, {"guard", "rat", "3"}, 10, (prefix + "guard hits").substr(0, 9)},
       {"no string", 0, {}, 256, "\x01" "0 <NULL>"},
       {"not live", 999, {}, 256, "\x01" "999 <NULL>"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      std::vector<const char*> argv;
      for (const std::string& a : c.args)
         argv.push_back(a.c_str());
      char buffer[256];
      // Filled with a visible character, so that a missing closing zero would spoil the
      // comparison.
      memset(buffer, 'x', sizeof(buffer));
      table().expandString(c.id, buffer, c.size, U32(argv.size()), argv.data());
      EXPECT_EQ(std::string(buffer), c.expected);
   }
}

TEST(TagIds, ScriptTextsNameOnlyIds)
{
   struct Case
   {
      const char* text;
      U32 id;
   };
   // The literals are split after \x01 because a hex escape would swallow the digits that follow.
   // The largest 32-bit value is still an id; one more gives 0, the id of no string, instead of
   // wrapping round. A leading blank is skipped and reading stops at the first character that is
   // no digit.
   const Case cases[] = {{"12", 12},   {"\x01" "12", 12}, {"0", 0},          {"-3", 0},
                         {"", 0},      {"abc", 0},        {"4294967295", 0xFFFFFFFFu},
                         {"4294967296", 0}, {"99999999999999999999", 0}, {" 7x", 7}};
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.text);
      EXPECT_EQ(NetStringTable::parseTag(c.text), c.id);
   }
}

// --- the connection's map ----------------------------------------------------------------

struct StringPair : LocalPair
{
   TestConnection* makeClient() override { return new StringConnection; }
   void SetUp() override
   {
      LocalPair::SetUp();
      frame();
      frame();
   }
   ConnectionStringTable& serverMap() { return *server->getStringTable(); }
   ConnectionStringTable& clientMap() { return *client->getStringTable(); }
   /// Sends until both ends have heard every verdict.
   void settle()
   {
      // A slot counts as confirmed only when the sender has heard that the announcement arrived,
      // so one frame is not enough.
      for (int i = 0; i < 4; ++i)
         frame();
   }
};

TEST_F(StringPair, ASlotIsConfirmedOnceThePeerHasItsString)
{
   NetStringHandle door("door");
   // Starts as the opposite of the expected answer, so the check proves that checkString wrote it.
   bool confirmed = true;
   U32 slot = serverMap().checkString(door.getIndex(), &confirmed);
   EXPECT_EQ(slot, 0u);
   EXPECT_FALSE(confirmed);
   EXPECT_EQ(serverMap().getNetSendId(door.getIndex()), 0);
   settle();
   // Both ends share one string table in this process, which is why the ids can be compared
   // directly.
   EXPECT_EQ(clientMap().lookupString(slot), door.getIndex());
   EXPECT_EQ(serverMap().checkString(door.getIndex(), &confirmed), slot);
   EXPECT_TRUE(confirmed);
}

TEST_F(StringPair, TheThirtyThirdStringTakesTheFirstOnesSlot)
{
   // The handles keep all 33 strings alive, so a changed slot comes from the map and not from a
   // freed id.
   std::vector<NetStringHandle> strings;
   for (int i = 0; i < 33; ++i)
      strings.emplace_back(("name " + std::to_string(i)).c_str());
   for (int i = 0; i < 32; ++i)
      EXPECT_EQ(serverMap().checkString(strings[i].getIndex()), U32(i));
   settle();

   bool confirmed = true;
   // All 32 slots are taken, and slot 0 was used longest ago. It has to count as unconfirmed
   // again, since the peer still has the old string there.
   EXPECT_EQ(serverMap().checkString(strings[32].getIndex(), &confirmed), 0u);
   EXPECT_FALSE(confirmed);
   settle();
   EXPECT_EQ(clientMap().lookupString(0), strings[32].getIndex());

   // The first string is announced again, in the least recently used slot.
   EXPECT_EQ(serverMap().checkString(strings[0].getIndex(), &confirmed), 1u);
   EXPECT_FALSE(confirmed);
   settle();
   EXPECT_EQ(clientMap().lookupString(1), strings[0].getIndex());
   EXPECT_EQ(serverMap().checkString(strings[0].getIndex(), &confirmed), 1u);
   EXPECT_TRUE(confirmed);
}

TEST_F(StringPair, AFloodOfAnnouncementsKeepsThirtyTwoStrings)
{
   U32 before = gNetStringTable->getStorageBytes();
   for (int round = 0; round < 40; ++round)
   {
      for (int i = 0; i < 100; ++i)
      {
         // The handle lives for one turn only, so it is not what keeps a text alive at the end.
         NetStringHandle text(("flood " + std::to_string(round * 100 + i)).c_str());
         // Posted directly, past the server's own map, so each slot is overwritten three or four
         // times a round. Each new text has to release the one before it.
         server->postNetEvent(new NetStringEvent(U32(i % 32), text.getIndex()));
      }
      settle();
   }
   // Only the last 32 texts are held; older ones are gone, their storage reused.
   for (int i = 0; i < 32; ++i)
   {
      U32 id = clientMap().lookupString(U32(i));
      ASSERT_NE(gNetStringTable->lookupString(id), nullptr);
      // The last round sends 3900 to 3999, and its final 32 texts cover every slot once.
      EXPECT_EQ(std::string(gNetStringTable->lookupString(id)).substr(0, 8), "flood 39");
   }
   EXPECT_LE(gNetStringTable->getStorageBytes(), before + 64 * 32 * 8);
}

// --- encodings ---------------------------------------------------------------------------

TEST_F(StringPair, StringArgumentsTravelInTheirCompactForm)
{
   struct Case
   {
      std::string text;
      // Two bits name the kind. A number adds a sign bit, one or two bits that choose the width,
      // and 7, 15 or 31 bits of magnitude: 127 still fits 7, while 128 needs the next size. A tag
      // adds a 5-bit slot, so 45, which is 32 + 13, arrives as 13.
      U32 bits;
      std::string arrives;
   };
   const Case cases[] = {
       {"", 2, ""},
       {"42", 2 + 1 + 1 + 7, "42"},
       {"-42", 2 + 1 + 1 + 7, "-42"},
       {"127", 2 + 1 + 1 + 7, "127"},
       {"128", 2 + 1 + 2 + 15, "128"},
       {"32767", 2 + 1 + 2 + 15, "32767"},
       {"32768", 2 + 1 + 2 + 31, "32768"},
       {"40000", 2 + 1 + 2 + 31, "40000"},
       {"2147483647", 2 + 1 + 2 + 31, "2147483647"},
       {"-2147483647", 2 + 1 + 2 + 31, "-2147483647"},
       {"\x01" "7", 2 + 5, "\x01" "7"},
       {"\x01" "45", 2 + 5, "\x01" "13"},  // only the low 5 bits travel
       {"\x01", 2 + 5, "\x01" "0"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.text);
      U8 bytes[1100] = {};
      BitStream s(bytes, sizeof(bytes));
      server->packString(&s, c.text.c_str());
      EXPECT_EQ(s.getCurPos(), c.bits);
      s.setCurPos(0);
      char buffer[1024];
      client->unpackString(&s, buffer);
      EXPECT_EQ(std::string(buffer), c.arrives);
      // The reader has to stop exactly where the writer did, or whatever follows in the packet
      // would be misread.
      EXPECT_EQ(s.getCurPos(), c.bits);
   }

   // Texts that do not print back as their number travel as text, unchanged.
   const char* texts[] = {"007", "12ab", "-0", "+5", " 5", "-2147483648", "99999999999", "-", "a", "x y"};
   for (const char* text : texts)
   {
      SCOPED_TRACE(text);
      U8 bytes[300] = {};
      BitStream s(bytes, sizeof(bytes));
      server->packString(&s, text);
      s.setCurPos(0);
      // Kind 1 is plain text. "007" sent as a number would come back as "7", and -2147483648 has a
      // magnitude that does not fit 31 bits.
      EXPECT_EQ(s.readInt(2), 1);
      s.setCurPos(0);
      char buffer[1024];
      client->unpackString(&s, buffer);
      EXPECT_STREQ(buffer, text);
   }
}

TEST_F(StringPair, AHandleTravelsAsTextUntilThePeerKnowsItsSlot)
{
   NetStringHandle name("Oskel");
   U8 bytes[300];
   BitStream s(bytes, sizeof(bytes));

   // First use: announced, and sent as text so the peer can use it at once.
   server->packNetStringHandle(&s, name);
   s.setCurPos(0);
   // The first flag says that there is a handle; the second is true for a slot and false for text.
   EXPECT_TRUE(s.readFlag());
   EXPECT_FALSE(s.readFlag());
   s.setCurPos(0);
   NetStringHandle first = client->unpackNetStringHandle(&s);
   EXPECT_EQ(first.getIndex(), name.getIndex());

   // Once the announcement arrived: a 5-bit slot.
   settle();
   s.setBuffer(bytes, sizeof(bytes));
   server->packNetStringHandle(&s, name);
   // Two flags and the slot number, however long the text is.
   EXPECT_EQ(s.getCurPos(), 2u + 5u);
   s.setCurPos(0);
   NetStringHandle second = client->unpackNetStringHandle(&s);
   EXPECT_EQ(second.getIndex(), name.getIndex());

   // No handle: one bit.
   s.setBuffer(bytes, sizeof(bytes));
   server->packNetStringHandle(&s, NetStringHandle());
   EXPECT_EQ(s.getCurPos(), 1u);
   s.setCurPos(0);
   EXPECT_TRUE(client->unpackNetStringHandle(&s).isNull());
}

TEST_F(StringPair, AnUnmappedSlotExpandsToNull)
{
   U8 bytes[8] = {};
   BitStream s(bytes, sizeof(bytes));
   s.writeFlag(true);
   s.writeFlag(true);
   // Slot 17 was never announced on this connection, so the client has nothing to map it to.
   s.writeInt(17, 5);
   s.setCurPos(0);
   NetStringHandle handle = client->unpackNetStringHandle(&s);
   EXPECT_TRUE(handle.isNull());
   char buffer[64];
   gNetStringTable->expandString(handle.getIndex(), buffer, sizeof(buffer), 0, nullptr);
   EXPECT_STREQ(buffer, "\x01" "0 <NULL>");
}

TEST_F(StringPair, ValidatingATagAnnouncesItOnce)
{
   NetStringHandle name("Prane");
   char tag[NetStringTable::TagTextSize];
   NetStringTable::formatTag(tag, name.getIndex());
   server->validateSendString(tag);
   // The second call finds the string in its slot already and must not take another.
   server->validateSendString(tag);
   server->validateSendString("plain");
   server->validateSendString("\x01" "999999");  // names nothing: no effect
   settle();
   EXPECT_EQ(clientMap().lookupString(0), name.getIndex());
   // Slot 1 is still empty, so neither the repeated tag, the plain text nor the tag without a
   // string was given a slot.
   EXPECT_EQ(clientMap().lookupString(1), 0u);
}

} // namespace
