#include "core/bitStream.h"
#include "core/huffmanStringCoder.h"
#include "core/memStream.h"
#include "math/mMatrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(BitStream, BitOrderAndIntegers)
{
   U8 buf[8] = {};
   BitStream s(buf, sizeof(buf));
   s.writeInt(5, 3);
   EXPECT_EQ(buf[0], 0x05);
   EXPECT_EQ(s.getCurPos(), 3u);
   EXPECT_TRUE(s.writeFlag(true));
   EXPECT_EQ(buf[0], 0x0D);

   // Bits above the last written bit of its byte are cleared; below kept.
   U8 ones[2] = {0xFF, 0xFF};
   BitStream o(ones, sizeof(ones));
   const U8 one = 1;
   o.writeBits(1, &one);
   EXPECT_EQ(ones[0], 0x01);
   EXPECT_EQ(ones[1], 0xFF);  // not touched
   o.writeInt(0, 10);         // crosses into the second byte
   EXPECT_EQ(ones[0], 0x01);
   EXPECT_EQ(ones[1], 0x00);

   // A sign flag then the magnitude: -5 in 4 bits is 1 then 101.
   U8 sbuf[16] = {};
   BitStream si(sbuf, sizeof(sbuf));
   si.writeSignedInt(-5, 4);
   EXPECT_EQ(sbuf[0], 0x0B);
   si.writeInt(S32(0xDEADBEEF), 32);
   si.writeSignedInt(S32_MIN + 1, 32);
   si.setCurPos(0);
   EXPECT_EQ(si.readSignedInt(4), -5);
   EXPECT_EQ(U32(si.readInt(32)), 0xDEADBEEFu);
   EXPECT_EQ(si.readSignedInt(32), S32_MIN + 1);
   EXPECT_TRUE(si.isValid());
}

TEST(BitStream, SignedIntegersAreAFlagThenTheMagnitude)
{
   // At every bit offset, over set bits, with the stream ending before,
   // inside or just after the value, and with room for whole-word loads and
   // stores: the same bytes, position, error flag and values as a flag and
   // a magnitude written and read one by one.
   const S32 values[] = {0, 1, -1, 2, -3, 1000, -1000, S32_MAX, S32_MIN + 1, S32_MIN};
   for (S32 width : {2, 3, 9, 31, 32})
      for (S32 value : values)
         for (U32 offset = 0; offset < 16; ++offset)
            for (S32 size = 1; size <= 12; ++size)
            {
               U8 fast[12], split[12];
               std::memset(fast, 0xFF, sizeof(fast));
               std::memset(split, 0xFF, sizeof(split));
               BitStream w(fast, size);
               BitStream reference(split, size);
               w.setCurPos(offset);
               reference.setCurPos(offset);
               w.writeSignedInt(value, width);
               reference.writeFlag(value < 0);
               reference.writeInt(S32(value < 0 ? 0u - U32(value) : U32(value)), width - 1);
               const auto where = [&] { return testing::Message() << width << " " << value << " " << offset << " " << size; };
               ASSERT_EQ(std::memcmp(fast, split, sizeof(fast)), 0) << where();
               ASSERT_EQ(w.getCurPos(), reference.getCurPos()) << where();
               ASSERT_EQ(w.isValid(), reference.isValid()) << where();

               BitStream r(fast, size);
               BitStream rr(split, size);
               r.setCurPos(offset);
               rr.setCurPos(offset);
               const S32 got = r.readSignedInt(width);
               const bool negative = rr.readFlag();
               const U32 magnitude = U32(rr.readInt(width - 1));
               ASSERT_EQ(got, S32(negative ? 0u - magnitude : magnitude)) << where();
               ASSERT_EQ(r.getCurPos(), rr.getCurPos()) << where();
               ASSERT_EQ(r.isValid(), rr.isValid()) << where();
            }
}

TEST(BitStream, LimitsSetTheErrorAndTransferNothing)
{
   U8 buf[2] = {0xAA, 0xAA};
   BitStream s(buf, sizeof(buf));
   s.writeInt(3, 10);
   const U8 big[4] = {0xFF, 0xFF, 0xFF, 0xFF};
   s.writeBits(7, big);  // 17 bits: does not fit
   EXPECT_FALSE(s.isValid());
   EXPECT_EQ(s.getCurPos(), 10u);
   EXPECT_EQ(buf[1], 0x00);  // only the 10-bit write touched it
   s.writeBits(6, big);      // fits exactly
   EXPECT_EQ(s.getCurPos(), 16u);
   EXPECT_EQ(buf[1], 0xFC);
   EXPECT_FALSE(s.writeFlag(false));
   EXPECT_EQ(buf[1], 0xFC);

   // Reads past the end leave the destination and the position alone.
   s.setCurPos(12);
   U8 dst[2] = {0x55, 0x55};
   s.readBits(5, dst);
   EXPECT_EQ(dst[0], 0x55);
   EXPECT_EQ(s.getCurPos(), 12u);
   EXPECT_EQ(s.readInt(4), 0xF);
   EXPECT_FALSE(s.readFlag());
   U32 word = 7;
   EXPECT_FALSE(s.read(&word));  // a raw transfer that fails says so
   EXPECT_EQ(word, 7u);

   // Only setBuffer clears the flag; positions outside go to the end.
   s.setBuffer(buf, sizeof(buf));
   EXPECT_TRUE(s.isValid());
   EXPECT_FALSE(s.setPosition(3));
   EXPECT_EQ(s.getCurPos(), 16u);
   EXPECT_FALSE(s.setCurPos(U32_MAX));

   // Single bits outside the buffer are ignored.
   s.setBit(-1, true);
   s.setBit(16, true);
   EXPECT_FALSE(s.testBit(1000));
   s.setBit(1, false);
   EXPECT_FALSE(s.testBit(1));

   // A write limit beyond the buffer is held to the buffer.
   U8 small[1] = {};
   BitStream w(small, 1, 100);
   w.writeInt(0, 16);
   EXPECT_FALSE(w.isValid());
}

TEST(BitStream, QuantisedFloats)
{
   U8 buf[64] = {};
   BitStream s(buf, sizeof(buf));
   s.writeFloat(0.5f, 8);
   s.writeFloat(1.0f, 8);
   s.writeSignedFloat(-1.0f, 9);
   s.writeSignedFloat(0.25f, 12);
   s.writeFloat(0.999f, 32);
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   s.writeFloat(7.0f, 8);   // out of range: the nearest end
   s.writeFloat(-3.0f, 8);
   s.writeFloat(nan, 8);
   s.writeSignedFloat(5.0f, 8);
   s.setCurPos(0);
   EXPECT_EQ(s.readInt(8), 127);  // 0.5 * 255 truncated
   EXPECT_EQ(s.readFloat(8), 1.0f);
   EXPECT_EQ(s.readSignedFloat(9), -1.0f);
   EXPECT_NEAR(s.readSignedFloat(12), 0.25f, 1e-3f);
   EXPECT_NEAR(s.readFloat(32), 0.999f, 1e-6f);
   EXPECT_EQ(s.readFloat(8), 1.0f);
   EXPECT_EQ(s.readFloat(8), 0.0f);
   EXPECT_EQ(s.readFloat(8), 0.0f);
   EXPECT_EQ(s.readSignedFloat(8), 1.0f);
   EXPECT_TRUE(s.isValid());
}

