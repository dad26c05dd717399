// Reading movies: the header of plain and compressed files, the tools'
// view of it, and damaged files, each refused with exactly one error.
#include "flashFixture.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

using namespace gameswf;
using namespace flashtest;

namespace {

std::string runTool(const std::string& args)
{
   std::string out;
   // Error output is thrown away, so only the tool's answer is compared. If the pipe can't be
   // opened the result is empty, which equals none of the expected lines.
   FILE* pipe = popen((std::string(FLASHRUN) + " " + args + " 2>/dev/null").c_str(), "r");
   if (!pipe)
      return out;
   char buffer[256];
   while (std::fgets(buffer, sizeof(buffer), pipe))
      out += buffer;
   pclose(pipe);
   return out;
}

void putU32(std::vector<U8>& bytes, size_t at, U32 v)
{
   // The lowest byte goes first, as movie headers store it: 0x01020304 becomes 04 03 02 01. The
   // bytes are overwritten in place, so at + 4 must not pass the end.
   for (S32 i = 0; i < 4; ++i)
      bytes[at + size_t(i)] = U8(v >> (8 * i));
}

using ReaderTest = FlashTest;

TEST_F(ReaderTest, InfoIsTheSameForThePlainAndTheCompressedCopy)
{
   EXPECT_EQ(runTool("info " + moviePath("info")), "version 8 size 640x480 rate 30 frames 10\n");
   EXPECT_EQ(runTool("info " + moviePath("info_cws")),
             "version 8 size 640x480 rate 30 frames 10\n");
   const std::vector<U8> cws = readBytes(moviePath("info_cws"));
   ASSERT_GT(cws.size(), 8u);
   // A compressed movie starts with C. Without this check the test could compare two plain files
   // and still pass.
   EXPECT_EQ(cws[0], 'C');

   for (const char* name : {"info", "info_cws"})
   {
      def = create_movie(moviePath(name).c_str());
      ASSERT_TRUE(def) << name;
      EXPECT_EQ(def->get_frame_count(), 10) << name;
      EXPECT_EQ(def->get_width_pixels(), 640) << name;
      // Dropped and cleared in each round, since def is reused and TearDown would otherwise drop
      // the last one again.
      def->drop_ref();
      def = nullptr;
   }
}

TEST_F(ReaderTest, MovieInfoIsVersionZeroForWhatIsNoMovie)
{
   const std::string dir = ::testing::TempDir();
   // Eleven bytes are enough for the 8-byte header, so this file fails on its signature and not on
   // its size.
   writeBytes(dir + "text.swf", std::vector<U8>{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});
   std::vector<U8> header = readBytes(moviePath("info"));
   // Six bytes end in the middle of the length field, which fills bytes 4 to 7.
   header.resize(6);
   writeBytes(dir + "short.swf", header);
   for (const std::string& path : {dir + "missing.swf", dir + "text.swf", dir + "short.swf"})
   {
      // Starting from -1 shows that the zeros are written by the call and not left over. Null is
      // passed for the values this test does not need.
      S32 version = -1, width = -1, height = -1;
      get_movie_info(path.c_str(), &version, &width, &height, nullptr, nullptr, nullptr);
      EXPECT_EQ(version, 0) << path;
      EXPECT_EQ(width, 0) << path;
      EXPECT_EQ(runTool("info " + path), "version 0 size 0x0 rate 0 frames 0\n");
   }
}

TEST_F(ReaderTest, UnsupportedTagsAreSkippedWithOneLine)
{
   load("unknown");
   EXPECT_EQ(matching(capture().log, "skipping unsupported tag 11").size(), 1u);
   EXPECT_TRUE(capture().errors.empty());
}

/// Every damaged copy fails with one error line, never more.
void expectRefused(const std::vector<U8>& bytes, const std::string& what)
{
   capture().errors.clear();
   movie_definition* def = create_movie_from_memory(bytes.data(), U32(bytes.size()));
   EXPECT_FALSE(def) << what;
   if (def)
      def->drop_ref();
   EXPECT_EQ(capture().errors.size(), 1u) << what;
}

TEST_F(ReaderTest, EveryTruncationIsRefusedWithOneError)
{
   for (const char* name : {"shapes", "timeline", "sound", "info_cws"})
   {
      const std::vector<U8> whole = readBytes(moviePath(name));
      ASSERT_FALSE(whole.empty()) << name;
      // The size stops one short of the whole file, so each proper prefix is tried, from no bytes
      // at all to one byte missing.
      for (size_t size = 0; size < whole.size(); ++size)
         expectRefused(std::vector<U8>(whole.begin(), whole.begin() + long(size)),
                       std::string(name) + " cut to " + std::to_string(size));
   }
}

TEST_F(ReaderTest, DamagedHeadersAndBodiesAreRefused)
{
   const std::vector<U8> plain = readBytes(moviePath("timeline"));
   const std::vector<U8> packed = readBytes(moviePath("info_cws"));
   struct Case
   {
      const char* what;
      std::vector<U8> bytes;
   };
   std::vector<Case> cases;
   // The bytes are taken by value, so b can be overwritten for the next case. Each case starts
   // again from an intact copy and so carries a single kind of damage.
   auto add = [&](const char* what, std::vector<U8> bytes) { cases.push_back({what, bytes}); };

   std::vector<U8> b = plain;
   b[3] = 11;
   add("version 11", b);
   b = plain;
   b[3] = 0;
   add("version 0", b);
   b = plain;
   putU32(b, 4, U32(plain.size() + 100));
   add("length past the end", b);
   b = plain;
   putU32(b, 4, 0x7FFFFFFF);
   add("length over the body limit", b);
   b = packed;
   // In a compressed movie the length field counts the unpacked size, so this promises far more
   // than the body unpacks to.
   putU32(b, 4, U32(packed.size() * 50));
   add("compressed length that lies", b);
   b = packed;
   // The first 8 bytes are the movie header and the next 2 the zlib header. Both stay intact, so
   // the damage is met while unpacking.
   for (size_t i = 10; i < b.size(); ++i)
      b[i] ^= 0x5A;
   add("corrupt zlib body", b);
   // A stage rectangle of 31-bit fields: far past any screen.
   {
      std::vector<U8> body;
      body.push_back(0xF8); // 5 bits: 31
      // Five bits for the width and four fields of 31 bits make 129 bits, which fill 17 bytes: the
      // one above and these 16. The frame rate, a frame count of 1 and an End tag follow.
      body.insert(body.end(), 16, 0x7F);
      body.insert(body.end(), {0, 30, 1, 0, 0, 0});
      std::vector<U8> file = {'F', 'W', 'S', 8, 0, 0, 0, 0};
      file.insert(file.end(), body.begin(), body.end());
      putU32(file, 4, U32(file.size()));
      add("huge stage", file);
   }
   // A tag whose length runs past the end of the movie.
   b = plain;
   {
      // The low six bits of a tag header hold its length, and all ones mean that a 4-byte length
      // follows. Here that is 0xFFFF, or 65535 bytes. The file length is corrected afterwards so
      // that only the tag is wrong.
      const size_t end = b.size() - 2; // the End tag
      b[end] = 0x3F;
      b[end + 1] = 0x00; // tag 0 with a long length
      b.insert(b.end(), {0xFF, 0xFF, 0, 0});
      putU32(b, 4, U32(b.size()));
   }
   add("tag longer than the movie", b);
   for (const Case& c : cases)
      expectRefused(c.bytes, c.what);
}

TEST_F(ReaderTest, BitmapsThatLieAboutTheirPixelsAreSkipped)
{
   // The checker PNG is an 8 x 8 lossless bitmap: claim 4096 x 4096 pixels
   // (the body holds far fewer), then one pixel too many.
   const std::vector<U8> whole = readBytes(moviePath("shapes"));
   // The first DefineBitsLossless (code 20, long form): 0x3F | 20 << 6 = 0x053F.
   size_t at = 0;
   // The search starts behind the 8-byte header and stops at the first match, so 0 can stand for
   // not found.
   for (size_t i = 8; i + 1 < whole.size(); ++i)
      if (whole[i] == 0x3F && whole[i + 1] == 0x05)
      {
         at = i;
         break;
      }
   ASSERT_NE(at, 0u);
   // The tag header takes 6 bytes, a 2-byte code and a 4-byte length. The character id takes 2 and
   // the format 1, and the width comes next.
   const size_t widthAt = at + 6 + 2 + 1;
   for (U16 side : {U16(4096), U16(9), U16(0), U16(5000)})
   {
      std::vector<U8> bytes = whole;
      // Only the width is overwritten, low byte first, and the height stays 8: 5000 is 0x1388,
      // stored as 88 13.
      bytes[widthAt] = U8(side);
      bytes[widthAt + 1] = U8(side >> 8);
      capture().errors.clear();
      movie_definition* d = create_movie_from_memory(bytes.data(), U32(bytes.size()));
      // Unlike a damaged file, a bad bitmap does not stop the movie from being made. It costs one
      // error line and one of the two bitmaps.
      ASSERT_TRUE(d) << side;
      EXPECT_EQ(capture().errors.size(), 1u) << side;
      EXPECT_EQ(d->get_bitmap_info_count(), 1) << "the JPEG is still made, side " << side;
      d->drop_ref();
   }
}

} // namespace
