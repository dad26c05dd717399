/*
 * Edits short texts in a UTF-16 buffer and compares them after conversion to UTF-8. The fixture
 * keeps the frame allocator running during each test, and the first test also checks that nothing
 * stays allocated there and that the buffer works without it.
 */
#include "core/frameAllocator.h"
#include "core/stringBuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string text(const StringBuffer& b)
{
   char out[256];
   b.getCopy8(out, sizeof(out));
   return out;
}

struct StringBufferFixture : ::testing::Test
{
   void SetUp() override { FrameAllocator::init(); }
   void TearDown() override { FrameAllocator::destroy(); }
};

TEST_F(StringBufferFixture, SettersAndEmptyText)
{
   StringBuffer empty("");
   EXPECT_EQ(empty.length(), 0u);
   EXPECT_EQ(empty.getChar(0), 0);
   StringBuffer none(static_cast<const UTF8*>(nullptr));
   EXPECT_EQ(none.length(), 0u);

   // A character beyond the BMP becomes one U+FFFD unit.
   StringBuffer wide("a\xF0\x9F\x98\x80" "b");
   // The four bytes become one unit between "a" and "b". The literal is split because "\x80b"
   // would be read as one longer escape.
   EXPECT_EQ(wide.length(), 3u);
   EXPECT_EQ(wide.getChar(1), 0xFFFD);

   const UTF16 units[] = {'x', 0xE9, 0};
   StringBuffer from16(units);
   EXPECT_EQ(text(from16), "x\xC3\xA9");
   StringBuffer copy(from16);
   copy.setUTF8("changed");
   EXPECT_EQ(text(from16), "x\xC3\xA9");
   copy = from16;
   EXPECT_EQ(text(copy), "x\xC3\xA9");
   EXPECT_EQ(FrameAllocator::getWaterMark(), 0u);

   // Before the frame allocator runs, UTF-8 text is still taken.
   FrameAllocator::destroy();
   StringBuffer early("caf\xC3\xA9");
   EXPECT_EQ(early.length(), 4u);
   EXPECT_EQ(text(early), "caf\xC3\xA9");
   // Restarted so that TearDown has an allocator to destroy.
   FrameAllocator::init();
}

TEST_F(StringBufferFixture, InsertAndAppend)
{
   // A position behind the end, such as 7 in "abc", appends.
   struct Case
   {
      U32 pos;
      const char* expected;
   } cases[] = {{0, "xyabc"}, {1, "axybc"}, {3, "abcxy"}, {7, "abcxy"}};
   for (const Case& c : cases)
   {
      StringBuffer b("abc");
      b.insert(c.pos, StringBuffer("xy"));
      EXPECT_EQ(text(b), c.expected) << c.pos;
      EXPECT_EQ(b.length(), 5u);
   }
   StringBuffer self("ab");
   // Source and target are the same buffer, so its text must not be overwritten before it is
   // copied: "a" + "ab" + "b".
   self.insert(1, self);
   EXPECT_EQ(text(self), "aabb");
   self.append(self);
   EXPECT_EQ(text(self), "aabbaabb");
   self.append(StringBuffer(""));
   EXPECT_EQ(self.length(), 8u);
}

TEST_F(StringBufferFixture, CutAndSubstring)
{
   StringBuffer b("abcde");
   // cut returns the removed text and closes the gap.
   EXPECT_EQ(text(b.cut(1, 2)), "bc");
   EXPECT_EQ(text(b), "ade");
   EXPECT_EQ(text(b.cut(1, 0)), "");
   EXPECT_EQ(text(b), "ade");
   // A range past the end stops at the text's end; the terminator stays.
   EXPECT_EQ(text(b.cut(1, 50)), "de");
   EXPECT_EQ(text(b), "a");
   EXPECT_EQ(b.length(), 1u);
   EXPECT_EQ(text(b.cut(5, 2)), "");
   EXPECT_EQ(text(b), "a");

   StringBuffer abc("abc");
   EXPECT_EQ(text(abc.substring(3, 1)), "");
   EXPECT_EQ(text(abc.substring(1, 1)), "b");
   EXPECT_EQ(text(abc.substring(1, 0)), "");
   EXPECT_EQ(text(abc.substring(2, 9)), "c");
}

TEST_F(StringBufferFixture, Copies)
{
   StringBuffer ten("0123456789");
   char small[8];
   ten.getCopy8(small, sizeof(small));
   // Only five characters come out of eight bytes, so a caller needs more room than the text and
   // its terminator.
   EXPECT_STREQ(small, "01234");

   UTF16 units[16];
   ten.getCopy(units, 4);
   EXPECT_EQ(units[2], '2');
   EXPECT_EQ(units[3], 0);
   // Marks the first unit behind the text's eleven. The count of 99 exceeds the array and is
   // harmless only because the copy stops there.
   units[11] = 0x1234;
   ten.getCopy(units, 99);  // no more than the text and its terminator
   EXPECT_EQ(units[10], 0);
   EXPECT_EQ(units[11], 0x1234);
   EXPECT_EQ(ten.getChar(10), 0);
   EXPECT_EQ(ten.getChar(500), 0);
}

} // namespace