TEST(BitStream, CompressedPoints)
{
   U8 buf[64] = {};
   BitStream s(buf, sizeof(buf));
   s.setCompressionPoint(Point3F(0, 0, 0));
   s.writeCompressedPoint(Point3F(1, 2, 3), 0.01f);
   EXPECT_EQ(s.getCurPos(), 50u);
   const U32 before = s.getCurPos();
   s.writeCompressedPoint(Point3F(400, 0, 0), 0.01f);  // distance x 100 = 40000
   EXPECT_EQ(s.getCurPos() - before, 2u + 3 * 18);
   s.writeCompressedPoint(Point3F(-0.004f, -2.5f, 0), 0.01f);

   s.setCurPos(0);
   EXPECT_EQ(s.readInt(2), 0);
   EXPECT_FALSE(s.readFlag());
   EXPECT_EQ(s.readInt(15), 100);
   s.setCurPos(0);
   Point3F p;
   s.readCompressedPoint(&p, 0.01f);
   EXPECT_NEAR(p.x, 1, 1e-5f);
   EXPECT_NEAR(p.z, 3, 1e-5f);
   s.readCompressedPoint(&p, 0.01f);
   EXPECT_NEAR(p.x, 400, 1e-3f);
   s.readCompressedPoint(&p, 0.01f);
   EXPECT_NEAR(p.y, -2.5f, 1e-5f);
   EXPECT_EQ(p.x, 0.0f);

   // Without a compression point every point goes raw, absolute.
   U8 raw[32] = {};
   BitStream r(raw, sizeof(raw));
   r.writeCompressedPoint(Point3F(1e7f, -2, 0.5f));
   r.writeCompressedPoint(Point3F(std::numeric_limits<F32>::quiet_NaN(), 0, 0));
   EXPECT_EQ(r.getCurPos(), 2 * (2u + 96));
   r.setCurPos(0);
   r.setCompressionPoint(Point3F(5, 5, 5));  // a raw point ignores it
   r.readCompressedPoint(&p);
   EXPECT_EQ(p, Point3F(1e7f, -2, 0.5f));
}

TEST(BitStream, TransformsAndNormals)
{
   U8 buf[128] = {};
   BitStream s(buf, sizeof(buf));
   const MatrixF m(Point3F(0.3f, -1.2f, 2.9f), Point3F(10, -20, 30.5f));
   s.writeAffineTransform(m);
   const Point3F normal = Point3F(0.3f, -0.4f, 0.866f) / Point3F(0.3f, -0.4f, 0.866f).len();
   s.writeNormalVector(normal, 10);
   s.writeNormalVector(normal, 10, 8);
   s.writeNormalVector(Point3F(0, 0, -1), 10, 8);

   s.setCurPos(0);
   MatrixF back;
   s.readAffineTransform(&back);
   for (S32 i = 0; i < 16; ++i)
      EXPECT_NEAR(back[i], m[i], 1e-5f) << i;
   Point3F n;
   s.readNormalVector(&n, 10);
   EXPECT_NEAR(mDot(n, normal), 1.0f, 1e-4f);
   s.readNormalVector(&n, 10, 8);
   EXPECT_NEAR(mDot(n, normal), 1.0f, 1e-3f);
   s.readNormalVector(&n, 10, 8);
   EXPECT_NEAR(n.z, -1.0f, 1e-6f);

   const Point3F q = BitStream::quantizeNormal(normal, 10);
   EXPECT_NEAR(mDot(q, normal), 1.0f, 1e-4f);
}

/// Writes through a fresh stream with an empty string buffer and gives the
/// bits used.
U32 bitsForStrings(std::initializer_list<const char*> texts, bool prefix = true)
{
   U8 buf[1024] = {};
   char strings[256] = {};
   BitStream s(buf, sizeof(buf));
   if (prefix)
      s.setStringBuffer(strings);
   U32 start = 0;
   for (const char* t : texts)
   {
      start = s.getCurPos();
      s.writeString(t);
   }
   return s.getCurPos() - start;
}

TEST(BitStream, StringEncoding)
{
   EXPECT_EQ(bitsForStrings({"abc"}, false), 1u + 8 + 16);
   EXPECT_EQ(bitsForStrings({"3"}, false), 1u + 8 + 8);
   EXPECT_EQ(bitsForStrings({""}, false), 9u);
   EXPECT_EQ(bitsForStrings({nullptr}, false), 9u);
   // With prefix sharing: flag, 8-bit prefix length, then the rest ("3").
   EXPECT_EQ(bitsForStrings({"dataBlock12", "dataBlock13"}), 1u + 8 + 17);
   // Two shared characters are not worth it: only the flag is added.
   EXPECT_EQ(bitsForStrings({"abx", "aby"}), 1u + bitsForStrings({"aby"}, false));

   // The codes of the fixed table (stream order, first bit in bit 0).
   const struct
   {
      char c;
      U32 code;
      U8 length;
   } codes[] = {{'e', 0xF, 4}, {' ', 0x7, 4}, {'a', 0x9, 4}, {'b', 59, 7}, {'c', 24, 5}};
   for (const auto& c : codes)
   {
      EXPECT_EQ(gHuffmanStringCoder.getCode(U8(c.c)), c.code) << c.c;
      EXPECT_EQ(gHuffmanStringCoder.getCodeLength(U8(c.c)), c.length) << c.c;
   }
   for (U32 v = 0; v < 256; ++v)
   {
      EXPECT_GE(gHuffmanStringCoder.getCodeLength(U8(v)), 4);
      EXPECT_LE(gHuffmanStringCoder.getCodeLength(U8(v)), 15);
   }
}

TEST(BitStream, StringsRoundTrip)
{
   U8 buf[8192] = {};
   char writerStrings[256] = {}, readerStrings[256] = {};
   BitStream w(buf, sizeof(buf));
   w.setStringBuffer(writerStrings);
   const std::string texts[] = {"dataBlock12", "dataBlock13", "",  "da", "x", "dataBlock",
                                std::string(255, 'q'), std::string(300, 'z')};
   for (const std::string& t : texts)
      w.writeString(t.c_str());
   ASSERT_TRUE(w.isValid());

   BitStream r(buf, sizeof(buf));
   r.setStringBuffer(readerStrings);
   for (const std::string& t : texts)
   {
      char got[256];
      r.readString(got);
      EXPECT_EQ(std::string(got), t.substr(0, 255));
   }
   EXPECT_TRUE(r.isValid());

   // Every byte value through its code: a run of e keeps the coded form the
   // shorter one, and without a string buffer nothing is shared.
   BitStream all(buf, sizeof(buf));
   for (U32 v = 1; v < 256; ++v)
      all.writeString(("eeeeeeeeeeeeeeee" + std::string(1, char(v))).c_str());
   ASSERT_TRUE(all.isValid());
   all.setCurPos(0);
   for (U32 v = 1; v < 256; ++v)
   {
      char got[256];
      all.readString(got);
      ASSERT_EQ(std::string(got), "eeeeeeeeeeeeeeee" + std::string(1, char(v))) << v;
   }
}

