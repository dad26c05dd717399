/*
 * Packs data, unpacks it through member streams and compares the bytes, then feeds those streams
 * truncated, damaged or wrongly sized members. A reader is used in a fixed order: attach the
 * source, set the packed size, then inflate or decode the member, and only if that succeeds does
 * its status become ok. The writer works the other way round and puts out its last bytes when it
 * is detached. Helpers supply repeatable noise, packed data and a source in which the member does
 * not start at 0.
 */
#include "core/lzmaSubStream.h"
#include "core/memStream.h"
#include "core/zipSubStream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

namespace {

std::vector<U8> noise(U32 size, U32 seed)
{
   std::vector<U8> out(size);
   U32 x = seed;
   for (U8& b : out)
   {
      x = x * 1664525u + 1013904223u;
      // The top byte is taken because the low bits of this kind of generator repeat after short
      // periods, which would let deflate shrink the data. Overflow in the multiplication simply
      // wraps.
      b = U8(x >> 24);
   }
   return out;
}

std::vector<U8> rawDeflate(const std::vector<U8>& data)
{
   z_stream zs = {};
   // Negative window bits ask zlib for bare deflate data without its header and checksum, the form
   // zip members have.
   EXPECT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY), Z_OK);
   // With room for deflateBound bytes a single Z_FINISH call completes the stream, so no loop is
   // needed.
   std::vector<U8> out(deflateBound(&zs, data.size()));
   // zlib declares its input pointer non-const but does not write through it.
   zs.next_in = const_cast<U8*>(data.data());
   zs.avail_in = uInt(data.size());
   zs.next_out = out.data();
   zs.avail_out = uInt(out.size());
   EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
   out.resize(zs.total_out);
   deflateEnd(&zs);
   return out;
}

/// A member stream over packed bytes that start at offset 3 of a source.
struct Member
{
   // Must stay declared before source: members are initialised in this order, and source is given
   // bytes.data().
   std::vector<U8> bytes;
   MemStream source;
   Member(const std::vector<U8>& packed)
      : bytes(packed.size() + 3, 0xEE), source(U32(packed.size() + 3), bytes.data(), true, false)
   {
      // Copied in place without resizing, since a new allocation would leave source with a stale
      // pointer.
      std::copy(packed.begin(), packed.end(), bytes.begin() + 3);
      // The member begins wherever the source stands when it is read. A reader that began at 0
      // would meet 0xEE, whose low bits name a reserved block type, and fail.
      source.setPosition(3);
   }
};

TEST(ZipSubRStream, InflatesWholeMembers)
{
   std::vector<U8> text(5000);
   for (U32 i = 0; i < text.size(); ++i)
      text[i] = "abcab\n"[i % 6];
   std::vector<U8> packed = rawDeflate(text);
   Member member(packed);

   ZipSubRStream zip;
   EXPECT_EQ(zip.getStatus(), Stream::StreamClosed);
   ASSERT_TRUE(zip.attachStream(&member.source));
   zip.setCompressedSize(U32(packed.size()));
   ASSERT_TRUE(zip.inflateMember(U32(text.size())));
   EXPECT_EQ(zip.getStatus(), Stream::StreamOk);
   EXPECT_EQ(zip.getStreamSize(), 5000u);
   EXPECT_TRUE(zip.hasCapability(Stream::StreamPosition));
   EXPECT_FALSE(zip.hasCapability(Stream::StreamWrite));

   std::vector<U8> out(text.size());
   EXPECT_TRUE(zip.read(U32(out.size()), out.data()));
   EXPECT_EQ(out, text);
   // Reading past the end fails and sets end of stream, and moving back to 0 makes the stream
   // readable again.
   U8 extra;
   EXPECT_FALSE(zip.read(1, &extra));
   EXPECT_EQ(zip.getStatus(), Stream::StreamEOS);
   EXPECT_TRUE(zip.setPosition(0));
   EXPECT_EQ(zip.getStatus(), Stream::StreamOk);
   EXPECT_TRUE(zip.read(1, &extra));
   EXPECT_EQ(extra, 'a');

   // A position past the end is refused, yet the stream is left at its end, at 5000, not where it
   // was.
   EXPECT_FALSE(zip.setPosition(5001));
   EXPECT_EQ(zip.getPosition(), 5000u);
   EXPECT_EQ(zip.getStatus(), Stream::StreamEOS);
   EXPECT_FALSE(zip.write(1, &extra));
}

