/*
 * Checks FileStream by comparing what it reads, writes and reports with the file's contents as
 * seen from outside the stream. The early tests fix single rules: how the end is reported, what
 * each access mode allows and when buffered bytes reach the file. The last one mixes all
 * operations at random and compares every step with a string that mirrors the file.
 */
#include "core/fileStream.h"
#include "streamTestFolders.h"

#include <random>

namespace {

struct FileStreamTest : StreamFolders
{
   std::string numbered(size_t size)
   {
      std::string bytes(size, 0);
      // i * 7 alone repeats every 256 bytes, so data from a wrong block would look right. Adding i
      // / 251 makes bytes that are 256 apart differ.
      for (size_t i = 0; i < size; ++i)
         bytes[i] = char(i * 7 + i / 251);
      return bytes;
   }
};

TEST_F(FileStreamTest, ReadingIntoTheEnd)
{
   std::string path = root + "/ten.bin";
   std::string bytes = numbered(10000);
   writeText(path, bytes);

   FileStream stream;
   ASSERT_TRUE(stream.open(path.c_str(), FileStream::ModeRead));
   EXPECT_EQ(stream.getStreamSize(), 10000u);
   std::string out(4096, 0);
   for (int i = 0; i < 2; ++i)
   {
      EXPECT_TRUE(stream.read(4096, out.data()));
      EXPECT_EQ(stream.getStatus(), Stream::StreamOk);
      EXPECT_EQ(out, bytes.substr(i * 4096, 4096));
   }
   // Only 1808 of the 10000 bytes are left after two reads. A short read still succeeds with
   // StreamOk; the next one, starting at the end, returns true but sets StreamEOS, and only the
   // one after that fails.
   EXPECT_TRUE(stream.read(4096, out.data()));
   EXPECT_EQ(stream.getStatus(), Stream::StreamOk);
   EXPECT_EQ(stream.getPosition(), 10000u);
   EXPECT_EQ(out.substr(0, 1808), bytes.substr(8192));
   EXPECT_TRUE(stream.read(4096, out.data()));
   EXPECT_EQ(stream.getStatus(), Stream::StreamEOS);
   EXPECT_FALSE(stream.read(4096, out.data()));

   // Setting the position makes the stream readable again.
   EXPECT_TRUE(stream.setPosition(9999));
   char last = 0;
   EXPECT_TRUE(stream.read(1, &last));
   EXPECT_EQ(last, bytes[9999]);
}

TEST_F(FileStreamTest, ReadsAroundABlockEnd)
{
   std::string path = root + "/blocks.bin";
   std::string bytes = numbered(20000);
   writeText(path, bytes);
   FileStream stream;
   ASSERT_TRUE(stream.open(path.c_str(), FileStream::ModeRead));

   // 41 bytes at 8150 stay inside the block (buffered); 42 end on its last
   // byte and 100 cross it (both straight from the file).  Each must give the
   // same bytes, and the reads that follow must carry on from there.
   for (U32 size : {41u, 42u, 100u, 8192u, 1u})
   {
      ASSERT_TRUE(stream.setPosition(8150));
      std::string out(size, 0);
      EXPECT_TRUE(stream.read(size, out.data())) << size;
      EXPECT_EQ(out, bytes.substr(8150, size)) << size;
      EXPECT_EQ(stream.getPosition(), 8150 + size);
      std::string next(10, 0);
      EXPECT_TRUE(stream.read(10, next.data()));
      EXPECT_EQ(next, bytes.substr(8150 + size, 10)) << size;
   }
}

TEST_F(FileStreamTest, AccessFollowsTheMode)
{
   std::string path = root + "/modes.bin";
   writeText(path, "abc");
   char byte = 'x';
   struct Case
   {
      FileStream::AccessMode mode;
      bool reads;
      bool writes;
   };
   // The ModeWrite case drops the old "abc" and no case writes a byte successfully, so the file is
   // empty after the loop.
   for (Case c : {Case{FileStream::ModeRead, true, false}, Case{FileStream::ModeWrite, false, true},
                  Case{FileStream::ModeReadWrite, true, true},
                  Case{FileStream::ModeAppend, false, true}})
   {
      FileStream stream;
      ASSERT_TRUE(stream.open(path.c_str(), c.mode));
      EXPECT_TRUE(stream.hasCapability(Stream::StreamPosition));
      EXPECT_EQ(stream.hasCapability(Stream::StreamRead), c.reads);
      EXPECT_EQ(stream.hasCapability(Stream::StreamWrite), c.writes);
      if (!c.reads)
      {
         EXPECT_FALSE(stream.read(1, &byte));
         EXPECT_EQ(stream.getStatus(), Stream::StreamIllegalCall);
      }
      if (!c.writes)
      {
         EXPECT_FALSE(stream.write(1, &byte));
         EXPECT_EQ(stream.getStatus(), Stream::StreamIllegalCall);
      }
   }
   // Append writes at the end.
   EXPECT_EQ(readText(path), "");
   {
      // This stream must be destroyed before the next one opens, so that "hi" is in the file and
      // the second append starts behind it.
      FileStream stream;
      ASSERT_TRUE(stream.open(path.c_str(), FileStream::ModeAppend));
      stream.write(2, "hi");
   }
   {
      FileStream stream;
      ASSERT_TRUE(stream.open(path.c_str(), FileStream::ModeAppend));
      stream.write(2, "yo");
      // Each flush writes only what came since the last one, once.
      EXPECT_TRUE(stream.flush());
      EXPECT_EQ(readText(path), "hiyo");
      stream.write(1, "!");
      EXPECT_TRUE(stream.flush());
      EXPECT_EQ(readText(path), "hiyo!");
   }
   EXPECT_EQ(readText(path), "hiyo!");
}

TEST_F(FileStreamTest, MissingFileAndClosing)
{
   FileStream stream;
   EXPECT_EQ(stream.getStatus(), Stream::StreamClosed);
   // A failed open leaves the stream closed, without capabilities, and closing it again does no
   // harm.
   EXPECT_FALSE(stream.open((root + "/none.bin").c_str(), FileStream::ModeRead));
   EXPECT_EQ(stream.getStatus(), Stream::StreamClosed);
   EXPECT_FALSE(stream.hasCapability(Stream::StreamRead));
   stream.close();
   EXPECT_EQ(stream.getStatus(), Stream::StreamClosed);
}

TEST_F(FileStreamTest, PendingBytesCountAndReachTheFile)
{
   std::string path = root + "/out.bin";
   {
      FileStream stream;
      ASSERT_TRUE(stream.open(path.c_str(), FileStream::ModeWrite));
      EXPECT_TRUE(stream.write(3, "abc"));
      EXPECT_EQ(stream.getStreamSize(), 3u);
      // The size already counts the three bytes although the file is still empty, because they are
      // only buffered.
      EXPECT_EQ(readText(path), "");
      // Destruction writes what is still pending.
   }
   EXPECT_EQ(readText(path), "abc");

   FileStream stream;
   ASSERT_TRUE(stream.open(path.c_str(), FileStream::ModeReadWrite));
   ASSERT_TRUE(stream.setPosition(1));
   // The two writes cover offsets 1 to 4, so "abc" becomes "aXYZ!" and grows from three bytes to
   // five.
   EXPECT_TRUE(stream.write(2, "XY"));
   EXPECT_TRUE(stream.write(2, "Z!"));
   // Back inside the buffered bytes: nothing has reached the file yet, and
   // reading there gives the written bytes.
   ASSERT_TRUE(stream.setPosition(2));
   EXPECT_EQ(readText(path), "abc");
   // The fourth, zeroed byte ends the string for the comparison below.
   char out[4] = {};
   EXPECT_TRUE(stream.read(3, out));
   EXPECT_STREQ(out, "YZ!");
   stream.close();
   EXPECT_EQ(readText(path), "aXYZ!");
}

TEST_F(FileStreamTest, MixedTransfersMatchAModel)
{
   // Random reads, writes and moves of sizes around the block size against
   // an in-memory copy of the file.
   std::string path = root + "/model.bin";
   std::string model = numbered(30000);
   writeText(path, model);
   FileStream stream;
   ASSERT_TRUE(stream.open(path.c_str(), FileStream::ModeReadWrite));

   // The fixed seed gives the same sequence on every run, so a step number printed on failure can
   // be reproduced.
   std::mt19937 random(5);
   // The sizes lie on both sides of the 8192-byte block, and 20000 spans more than two of them.
   const U32 sizes[] = {1, 3, 41, 42, 100, 4096, 8191, 8192, 8193, 20000};
   for (int step = 0; step < 400; ++step)
   {
      U32 size = sizes[random() % 10];
      // The + 1 lets the position be the very end of the file, where a write extends it and a read
      // gets nothing.
      U32 at = U32(random() % (model.size() + 1));
      if (random() % 3 == 0)
      {
         ASSERT_TRUE(stream.setPosition(at)) << step;
      }
      if (random() % 5 == 0)
      {
         ASSERT_TRUE(stream.flush()) << step;
      }
      // Only about a third of the steps move the stream, so the others carry on where the last
      // transfer stopped and the position has to be asked for.
      U32 position = stream.getPosition();
      if (random() % 2)
      {
         // Each write repeats one letter chosen by the step, so neighbouring writes can be told
         // apart in the file.
         std::string bytes(size, char('A' + step % 26));
         ASSERT_TRUE(stream.write(size, bytes.data())) << step;
         if (position + size > model.size())
            model.resize(position + size);
         model.replace(position, size, bytes);
      }
      else
      {
         std::string out(size, 0);
         // The result is not checked here because the read may start at or run past the end. The
         // distance the position moved tells how many bytes arrived: with 100 asked for and 30
         // left, got is 30.
         stream.read(size, out.data());
         U32 got = stream.getPosition() - position;
         ASSERT_EQ(got, std::min<size_t>(size, model.size() - position)) << step;
         ASSERT_EQ(out.substr(0, got), model.substr(position, got)) << step;
         // Setting the position to where it already is clears an end-of-stream status. Without
         // this, a read at the end could make a later read fail.
         ASSERT_TRUE(stream.setPosition(stream.getPosition())) << step;
      }
      // The size must match after every step, including bytes that are written but not yet
      // flushed.
      ASSERT_EQ(stream.getStreamSize(), model.size()) << step;
   }
   // Closing writes out the pending bytes, so it has to come before the file is compared with the
   // model.
   stream.close();
   EXPECT_TRUE(readText(path) == model);
}

} // namespace