TEST(BitStream, SharedPrefixesAfterShorterAndCutStrings)
{
   // The shared string is only what was last sent: a long text, a short or
   // cut one, then texts sharing more or less of the long one's start.
   struct Text
   {
      std::string text;
      S32 maxLength;
      std::string received;
   };
   const Text texts[] = {
      {"characterWithALongName", 255, "characterWithALongName"},
      {"char", 255, "char"},
      {"characterWithALongName", 255, "characterWithALongName"},
      {"characterWithALongName", 9, "character"},
      {"characterWithALongNameAgain", 255, "characterWithALongNameAgain"},
      {"", 255, ""},
      {"characterWithALongName", 255, "characterWithALongName"},
      {"charac", 3, "cha"},
      {"chapter", 255, "chapter"},
   };
   U8 buf[1024] = {};
   char writerStrings[256] = {}, readerStrings[256] = {};
   BitStream w(buf, sizeof(buf));
   w.setStringBuffer(writerStrings);
   for (const Text& t : texts)
      w.writeString(t.text.c_str(), t.maxLength);
   ASSERT_TRUE(w.isValid());
   BitStream r(buf, sizeof(buf));
   r.setStringBuffer(readerStrings);
   for (const Text& t : texts)
   {
      char got[256];
      r.readString(got);
      EXPECT_EQ(std::string(got), t.received);
   }
   EXPECT_STREQ(readerStrings, writerStrings);
   EXPECT_EQ(r.getCurPos(), w.getCurPos());
}

TEST(BitStream, DamagedStringPrefix)
{
   // A prefix offset of 250 followed by ten coded characters would run past
   // the 256-byte string buffer.
   U8 buf[64] = {};
   BitStream w(buf, sizeof(buf));
   w.writeFlag(true);
   w.writeInt(250, 8);
   gHuffmanStringCoder.encode(&w, "eeeeeeeeee", 255);

   char strings[256];
   std::memset(strings, 'k', sizeof(strings));
   strings[255] = 0;
   BitStream r(buf, sizeof(buf));
   r.setStringBuffer(strings);
   char got[256] = "stale";
   r.readString(got);
   EXPECT_FALSE(r.isValid());
   EXPECT_STREQ(got, "");
   EXPECT_EQ(strings[254], 'k');

   // A raw string cut short by the end of the packet reads as zeros.
   U8 shortBuf[2] = {0x00, 0x00};
   shortBuf[0] = 0x0A;  // raw flag 0, then length 5 in the next 8 bits
   BitStream t(shortBuf, sizeof(shortBuf));
   char cut[256];
   std::memset(cut, 'x', sizeof(cut));
   t.readString(cut);
   EXPECT_FALSE(t.isValid());
   EXPECT_STREQ(cut, "");
}

TEST(BitStream, CodedTextOfAnyBitsAsTheCodesReadOneByOne)
{
   // Whatever bits follow a coded string's flag and length (a damaged
   // packet, or a stream ending inside the text, past whose end bits read as
   // 0) decode as walking the codes bit by bit does: the same characters.
   auto walk = [](const U8* bytes, U32 size, U32 bit, U32 len) {
      auto bitAt = [&](U32 at) { return at / 8 < size ? (bytes[at / 8] >> (at % 8)) & 1u : 0u; };
      std::string text;
      for (U32 i = 0; i < len; ++i)
      {
         U32 code = 0;
         for (U32 length = 1;; ++length)
         {
            code |= bitAt(bit++) << (length - 1);
            S32 found = -1;
            for (U32 v = 0; v < 256 && found < 0; ++v)
               if (gHuffmanStringCoder.getCodeLength(U8(v)) == length && gHuffmanStringCoder.getCode(U8(v)) == code)
                  found = S32(v);
            if (found >= 0)
            {
               text += char(found);
               break;
            }
         }
      }
      return text;
   };
   U32 seed = 99;
   auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
   for (U32 round = 0; round < 300; ++round)
   {
      U8 bytes[64];
      for (U8& b : bytes)
         b = U8(next() >> 24);
      // Mostly short codes (runs of set bits are the long ones), some long.
      if (round % 3)
         for (U8& b : bytes)
            b &= U8(next() >> 24);
      const U32 size = 8 + next() % 56;
      const U32 offset = next() % 8;
      const U32 len = 1 + next() % 255;
      BitStream w(bytes, S32(size));
      w.setCurPos(offset);
      w.writeFlag(true);
      w.writeInt(S32(len), 8);
      BitStream r(bytes, S32(size));
      r.setCurPos(offset);
      char got[256];
      ASSERT_EQ(gHuffmanStringCoder.decode(&r, got), len);
      ASSERT_EQ(std::string(got, len), walk(bytes, size, offset + 9, len)) << round;
      ASSERT_EQ(got[len], 0);
      // The same bits with clear ones after them far inside a longer
      // stream: every code lies within its read limit there.
      U8 roomy[600] = {};
      std::memcpy(roomy, bytes, size);
      BitStream inside(roomy, S32(sizeof(roomy)));
      inside.setCurPos(offset);
      char again[256];
      ASSERT_EQ(gHuffmanStringCoder.decode(&inside, again), len);
      ASSERT_EQ(std::string(again, len), std::string(got, len)) << round;
      ASSERT_TRUE(inside.isValid());
      if (r.isValid())
      {
         ASSERT_EQ(inside.getCurPos(), r.getCurPos()) << round;
      }
   }
}