TEST(ZipSubRStream, UnpackedSizeDecidesHowMuchIsInflated)
{
   std::vector<U8> data = noise(700000, 7); // several input chunks
   std::vector<U8> packed = rawDeflate(data);

   struct Case
   {
      U32 packedSize;
      U32 unpackedSize;
      bool opens;
   };
   // The unpacked size is the authority: with 1000 the stream opens and holds the first 1000
   // bytes, while one byte more than the data holds is a failure. Deflate expands at most about
   // 1032 to 1, so some 700,000 packed bytes could give roughly 722 million, far below the 4.29
   // billion asked for in the last case.
   const Case cases[] = {
      {U32(packed.size()), U32(data.size()), true},
      {U32(packed.size()), 1000, true},                // less than the data holds
      {U32(packed.size()), U32(data.size()) + 1, false}, // the data ends early
      {U32(packed.size()) - 100, U32(data.size()), false}, // truncated
      {0, U32(data.size()), false},                    // no member at all
      {U32(packed.size()), 0xFFFFFFF0u, false},        // a size no deflate data can give
   };
   for (const Case& c : cases)
   {
      Member member(packed);
      ZipSubRStream zip;
      zip.attachStream(&member.source);
      zip.setCompressedSize(c.packedSize);
      EXPECT_EQ(zip.inflateMember(c.unpackedSize), c.opens) << c.packedSize << " " << c.unpackedSize;
      EXPECT_EQ(zip.getStatus(), c.opens ? Stream::StreamOk : Stream::StreamClosed);
      if (c.opens)
      {
         std::vector<U8> out(c.unpackedSize);
         EXPECT_TRUE(zip.read(c.unpackedSize, out.data()));
         EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin()));
      }
   }
}

TEST(ZipSubRStream, DamagedDataFails)
{
   std::vector<U8> data = noise(3000, 3);
   std::vector<U8> packed = rawDeflate(data);
   packed[0] = 0xFF; // a reserved block type
   Member member(packed);
   ZipSubRStream zip;
   zip.attachStream(&member.source);
   zip.setCompressedSize(U32(packed.size()));
   EXPECT_FALSE(zip.inflateMember(3000));
   EXPECT_EQ(zip.getStatus(), Stream::StreamClosed);
}

TEST(ZipSubWStream, DeflatesInWholeBlocksThenTheRest)
{
   std::vector<U8> data = noise(3 * 1024 * 1024, 11); // incompressible: over 2 MiB out
   // Larger than the 3 MiB of input, because noise grows slightly when deflated.
   std::vector<U8> block(4 * 1024 * 1024);
   MemStream destination(U32(block.size()), block.data());

   ZipSubWStream writer;
   ASSERT_TRUE(writer.attachStream(&destination));
   EXPECT_TRUE(writer.hasCapability(Stream::StreamWrite));
   EXPECT_FALSE(writer.hasCapability(Stream::StreamRead));
   for (U32 at = 0; at < data.size(); at += 100000)
   {
      // The last piece is shorter: 3,145,728 bytes make 31 pieces of 100,000 and one of 45,728.
      U32 n = std::min<U32>(100000, U32(data.size()) - at);
      ASSERT_TRUE(writer.write(n, data.data() + at));
      // Packed bytes wait in the writer until a whole buffer is full, so the destination moves
      // only in steps of BufferSize.
      EXPECT_EQ(destination.getPosition() % ZipSubWStream::BufferSize, 0u);
   }
   EXPECT_EQ(destination.getPosition(), ZipSubWStream::BufferSize);
   U8 byte;
   EXPECT_FALSE(writer.read(1, &byte));
   EXPECT_EQ(writer.getStatus(), Stream::StreamIllegalCall);
   // Detaching finishes the deflate data and writes the part-filled buffer. The packed size is
   // therefore taken after it; before, it would miss the tail.
   writer.detachStream();
   EXPECT_EQ(writer.getStatus(), Stream::StreamClosed);
   U32 packedSize = destination.getPosition();
   EXPECT_GT(packedSize, ZipSubWStream::BufferSize);

   // The reader starts at the destination's current position, which is still at the end of the
   // packed data.
   destination.setPosition(0);
   ZipSubRStream reader;
   reader.attachStream(&destination);
   reader.setCompressedSize(packedSize);
   ASSERT_TRUE(reader.inflateMember(U32(data.size())));
   std::vector<U8> out(data.size());
   EXPECT_TRUE(reader.read(U32(out.size()), out.data()));
   EXPECT_EQ(out, data);
}

TEST(LZMASubRStream, RefusesBadHeadersAndEmptyMembers)
{
   // Properties byte 225 would mean pb = 5: out of range.
   std::vector<U8> bad = {225, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
   // The properties byte packs three values as (pb * 5 + lp) * 9 + lc. 0x5D is 93 = 2 * 45 + 3,
   // which is in range, and 224 is the largest valid value. The packed size is kept apart from the
   // bytes so that a good header can be paired with an empty member.
   struct Case
   {
      std::vector<U8> bytes;
      U32 packedSize;
   };
   const Case cases[] = {
      {bad, U32(bad.size())},
      {{0x5D, 0, 0}, 3},                                     // header cut short
      {{0x5D, 0, 0, 16, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}, 0},   // packed size 0
      {{0x5D, 0, 0, 16, 0, 0, 0xFF, 2, 3, 4, 5, 6, 7, 8}, 14}, // damaged range coder start
   };
   for (const Case& c : cases)
   {
      Member member(c.bytes);
      LZMASubRStream lzma;
      lzma.attachStream(&member.source);
      lzma.setCompressedSize(c.packedSize);
      EXPECT_FALSE(lzma.decodeMember(100));
      EXPECT_EQ(lzma.getStatus(), Stream::StreamClosed);
   }
}

} // namespace
