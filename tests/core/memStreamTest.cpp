/*
 * Lays memory streams over small local arrays and checks typed reads and writes by their return
 * value, the stream's status and position, and the raw bytes. Reads and writes share one position,
 * so a test that reads back what it wrote goes back to position 0 first. Return value and status
 * are checked apart because a call can succeed and still report the end of the stream.
 */
#include "core/memStream.h"
#include "core/stringTable.h"
#include "math/mColor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads count lines through one stream, so each call goes on where the one before it stopped.
// bufferSize includes the terminator: 4 leaves room for three characters. count may exceed the
// lines in the text.
std::vector<std::string> readLines(const std::string& text, U32 bufferSize, int count)
{
   std::vector<U8> bytes(text.begin(), text.end());
   // The two flags allow reading and refuse writing, as ReadOnlyRefusesWrites shows for the same
   // arguments.
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   std::vector<std::string> lines;
   std::vector<U8> buffer(bufferSize);
   for (int i = 0; i < count; ++i)
   {
      stream.readLine(buffer.data(), bufferSize);
      lines.push_back(reinterpret_cast<char*>(buffer.data()));
   }
   return lines;
}

TEST(Stream, StatusStrings)
{
   EXPECT_STREQ(Stream::getStatusString(Stream::StreamOk), "StreamOk");
   EXPECT_STREQ(Stream::getStatusString(Stream::StreamUnknownError), "StreamUnknownError");
   EXPECT_STREQ(Stream::getStatusString(Stream::Status(6)), "Invalid Stream::Status");
}

TEST(Stream, PowerOfTwoHelpers)
{
   struct Case
   {
      U32 n;
      U32 next;
      S32 log;
   };
   // Exact powers of two stay as they are, while 5 goes up to 8 for the next power and down to 2
   // for the logarithm, since 4 is the highest power it contains. Zero is the odd case: the top
   // bit and -1.
   for (Case c : {Case{0, 0x80000000u, -1}, Case{1, 1, 0}, Case{3, 4, 1}, Case{5, 8, 2},
                  Case{8, 8, 3}, Case{9, 16, 3}, Case{0x80000000u, 0x80000000u, 31}})
   {
      EXPECT_EQ(nextPowerOfTwo(c.n), c.next) << c.n;
      EXPECT_EQ(floorLog2(c.n), c.log) << c.n;
   }
}

TEST(MemStream, ReadOnlyRefusesWrites)
{
   U8 block[10] = {};
   MemStream stream(10, block, true, false);
   EXPECT_FALSE(stream.write(U8(1)));
   EXPECT_EQ(stream.getStatus(), Stream::StreamIllegalCall);
   EXPECT_TRUE(stream.hasCapability(Stream::StreamPosition));
   EXPECT_TRUE(stream.hasCapability(Stream::StreamRead));
   EXPECT_FALSE(stream.hasCapability(Stream::StreamWrite));
   EXPECT_EQ(stream.getPosition(), 0u);
}