TEST(BitStream, CodedTextsOfTheLongestCodesRead)
{
   // Texts written code by code after the flag and length, whatever form
   // the coder would choose, read back as those texts with the position
   // after their last code: at every offset, far inside a buffer and in one
   // that ends with the codes.  Runs of 15-bit codes (four of them take more
   // than a look holds), long codes among short ones, every byte value.
   std::string everyByte;
   for (U32 v = 0; v < 256; ++v)
      everyByte += char(v);
   std::string mixed;
   for (U32 i = 0; i < 60; ++i)
      mixed += (i % 5 == 2) ? 'e' : char(1 + i % 3);
   const std::string texts[] = {std::string(1, '\x01'), std::string(2, '\x01'), std::string(3, '\x01'),
                                std::string(4, '\x01'), std::string(5, '\x01'), std::string(8, '\x01'),
                                std::string(17, '\x01'), std::string(255, '\x01'), mixed,
                                everyByte.substr(1), "e\x01\x01\x01\x01" "eeee\x02\x03\x04\x05\x06q"};
   for (const std::string& text : texts)
      for (U32 offset = 0; offset < 8; ++offset)
      {
         U8 buf[600] = {};
         BitStream w(buf, sizeof(buf));
         w.setCurPos(offset);
         w.writeFlag(true);
         w.writeInt(S32(text.size()), 8);
         for (char c : text)
         {
            const U32 code = gHuffmanStringCoder.getCode(U8(c));
            w.writeBits(gHuffmanStringCoder.getCodeLength(U8(c)), &code);
         }
         ASSERT_TRUE(w.isValid());
         for (S32 size : {S32(sizeof(buf)), S32((w.getCurPos() + 7) / 8)})
         {
            BitStream r(buf, size);
            r.setCurPos(offset);
            char got[256];
            ASSERT_EQ(gHuffmanStringCoder.decode(&r, got), text.size());
            ASSERT_EQ(std::string(got, text.size()), text) << text.size() << " " << offset << " " << size;
            ASSERT_EQ(r.getCurPos(), w.getCurPos()) << text.size() << " " << offset << " " << size;
            ASSERT_TRUE(r.isValid());
         }
      }
}

TEST(BitStream, EmptyStringsAsTheCoderWritesThem)
{
   // At every bit offset, over set bits, and with the stream ending inside
   // or just after the string: the same bytes, position, error flag and
   // text as the coder's flag and length give.
   for (S32 size = 2; size <= 10; ++size)
      for (U32 offset = 0; offset < 16; ++offset)
      {
         U8 fast[10], coded[10];
         std::memset(fast, 0xFF, sizeof(fast));
         std::memset(coded, 0xFF, sizeof(coded));
         BitStream w(fast, size);
         BitStream reference(coded, size);
         w.setCurPos(offset);
         reference.setCurPos(offset);
         w.writeString("");
         gHuffmanStringCoder.encode(&reference, "", 255);
         ASSERT_EQ(std::memcmp(fast, coded, sizeof(fast)), 0) << size << " " << offset;
         ASSERT_EQ(w.isValid(), reference.isValid()) << size << " " << offset;
         if (w.isValid())
         {
            ASSERT_EQ(w.getCurPos(), offset + 9);
         }

         BitStream r(fast, size);
         r.setCurPos(offset);
         char got[256] = "stale";
         r.readString(got);
         EXPECT_EQ(r.isValid(), w.isValid()) << size << " " << offset;
         if (r.isValid())
         {
            EXPECT_STREQ(got, "");
            EXPECT_EQ(r.getCurPos(), offset + 9);
         }
      }
}

TEST(BitStream, CodedStringsInOneStepAsPieceByPiece)
{
   // A growing stream writes the flag, the length and the codes piece by
   // piece; a plain stream with room writes them in words: the same bits at
   // every offset, bits below kept and bytes after the last one untouched
   // ("eeccc" and "ccccccccccc" come to 32 and 64 bits, whole words; two
   // bytes of the longest codes side by side take more bits than one look
   // at the pair table gives).
   for (const char* text : {"ab", "BenchBubble", "the quick brown fox, jumped! QZXJ~", "eeccc", "ccccccccccc",
                            "eeeeeeee\x80\x81" "eeeeeeee"})
      for (U32 offset = 0; offset < 16; ++offset)
         for (S32 size = 2; size <= 40; ++size)
         {
            U8 fast[48];
            std::memset(fast, 0xFF, sizeof(fast));
            BitStream w(fast, size);
            w.setCurPos(offset);
            w.writeString(text);
            InfiniteBitStream reference;
            if (offset)
               reference.writeInt(-1, S32(offset));
            reference.writeString(text);
            ASSERT_TRUE(reference.isValid());
            if (!w.isValid())
               continue;
            const U32 bytes = (w.getCurPos() + 7) / 8;
            ASSERT_EQ(w.getCurPos(), reference.getCurPos()) << text << " " << offset << " " << size;
            ASSERT_EQ(std::memcmp(fast, reference.getBuffer(), bytes), 0) << text << " " << offset << " " << size;
            for (U32 b = bytes; b < sizeof(fast); ++b)
               ASSERT_EQ(fast[b], 0xFF) << text << " " << offset << " " << size;
         }
}

TEST(BitStream, ShortCodedStringsInTheBufferAsPieceByPiece)
{
   // Short texts are coded straight into a buffer with room ahead: the same
   // bits, position and error flag as the piece by piece writes, at every
   // offset, bits below the position kept, every byte after the text's last
   // one untouched, and the texts read back.  Cases: the empty text, codes
   // ending on a byte, a word or two words ("eeccc" 32 bits, "ccccccccccc"
   // 64), 28 characters (the most coded in place) and more, of short and of
   // 15-bit codes (whose raw bytes are shorter, written over), two long codes
   // the pair table lacks, texts whose raw bytes are shorter, every byte
   // value, the longest text and cut ones; and write limits that end before,
   // inside or just after the text.
   std::string everyByte;
   for (U32 v = 1; v < 256; ++v)
      everyByte += char(v);
   const std::string lower28 = "thequickbrownfoxjumpedoverlz";
   const struct
   {
      std::string text;
      S32 maxLength;
   } cases[] = {
      {"", 255},
      {"e", 255},
      {"ab", 255},
      {"abc", 255},
      {"abcd", 255},
      {"eeccc", 255},
      {"ccccccccccc", 255},
      {"BenchBubble", 255},
      {lower28, 255},
      {lower28 + "q", 255},
      {lower28 + "q", 28},
      {"eeeeeeee\x80\x81" "eeeeeeee", 255},
      {"\x80\x81\x82\x83\x84\x85\x86", 255},
      {"qqqqzzzzxxxxQQQQZZZZ", 255},
      {everyByte.substr(0, 28), 255},
      {everyByte.substr(0, 31), 29},
      {std::string(28, '\x01'), 255},
      {std::string(31, '\x01'), 255},
      {std::string(40, '\x01'), 255},
      {everyByte, 255},
      {everyByte.substr(96), 255},
      {std::string(300, 'e'), 255},
      {std::string(40, 'c'), 16},
      {"abc", 0},
      {"abc", -4},
   };
   constexpr S32 BufferSize = 320;
   for (const auto& c : cases)
      for (S32 limit : {BufferSize, 3, 5, 9, 20, 33})
         for (U32 offset = 0; offset < 16; ++offset)
         {
            const std::string where = std::to_string(c.text.size()) + " " + std::to_string(c.maxLength) + " " +
                                      std::to_string(limit) + " " + std::to_string(offset);
            U8 fast[BufferSize];
            std::memset(fast, 0xFF, sizeof(fast));
            BitStream w(fast, BufferSize, limit);
            w.setCurPos(offset);
            gHuffmanStringCoder.encode(&w, c.text.c_str(), c.maxLength);
            if (limit == BufferSize)
            {
               InfiniteBitStream reference;
               if (offset)
                  reference.writeInt(-1, S32(offset));
               gHuffmanStringCoder.encode(&reference, c.text.c_str(), c.maxLength);
               ASSERT_TRUE(w.isValid()) << where;
               ASSERT_EQ(w.getCurPos(), reference.getCurPos()) << where;
               const U32 bytes = (w.getCurPos() + 7) / 8;
               ASSERT_EQ(std::memcmp(fast, reference.getBuffer(), bytes), 0) << where;
               for (U32 b = bytes; b < sizeof(fast); ++b)
                  ASSERT_EQ(fast[b], 0xFF) << where << " byte " << b;
               BitStream r(fast, BufferSize);
               r.setCurPos(offset);
               char got[256];
               const U32 len = gHuffmanStringCoder.decode(&r, got);
               const std::string sent = c.text.substr(0, size_t(std::clamp(c.maxLength, 0, 255)));
               ASSERT_EQ(std::string(got, len), sent) << where;
               ASSERT_EQ(r.getCurPos(), w.getCurPos()) << where;
            }
            else
            {
               // A buffer no larger than the limit takes the piece by piece
               // writes; what lies past the limit is never written.
               U8 slow[BufferSize];
               std::memset(slow, 0xFF, sizeof(slow));
               BitStream reference(slow, limit);
               reference.setCurPos(offset);
               gHuffmanStringCoder.encode(&reference, c.text.c_str(), c.maxLength);
               ASSERT_EQ(std::memcmp(fast, slow, sizeof(fast)), 0) << where;
               ASSERT_EQ(w.isValid(), reference.isValid()) << where;
               ASSERT_EQ(w.getCurPos(), reference.getCurPos()) << where;
            }
         }
}

