#include "core/filterStream.h"
#include "core/memStream.h"

#include <gtest/gtest.h>

namespace {

struct Source
{
   U8 bytes[100];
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

} // namespace