TEST(MemStream, ReadsStopAtTheEnd)
{
   U8 block[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
   MemStream stream(10, block);
   ASSERT_TRUE(stream.setPosition(6));
   U8 out[8] = {};
   // Position 6 plus 4 bytes lands exactly on the end, and a read leaves the status at StreamOk
   // there. Only the next read, which finds nothing, reports StreamEOS.
   EXPECT_TRUE(stream.read(4, out));
   EXPECT_EQ(stream.getStatus(), Stream::StreamOk);
   EXPECT_EQ(out[3], 9);
   // A marker: a read that delivers nothing must leave the buffer as it was.
   out[0] = 0xAA;
   EXPECT_FALSE(stream.read(1, out));
   EXPECT_EQ(stream.getStatus(), Stream::StreamEOS);
   EXPECT_EQ(out[0], 0xAA);

   // A read that runs past the end delivers what is left.
   ASSERT_TRUE(stream.setPosition(8));
   EXPECT_FALSE(stream.read(4, out));
   EXPECT_EQ(out[0], 8);
   EXPECT_EQ(out[1], 9);
   EXPECT_EQ(stream.getPosition(), 10u);
}

TEST(MemStream, WritesStoreWhatFits)
{
   U8 block[10] = {};
   MemStream stream(10, block);
   ASSERT_TRUE(stream.setPosition(8));
   const U8 data[4] = {1, 2, 3, 4};
   // Only two of the four bytes fit behind position 8. The call returns false although both were
   // stored, so a false result does not mean that the block is unchanged.
   EXPECT_FALSE(stream.write(4, data));
   EXPECT_EQ(stream.getStatus(), Stream::StreamEOS);
   EXPECT_EQ(stream.getPosition(), 10u);
   EXPECT_EQ(block[8], 1);
   EXPECT_EQ(block[9], 2);

   // Exactly filling the block succeeds but reports the end.
   ASSERT_TRUE(stream.setPosition(6));
   EXPECT_TRUE(stream.write(4, data));
   EXPECT_EQ(stream.getStatus(), Stream::StreamEOS);
}

TEST(MemStream, SetPosition)
{
   U8 block[10] = {};
   MemStream stream(10, block);
   ASSERT_TRUE(stream.setPosition(3));
   // The position just behind the last byte is valid but already sets StreamEOS. One further is
   // refused, and the position stays at 10.
   EXPECT_TRUE(stream.setPosition(10));
   EXPECT_EQ(stream.getStatus(), Stream::StreamEOS);
   EXPECT_FALSE(stream.setPosition(11));
   EXPECT_EQ(stream.getStatus(), Stream::StreamUnknownError);
   EXPECT_EQ(stream.getPosition(), 10u);
}

TEST(Stream, NumbersAreLittleEndian)
{
   U8 block[16] = {};
   MemStream stream(16, block);
   // The values take bytes 0 to 3, 4 to 5 and 6 to 9 with no padding between them. 1.0f is
   // 0x3F800000, so its high byte 0x3F comes last, at 9, after 0x80 at 8.
   stream.write(U32(0x11223344));
   stream.write(S16(-2));
   stream.write(F32(1.0f));
   EXPECT_EQ(block[0], 0x44);
   EXPECT_EQ(block[3], 0x11);
   EXPECT_EQ(block[4], 0xFE);
   EXPECT_EQ(block[5], 0xFF);
   EXPECT_EQ(block[9], 0x3F);
   EXPECT_EQ(block[8], 0x80);
   stream.setPosition(0);
   U32 u;
   S16 s;
   F32 f;
   EXPECT_TRUE(stream.read(&u) && stream.read(&s) && stream.read(&f));
   EXPECT_EQ(u, 0x11223344u);
   EXPECT_EQ(s, -2);
   EXPECT_EQ(f, 1.0f);
}

TEST(Stream, ShortStrings)
{
   std::vector<U8> block(600);
   MemStream stream(U32(block.size()), block.data());
   std::string text(300, 'x');
   // One length byte and 255 of the 300 characters make 256 bytes.
   EXPECT_TRUE(stream.writeString(text.c_str(), 255));
   EXPECT_EQ(stream.getPosition(), 256u);
   EXPECT_EQ(block[0], 255);
   // A null text is stored as an empty string, a single zero length byte.
   EXPECT_TRUE(stream.writeString(nullptr));
   EXPECT_EQ(stream.getPosition(), 257u);
   EXPECT_EQ(block[256], 0);
   // A limit above 255 still writes a length that fits its byte.
   EXPECT_TRUE(stream.writeString(text.c_str(), 1000));
   EXPECT_EQ(block[257], 255);

   stream.setPosition(0);
   char buffer[256];
   stream.readString(buffer);
   EXPECT_EQ(std::string(buffer), std::string(255, 'x'));
   stream.readString(buffer);
   EXPECT_STREQ(buffer, "");

   // The stream ends inside the string: the buffer holds no stale bytes.
   U8 cut[4] = {10, 'a', 'b', 'c'};
   MemStream short_(4, cut, true, false);
   // The length byte promises ten characters but three follow. The filling would show up in the
   // result if the text were not terminated after them.
   memset(buffer, 'z', sizeof(buffer));
   short_.readString(buffer);
   EXPECT_STREQ(buffer, "abc");
   EXPECT_EQ(short_.getStatus(), Stream::StreamEOS);
}

TEST(Stream, InternedShortString)
{
   StringTable::create();
   U8 block[8] = {3, 'A', 'b', 'c'};
   MemStream stream(8, block, true, false);
   StringTableEntry name = stream.readSTString();
   // The table ignores case by default, so "Abc" from the stream and "abc" here give the same
   // pointer.
   EXPECT_EQ(name, StringTable->insert("abc"));
   StringTable::destroy();
}

TEST(Stream, LongStrings)
{
   U8 block[32] = {};
   MemStream stream(32, block);
   // The limit cuts the text to "abcde": four bytes of length and five characters put the position
   // at 9.
   stream.writeLongString(5, "abcdefgh");
   EXPECT_EQ(block[0], 5);
   EXPECT_EQ(stream.getPosition(), 9u);

   stream.setPosition(0);
   char buffer[6];
   stream.readLongString(5, buffer);
   EXPECT_STREQ(buffer, "abcde");

   // A stored length above the limit is an I/O error and touches nothing.
   stream.setPosition(0);
   char small[4] = {'q', 0, 0, 0};
   stream.readLongString(3, small);
   EXPECT_EQ(stream.getStatus(), Stream::StreamIOError);
   EXPECT_EQ(small[0], 'q');
   // The length has been consumed, the text has not: after this error the stream stands between
   // the two.
   EXPECT_EQ(stream.getPosition(), 4u);
}

TEST(Stream, Lines)
{
   // A line ends at "\r\n", at a lone "\r" or at a lone "\n".
   EXPECT_EQ(readLines("ab\r\ncd\rx\n", 256, 3), (std::vector<std::string>{"ab", "cd", "x"}));
   // A line too long for the buffer is not cut off: its rest comes with the next call.
   EXPECT_EQ(readLines("abcdef\n", 4, 2), (std::vector<std::string>{"abc", "def"}));
   // Leading carriage returns and an empty line.
   EXPECT_EQ(readLines("\r\r\rq\n\nz", 256, 3), (std::vector<std::string>{"q", "", "z"}));
   // The end of the stream ends the last line and every later one is empty.
   EXPECT_EQ(readLines("last", 256, 2), (std::vector<std::string>{"last", ""}));
   // A buffer of one byte has room for the terminator only.
   EXPECT_EQ(readLines("abc\n", 1, 1), (std::vector<std::string>{""}));

   U8 block[16] = {};
   MemStream stream(16, block);
   EXPECT_TRUE(stream.writeLine("hi"));
   EXPECT_EQ(std::string(reinterpret_cast<char*>(block)), "hi\r\n");
}

TEST(Stream, Colours)
{
   U8 block[8] = {};
   MemStream stream(8, block);
   // Components are clamped to 0..1 and scaled to a byte, dropping the fraction: 0.5 * 255 = 127.5
   // becomes 127.
   EXPECT_TRUE(stream.writeColorF(ColorF(1.5f, 0.5f, -0.2f, 1.0f)));
   EXPECT_TRUE(stream.writeColorI(ColorI(1, 2, 3, 4)));
   EXPECT_EQ(block[0], 255);
   EXPECT_EQ(block[1], 127);
   EXPECT_EQ(block[2], 0);
   EXPECT_EQ(block[3], 255);
   EXPECT_EQ(block[7], 4);

   stream.setPosition(0);
   ColorF f;
   ColorI i;
   EXPECT_TRUE(stream.readColorF(&f));
   EXPECT_TRUE(stream.readColorI(&i));
   // The byte does not give 0.5 back but 127 / 255, about 0.498.
   EXPECT_EQ(f.green, 127 * 0.003921569f);
   EXPECT_EQ(f.alpha, 255 * 0.003921569f);
   EXPECT_EQ(i, ColorI(1, 2, 3, 4));

   // Past the end: one byte still goes, and the status tells the rest.
   stream.setPosition(7);
   EXPECT_TRUE(stream.writeColorI(ColorI(9, 9, 9, 9)));
   EXPECT_EQ(stream.getStatus(), Stream::StreamEOS);
   EXPECT_FALSE(stream.writeColorF(ColorF(1e30f, 0, 0, 0)));
}

} // namespace