TEST(BitStream, FlagWordsAsOneByOne)
{
   // A word of flags against the same flags written and read one at a time:
   // at every bit offset, over set and clear bytes, with the stream ending
   // before, inside or after them, and on a growing stream.  Bytes, position,
   // error flag, the last flag's result and the values read all agree.
   const U64 patterns[] = {0x1, 0x0, 0x5A, 0x1FFFFFFFFFFFFFFull, 0x123456789ABCDull};
   const S32 counts[] = {1, 3, 7, 32, 57};
   for (U64 pattern : patterns)
      for (S32 count : counts)
         for (U8 fill : {U8(0x00), U8(0xFF)})
            for (U32 offset = 0; offset < 16; ++offset)
               for (S32 size = 1; size <= 12; ++size)
               {
                  BitStream::FlagWord word;
                  for (S32 i = 0; i < count; ++i)
                     word.add((pattern >> i) & 1);
                  U8 fast[12], slow[12];
                  std::memset(fast, fill, sizeof(fast));
                  std::memset(slow, fill, sizeof(slow));
                  BitStream w(fast, size);
                  BitStream reference(slow, size);
                  w.setCurPos(offset);
                  reference.setCurPos(offset);
                  const bool last = w.writeFlags(word);
                  bool referenceLast = false;
                  for (S32 i = 0; i < count; ++i)
                     referenceLast = reference.writeFlag((pattern >> i) & 1);
                  const std::string where = std::to_string(count) + " " + std::to_string(offset) + " " +
                                            std::to_string(size);
                  ASSERT_EQ(std::memcmp(fast, slow, sizeof(fast)), 0) << where;
                  ASSERT_EQ(last, referenceLast) << where;
                  ASSERT_EQ(w.getCurPos(), reference.getCurPos()) << where;
                  ASSERT_EQ(w.isValid(), reference.isValid()) << where;

                  BitStream r(fast, size);
                  BitStream one(fast, size);
                  r.setCurPos(offset);
                  one.setCurPos(offset);
                  BitStream::FlagReader flags(&r);
                  for (S32 i = 0; i < count; ++i)
                     ASSERT_EQ(flags.take(), one.readFlag()) << where << " " << i;
                  flags.end();
                  ASSERT_EQ(r.getCurPos(), one.getCurPos()) << where;
                  ASSERT_EQ(r.isValid(), one.isValid()) << where;
               }

   // Integers among the flags: each clears the rest of the byte it ends
   // in, as writeInt does, and fails on its own at the write limit.
   struct Field
   {
      U32 value;
      S32 bits;  ///< 0: a flag
   };
   const std::vector<std::vector<Field>> layouts = {
      {{1, 0}, {0, 0}, {1, 0}, {1, 0}, {0, 0}, {0x89ABCDEFu, 32}},
      {{0xFFFFFFFFu, 32}, {0, 0}, {1, 0}, {1, 0}},
      {{0x5A, 8}, {1, 0}, {1, 1}, {0xFFFFF, 20}, {0, 0}, {0x3FFFFFFu, 26}},
      {{0, 0}, {0x12345678u, 32}, {0, 3}},
   };
   for (const std::vector<Field>& layout : layouts)
      for (U8 fill : {U8(0x00), U8(0xFF)})
         for (U32 offset = 0; offset < 16; ++offset)
            for (S32 size = 1; size <= 12; ++size)
            {
               BitStream::FlagWord word;
               for (const Field& field : layout)
                  field.bits ? word.addInt(field.value, field.bits) : void(word.add(field.value != 0));
               U8 fast[12], slow[12];
               std::memset(fast, fill, sizeof(fast));
               std::memset(slow, fill, sizeof(slow));
               BitStream w(fast, size);
               BitStream reference(slow, size);
               w.setCurPos(offset);
               reference.setCurPos(offset);
               const bool last = w.writeFlags(word);
               bool referenceLast = false;
               for (const Field& field : layout)
                  if (field.bits)
                  {
                     reference.writeInt(S32(field.value), field.bits);
                     referenceLast = false;
                  }
                  else
                     referenceLast = reference.writeFlag(field.value != 0);
               const std::string where = std::to_string(layout.size()) + " " + std::to_string(offset) + " " +
                                         std::to_string(size);
               ASSERT_EQ(std::memcmp(fast, slow, sizeof(fast)), 0) << where;
               ASSERT_EQ(last, referenceLast) << where;
               ASSERT_EQ(w.getCurPos(), reference.getCurPos()) << where;
               ASSERT_EQ(w.isValid(), reference.isValid()) << where;
            }

   InfiniteBitStream growing, reference;
   BitStream::FlagWord word;
   for (S32 i = 0; i < 25; ++i)
      word.add(i % 3 == 0);
   word.addInt(0xC3A5F00Fu, 32);
   for (S32 round = 0; round < 2000; ++round)
   {
      growing.writeFlags(word);
      for (S32 i = 0; i < 25; ++i)
         reference.writeFlag(i % 3 == 0);
      reference.writeInt(S32(0xC3A5F00Fu), 32);
   }
   ASSERT_TRUE(growing.isValid());
   ASSERT_EQ(growing.getCurPos(), reference.getCurPos());
   EXPECT_EQ(std::memcmp(growing.getBuffer(), reference.getBuffer(), growing.getPosition()), 0);

   // More flags than a word holds fail instead of sending bits never given.
   U8 buf[16] = {};
   BitStream over(buf, sizeof(buf));
   BitStream::FlagWord tooMany;
   for (S32 i = 0; i < 58; ++i)
      tooMany.add(true);
   over.writeFlags(tooMany);
   EXPECT_FALSE(over.isValid());
   BitStream overByAnInteger(buf, sizeof(buf));
   BitStream::FlagWord tooWide;
   for (S32 i = 0; i < 26; ++i)
      tooWide.add(true);
   tooWide.addInt(1, 32);
   overByAnInteger.writeFlags(tooWide);
   EXPECT_FALSE(overByAnInteger.isValid());
   EXPECT_EQ(overByAnInteger.getCurPos(), 0u);
   BitStream under(buf, sizeof(buf));
   BitStream::FlagReader reader(&under);
   for (S32 i = 0; i < 58; ++i)
      reader.take();
   reader.end();
   EXPECT_FALSE(under.isValid());
}

