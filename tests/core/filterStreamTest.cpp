/*
 * Checks a stream that shows a chosen range of another stream's bytes as a stream of its own, with
 * positions counted from the start of that range. Each test attaches a source, picks the range
 * with setStreamOffset, then reads inside it. Three of them use 100 bytes whose values equal their
 * offsets, so a value read tells where it came from.
 */
#include "core/filterStream.h"
#include "core/memStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct Source
{
   U8 bytes[100];
   // The stream is built before the constructor body fills the array, so the tests rely on it
   // reading the array in place, not a copy.
   MemStream stream{100, bytes, true, false};
   Source()
   {
      for (U32 i = 0; i < 100; ++i)
         bytes[i] = U8(i);
   }
};

TEST(ResizeFilterStream, ReadPastTheWindowEnd)
{
   Source source;
   ResizeFilterStream window;
   EXPECT_EQ(window.getStatus(), Stream::StreamClosed);
   ASSERT_TRUE(window.attachStream(&source.stream));
   EXPECT_EQ(window.getStatus(), Stream::StreamEOS);
   EXPECT_EQ(window.getStreamSize(), 100u);
   ASSERT_TRUE(window.setStreamOffset(90, 10));
   EXPECT_EQ(window.getStatus(), Stream::StreamOk);

   ASSERT_TRUE(window.setPosition(8));
   U8 out[4] = {};
   // Only source bytes 98 and 99 are left, so a read of 4 still succeeds and moves by 2; a read
   // fails once nothing is left.
   EXPECT_TRUE(window.read(4, out));
   EXPECT_EQ(out[0], 98);
   EXPECT_EQ(out[1], 99);
   EXPECT_EQ(window.getPosition(), 10u);
   EXPECT_FALSE(window.read(1, out));
   EXPECT_EQ(window.getStatus(), Stream::StreamEOS);

   // The end of the window is not a position one can set.
   EXPECT_FALSE(window.setPosition(10));
   EXPECT_EQ(window.getPosition(), 10u);
   EXPECT_FALSE(window.write(1, out));
   EXPECT_TRUE(window.hasCapability(Stream::StreamRead));
}

TEST(ResizeFilterStream, WindowsMustLieInsideTheSource)
{
   Source source;
   ResizeFilterStream window;
   EXPECT_FALSE(window.setStreamOffset(0, 1)); // no source yet
   window.attachStream(&source.stream);
   EXPECT_FALSE(window.setStreamOffset(100, 0));
   EXPECT_FALSE(window.setStreamOffset(50, 51));
   // The sum wraps to 0x10 in 32 bits, so a check that merely adds offset and size would accept
   // this range.
   EXPECT_FALSE(window.setStreamOffset(0xFFFFFFF0u, 0x20));
   EXPECT_TRUE(window.setStreamOffset(99, 0));
   EXPECT_EQ(window.getStatus(), Stream::StreamEOS);
   EXPECT_TRUE(window.setStreamOffset(50, 50));

   window.detachStream();
   EXPECT_EQ(window.getStatus(), Stream::StreamClosed);
   EXPECT_EQ(window.getPosition(), 0u);
   U8 out;
   EXPECT_FALSE(window.read(1, &out));
}

TEST(ResizeFilterStream, WindowsShareOneSource)
{
   Source source;
   ResizeFilterStream a, b;
   a.attachStream(&source.stream);
   b.attachStream(&source.stream);
   ASSERT_TRUE(a.setStreamOffset(10, 20));
   ASSERT_TRUE(b.setStreamOffset(60, 20));
   source.stream.setPosition(33);
   for (U8 i = 0; i < 5; ++i)
   {
      U8 x = 0, y = 0;
      EXPECT_TRUE(a.read(1, &x));
      EXPECT_TRUE(b.read(1, &y));
      EXPECT_EQ(x, 10 + i);
      EXPECT_EQ(y, 60 + i);
      EXPECT_EQ(source.stream.getPosition(), 33u);
   }
}

TEST(ResizeFilterStream, SmallAndLargeReadsMix)
{
   // Small reads come from a read-ahead; the bytes must be the same whatever
   // the mix of sizes and moves.
   std::vector<U8> bytes(40000);
   // i * 13 alone repeats every 256 bytes and would hide a read that is off by that much; the i /
   // 256 term makes neighbouring blocks differ.
   for (U32 i = 0; i < bytes.size(); ++i)
      bytes[i] = U8(i * 13 + i / 256);
   MemStream source(U32(bytes.size()), bytes.data(), true, false);
   ResizeFilterStream window;
   window.attachStream(&source);
   ASSERT_TRUE(window.setStreamOffset(1000, 30000));

   const U32 sizes[] = {1, 3, 8191, 7, 8192, 4096, 9000, 2, 8000};
   U32 position = 0;
   for (U32 step = 0; step < 60; ++step)
   {
      // Jumps come every 7 steps and sizes repeat every 9, so the nine jumps in 60 steps meet each
      // size once.
      if (step % 7 == 3)
      {
         position = (step * 7919) % 30000;
         ASSERT_TRUE(window.setPosition(position));
      }
      U32 size = sizes[step % 9];
      std::vector<U8> out(size, 0);
      bool ok = window.read(size, out.data());
      // position never passes 30000, so the subtraction cannot wrap.
      U32 got = std::min(size, 30000 - position);
      if (got == 0)
      {
         EXPECT_FALSE(ok);
         EXPECT_EQ(window.getStatus(), Stream::StreamEOS);
         position = step % 30000;
         ASSERT_TRUE(window.setPosition(position));
         continue;
      }
      EXPECT_TRUE(ok) << step;
      EXPECT_EQ(window.getStatus(), Stream::StreamOk) << step;
      EXPECT_TRUE(std::equal(out.begin(), out.begin() + got, bytes.begin() + 1000 + position))
         << step;
      position += got;
      EXPECT_EQ(window.getPosition(), position);
   }
}

} // namespace