TEST(BitStream, EmptyStringRunsAsOneByOne)
{
   // Runs of empty strings, with and without prefix sharing, against the
   // coder's own form one string at a time (a clear prefix flag, then the
   // raw flag and a length of 0): the same bytes, position and error flag,
   // the shared string emptied; read back as readString would.
   for (bool shared : {false, true})
      for (S32 count = 1; count <= 6; ++count)
         for (U32 offset = 0; offset < 16; ++offset)
            for (S32 size = 2; size <= 12; ++size)
            {
               U8 fast[12], slow[12];
               std::memset(fast, 0xFF, sizeof(fast));
               std::memset(slow, 0xFF, sizeof(slow));
               char fastShared[256] = "previous", slowShared[256] = "previous";
               BitStream w(fast, size);
               BitStream reference(slow, size);
               if (shared)
               {
                  w.setStringBuffer(fastShared);
                  reference.setStringBuffer(slowShared);
               }
               w.setCurPos(offset);
               reference.setCurPos(offset);
               const char* texts[6] = {"", nullptr, "", "", nullptr, ""};
               switch (count)
               {
               case 1: w.writeStrings({texts[0]}); break;
               case 2: w.writeStrings({texts[0], texts[1]}); break;
               case 4: w.writeStrings({texts[0], texts[1], texts[2], texts[3]}); break;
               case 5: w.writeStrings({texts[0], texts[1], texts[2], texts[3], texts[4]}); break;
               case 6: w.writeStrings({texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]}); break;
               default: w.writeStrings({texts[0], texts[1], texts[2]}); break;
               }
               for (S32 i = 0; i < count; ++i)
               {
                  if (shared)
                  {
                     reference.writeFlag(false);
                     slowShared[0] = 0;
                  }
                  gHuffmanStringCoder.encode(&reference, "", 255);
               }
               const std::string where = std::to_string(shared) + " " + std::to_string(count) + " " +
                                         std::to_string(offset) + " " + std::to_string(size);
               ASSERT_EQ(std::memcmp(fast, slow, sizeof(fast)), 0) << where;
               ASSERT_EQ(w.getCurPos(), reference.getCurPos()) << where;
               ASSERT_EQ(w.isValid(), reference.isValid()) << where;
               if (shared && w.isValid())
               {
                  ASSERT_STREQ(fastShared, "");
               }

               char readShared[256] = "previous", oneShared[256] = "previous";
               BitStream r(fast, size);
               BitStream one(fast, size);
               if (shared)
               {
                  r.setStringBuffer(readShared);
                  one.setStringBuffer(oneShared);
               }
               r.setCurPos(offset);
               one.setCurPos(offset);
               const S32 empty = r.emptyStringsAhead(std::min(count, BitStream::MaxEmptyRun));
               r.skipEmptyStrings(empty);
               for (S32 i = 0; i < count; ++i)
               {
                  char got[256] = "stale", expected[256] = "stale";
                  if (i >= empty)
                     r.readString(got);
                  else
                     got[0] = 0;
                  // The coder's own reading: the prefix flag, then the text.
                  if (shared)
                     one.readFlag();
                  gHuffmanStringCoder.decode(&one, expected);
                  if (shared)
                     std::strcpy(oneShared, expected);
                  ASSERT_STREQ(got, expected) << where << " " << i;
               }
               ASSERT_EQ(r.getCurPos(), one.getCurPos()) << where;
               ASSERT_EQ(r.isValid(), one.isValid()) << where;
               ASSERT_STREQ(readShared, oneShared) << where;
            }

   // A run that is not all empty is written string by string, and a
   // string that is not empty ends the count of empty ones.
   U8 buf[64] = {};
   char writer[256] = {}, reader[256] = {};
   BitStream w(buf, sizeof(buf));
   w.setStringBuffer(writer);
   w.writeStrings({"", "", "BenchBubble", ""});
   BitStream r(buf, sizeof(buf));
   r.setStringBuffer(reader);
   EXPECT_EQ(r.emptyStringsAhead(4), 2);
   r.skipEmptyStrings(2);
   char got[256];
   r.readString(got);
   EXPECT_STREQ(got, "BenchBubble");
   EXPECT_STREQ(reader, "BenchBubble");
   r.readString(got);
   EXPECT_STREQ(got, "");
   EXPECT_EQ(r.getCurPos(), w.getCurPos());
}

TEST(BitStream, RoomyWriterAsTheStreamWrites)
{
   // One sequence of writes (flag words with integers in them, flags,
   // integers, signed integers, runs of empty strings and a coded text,
   // then flags that clear nothing after them) through each writer that
   // fits and through the stream itself, over buffers whose old bits
   // differ: the same bytes, position, status, error flag and shared
   // string.  The shared string before the coded text shares more than two
   // characters with it (the stream sends it in another form), fewer, or
   // none.  Where the writer does not fit, the stream is left as it was.
   BitStream::CodedText coded;
   coded.set("BenchBubble");
   U32 seed = 7;
   auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
   auto writeAll = [&](auto& out, U32 round) {
      BitStream::FlagWord head;
      for (U32 i = 0; i < 3 + round % 9; ++i)
         head.add(next() & 1);
      if (round % 2)
         head.addInt(next(), 1 + S32(round % 32));
      out.writeFlags(head);
      out.writeFlag(next() & 1);
      out.writeSignedInt(S32(next()), 2 + S32(round % 31));
      out.writeString(coded);
      out.writeInt(S32(next()), 1 + S32(next() % 32));
      BitStream::FlagWord tail;
      tail.addInt(next(), 32);
      tail.add(true);
      out.writeFlags(tail);
   };
   const char* const lastShared[] = {"Bench", "Bel", ""};
   for (U32 round = 0; round < 800; ++round)
   {
      const bool words = round >= 400;
      const bool shared = round % 3 != 0;
      const U32 offset = round % 23;
      const S32 runs = 1 + S32(round % BitStream::MaxEmptyRun);
      const U32 lastFlags = round / 5 % 3;
      U8 roomyBytes[80], streamBytes[80];
      for (U32 i = 0; i < sizeof(roomyBytes); ++i)
         roomyBytes[i] = streamBytes[i] = U8(next() >> 24);
      char roomyShared[256] = {}, streamShared[256] = {};
      std::strcpy(roomyShared, lastShared[round / 3 % 3]);
      std::strcpy(streamShared, roomyShared);
      BitStream roomyStream(roomyBytes, sizeof(roomyBytes));
      BitStream stream(streamBytes, sizeof(streamBytes));
      if (shared)
      {
         roomyStream.setStringBuffer(roomyShared);
         stream.setStringBuffer(streamShared);
      }
      roomyStream.setCurPos(offset);
      stream.setCurPos(offset);
      const U32 before = seed;
      auto writeThrough = [&](auto& writer) {
         ASSERT_TRUE(writer.fits());
         writeAll(writer, round);
         writer.writeEmptyStrings(runs);
         for (U32 i = 0; i < lastFlags; ++i)
            writer.writeFlag(next() & 1);
         writer.done();
      };
      if (words)
      {
         BitStream::WordWriter writer(&roomyStream, 400);
         writeThrough(writer);
      }
      else
      {
         BitStream::RoomyWriter writer(&roomyStream, 400);
         writeThrough(writer);
      }
      seed = before;
      writeAll(stream, round);
      switch (runs)
      {
      case 1: stream.writeStrings({""}); break;
      case 2: stream.writeStrings({"", nullptr}); break;
      case 3: stream.writeStrings({"", "", ""}); break;
      case 4: stream.writeStrings({nullptr, "", "", ""}); break;
      default: stream.writeStrings({"", "", "", "", ""}); break;
      }
      for (U32 i = 0; i < lastFlags; ++i)
         stream.writeFlag(next() & 1);
      const std::string where = std::to_string(round);
      ASSERT_EQ(std::memcmp(roomyBytes, streamBytes, sizeof(roomyBytes)), 0) << where;
      ASSERT_EQ(roomyStream.getCurPos(), stream.getCurPos()) << where;
      ASSERT_EQ(roomyStream.getStatus(), stream.getStatus()) << where;
      ASSERT_TRUE(roomyStream.isValid());
      ASSERT_TRUE(stream.isValid());
      ASSERT_STREQ(roomyShared, streamShared) << where;
   }

   // The room asked for, and 8 bytes past it, must lie inside the write
   // limit and the buffer; a stream that grows before writing never fits.
   U8 buf[32] = {};
   BitStream limited(buf, sizeof(buf), 20);
   EXPECT_TRUE(BitStream::RoomyWriter(&limited, 96).fits());
   EXPECT_FALSE(BitStream::RoomyWriter(&limited, 161).fits());
   BitStream whole(buf, sizeof(buf));
   EXPECT_TRUE(BitStream::RoomyWriter(&whole, 199).fits());
   EXPECT_FALSE(BitStream::RoomyWriter(&whole, 200).fits());
   whole.setCurPos(9);
   EXPECT_TRUE(BitStream::RoomyWriter(&whole, 190).fits());
   EXPECT_FALSE(BitStream::RoomyWriter(&whole, 191).fits());
   InfiniteBitStream growing;
   EXPECT_FALSE(BitStream::RoomyWriter(&growing, 8).fits());
   EXPECT_FALSE(BitStream::WordWriter(&growing, 8).fits());
   EXPECT_FALSE(BitStream::WordWriter(&whole, 191).fits());
}

TEST(BitStream, CodedTextsAsTheirTexts)
{
   // A text coded once against the same text written and read as a text:
   // at every bit offset, with the stream ending anywhere, with and without
   // prefix sharing (after a string sharing a long prefix or none), and
   // read back where the likely text is the one sent or another (the
   // longest differing from the sent one only in its last piece of code),
   // by the stream and by a reader that holds the likely text's bits.
   const char* longest = "these seats near the east stair are set aside; rest in the shad";
   bool takenOnce = false;
   const char* texts[] = {"BenchBubble", "", "ab", "~~~~~~~~", "QZXJ~QZXJ~QZXJ~QZXJ~QZXJ~QZXJ~QZXJ~QZXJ~QZXJ~QZXJ~ok",
                          "Bench", longest};
   for (const char* text : texts)
      for (const char* before : {"", "BenchBoard"})
         for (bool shared : {false, true})
            for (U32 offset = 0; offset < 16; ++offset)
               for (S32 size = 2; size <= 48; size += 3)
               {
                  BitStream::CodedText coded;
                  coded.set(text);
                  U8 fast[48], slow[48];
                  std::memset(fast, 0xA5, sizeof(fast));
                  std::memset(slow, 0xA5, sizeof(slow));
                  char fastShared[256] = {}, slowShared[256] = {};
                  std::strcpy(fastShared, before);
                  std::strcpy(slowShared, before);
                  BitStream w(fast, size);
                  BitStream reference(slow, size);
                  if (shared)
                  {
                     w.setStringBuffer(fastShared);
                     reference.setStringBuffer(slowShared);
                  }
                  w.setCurPos(offset);
                  reference.setCurPos(offset);
                  w.writeString(coded);
                  reference.writeString(text, BitStream::CodedText::MaxLength);
                  const std::string where = std::string(text) + " " + before + " " + std::to_string(shared) + " " +
                                            std::to_string(offset) + " " + std::to_string(size);
                  ASSERT_EQ(std::memcmp(fast, slow, sizeof(fast)), 0) << where;
                  ASSERT_EQ(w.getCurPos(), reference.getCurPos()) << where;
                  ASSERT_EQ(w.isValid(), reference.isValid()) << where;
                  ASSERT_STREQ(fastShared, slowShared) << where;

                  for (const char* likely : {text, "BenchBubbles", "", "these seats near the east stair are set aside; rest in the shae"})
                  {
                     BitStream::CodedText hint;
                     hint.set(likely);
                     char readShared[256] = {}, oneShared[256] = {};
                     std::strcpy(readShared, before);
                     std::strcpy(oneShared, before);
                     BitStream r(fast, size);
                     BitStream one(fast, size);
                     if (shared)
                     {
                        r.setStringBuffer(readShared);
                        one.setStringBuffer(oneShared);
                     }
                     r.setCurPos(offset);
                     one.setCurPos(offset);
                     char got[256] = "stale", expected[256] = "stale";
                     const bool taken = r.readString(got, hint);
                     one.readString(expected);
                     // Taken only as the likely text; the sent text read
                     // back as itself at least once in a roomy stream.
                     if (taken)
                     {
                        ASSERT_STREQ(got, likely) << where;
                     }
                     takenOnce |= taken && size == 47 && !shared && likely == text && text == longest;
                     ASSERT_STREQ(got, expected) << where << " " << likely;
                     ASSERT_EQ(r.getCurPos(), one.getCurPos()) << where << " " << likely;
                     ASSERT_EQ(r.isValid(), one.isValid()) << where << " " << likely;
                     ASSERT_STREQ(readShared, oneShared) << where << " " << likely;

                     // A reader that holds the likely text takes it exactly
                     // where the stream does, and reads nothing otherwise.
                     U8 scratchBytes[128];
                     BitStream scratch(scratchBytes, sizeof(scratchBytes));
                     scratch.writeString(hint);
                     char roomyShared[256] = {};
                     std::strcpy(roomyShared, before);
                     BitStream held(fast, size);
                     if (shared)
                        held.setStringBuffer(roomyShared);
                     held.setCurPos(offset);
                     BitStream::RoomyReader roomy(&held, 1 + S32(scratch.getCurPos()));
                     if (!roomy.fits())
                        continue;
                     const bool skipped = roomy.skipString(hint);
                     roomy.done();
                     ASSERT_EQ(skipped, taken) << where << " " << likely;
                     ASSERT_EQ(held.getCurPos(), skipped ? r.getCurPos() : offset) << where << " " << likely;
                     ASSERT_STREQ(roomyShared, skipped ? readShared : before) << where << " " << likely;
                  }
               }

   EXPECT_TRUE(takenOnce);

   // Longer texts are cut to the coded length.
   BitStream::CodedText cut;
   cut.set(std::string(300, 'e').c_str());
   EXPECT_EQ(std::string(cut.text()), std::string(BitStream::CodedText::MaxLength, 'e'));
   cut.set(nullptr);
   EXPECT_STREQ(cut.text(), "");
}

TEST(BitStream, PeekAndSkip)
{
   U8 buf[12] = {0xA5, 0x5A, 0xFF, 0x01, 0x80, 0x7E, 0x3C, 0xC3, 0x11, 0x22, 0x33, 0x44};
   BitStream s(buf, sizeof(buf));
   // Whole-word loads, byte-by-byte loads near the end, and every offset.
   for (U32 pos = 0; pos < 96; ++pos)
   {
      s.setCurPos(pos);
      const U64 peeked = s.peekBits(57);
      for (U32 bit = 0; bit < 57; ++bit)
      {
         const bool expected = pos + bit < 96 && ((buf[(pos + bit) / 8] >> ((pos + bit) % 8)) & 1);
         ASSERT_EQ(((peeked >> bit) & 1) != 0, expected) << pos << " " << bit;
      }
      if (pos + 20 <= 96)
      {
         EXPECT_EQ(U32(s.readInt(20)), U32(peeked & 0xFFFFF)) << pos;
      }
   }
   EXPECT_TRUE(s.isValid());

   s.setCurPos(90);
   s.skipBits(6);
   EXPECT_EQ(s.getCurPos(), 96u);
   EXPECT_TRUE(s.isValid());
   s.setCurPos(90);
   s.skipBits(7);  // past the end: stops there, as reading would
   EXPECT_EQ(s.getCurPos(), 96u);
   EXPECT_FALSE(s.isValid());
}

TEST(BitStream, CodedStringCutAtEveryBit)
{
   U8 full[64] = {};
   BitStream w(full, sizeof(full));
   const char* text = "the quick brown fox, jumped! QZXJ~";
   w.writeString(text);
   const U32 bits = w.getCurPos();
   ASSERT_EQ(full[0] & 1, 1);  // coded, not raw
   for (U32 cut = 0; cut <= bits; ++cut)
   {
      U8 copy[64] = {};
      memcpy(copy, full, (cut + 7) / 8);
      if (cut % 8)
         copy[cut / 8] &= U8((1u << (cut % 8)) - 1);
      BitStream r(copy, S32((cut + 7) / 8));
      char got[256];
      r.readString(got);
      // The reader never passes the end; only the whole string reads cleanly.
      EXPECT_LE(r.getCurPos(), (cut + 7) / 8 * 8) << cut;
      if (cut == bits)
      {
         EXPECT_TRUE(r.isValid());
         EXPECT_STREQ(got, text);
      }
      else if ((cut + 7) / 8 * 8 < bits)
      {
         EXPECT_FALSE(r.isValid()) << cut;
      }
   }
}

TEST(BitStream, GrowingStreams)
{
   InfiniteBitStream inf;
   EXPECT_EQ(inf.getStreamSize(), 10000u);
   std::vector<U8> bytes(20000, 0xA5);
   inf.write(U32(bytes.size()), bytes.data());
   for (S32 i = 0; i < 1000; ++i)
      inf.writeFlag(true);
   EXPECT_TRUE(inf.isValid());
   EXPECT_GE(inf.getStreamSize(), 25000u);
   EXPECT_EQ(inf.getBuffer()[19999], 0xA5);

   ResizeBitStream rs(100, 0);
   EXPECT_EQ(rs.getStreamSize(), 200u);
   std::vector<U8> chunk(150, 1);
   rs.write(150, chunk.data());
   rs.validate();  // 150 + 100 > 200: grows to 150 + 200
   EXPECT_EQ(rs.getStreamSize(), 350u);
   rs.write(150, chunk.data());
   EXPECT_TRUE(rs.isValid());
   rs.write(150, chunk.data());  // no validate: overflows like any stream
   EXPECT_FALSE(rs.isValid());

   U8 copyBuf[400] = {};
   MemStream out(sizeof(copyBuf), copyBuf);
   rs.copyToStream(out);
   EXPECT_EQ(out.getPosition(), 300u);
}

TEST(BitStream, PacketStream)
{
   BitStream* p = BitStream::getPacketStream(0);
   std::vector<U8> bytes(100000, 1);
   p->write(100000, bytes.data());
   EXPECT_TRUE(p->isValid());

   p = BitStream::getPacketStream(450);
   p->write(450, bytes.data());
   EXPECT_TRUE(p->isValid());
   p->writeFlag(true);
   EXPECT_FALSE(p->isValid());
   p = BitStream::getPacketStream(450);
   EXPECT_TRUE(p->isValid());
   p->setCurPos(99999 * 8);
   EXPECT_EQ(p->readInt(8), 1);  // reads may cover the whole buffer
   EXPECT_TRUE(p->isValid());

   // A write size beyond the static buffer is held to it.
   p = BitStream::getPacketStream(200000);
   p->write(100000, bytes.data());
   p->writeFlag(true);
   EXPECT_FALSE(p->isValid());
}

TEST(BitTables, Tables)
{
   EXPECT_EQ(BitTables::numSetBits(0xB5), 5);
   const U8* pos = BitTables::setBitPositions(0xB5);
   EXPECT_EQ(pos[0], 0);
   EXPECT_EQ(pos[1], 2);
   EXPECT_EQ(pos[4], 7);
   EXPECT_EQ(BitTables::highestBitPlusOne(0), 0);
   EXPECT_EQ(BitTables::highestBitPlusOne(0x10), 5);
}

} // namespace
