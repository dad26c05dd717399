// GBitmap in memory: the layout of its levels, the mip filters, single
// pixels, conversion and copies, and the lookup of bitmaps by bare name.
#include "core/archiveMgr.h"
#include "core/resourceManager.h"
#include "core/streamTestFolders.h"
#include "dgl/gBitmap.h"
#include "dgl/gPalette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Stops at getNumMipLevels, so comparing the result with an expected list checks the number of
// levels as well as where each one starts.
std::vector<U32> offsetsOf(const GBitmap& b)
{
   std::vector<U32> out;
   for (U32 i = 0; i < b.getNumMipLevels(); ++i)
      out.push_back(b.getMipLevelOffset(i));
   return out;
}

// Writes from the start of level 0 without a bounds check, so the list must be no longer than
// level 0.
void fill(GBitmap& b, std::initializer_list<U8> bytes)
{
   std::copy(bytes.begin(), bytes.end(), b.getWritableBits(0));
}

// The length comes from getLevelSize, so a comparison fails on a wrong level size as well as on
// wrong bytes.
std::vector<U8> levelBytes(const GBitmap& b, U32 level)
{
   return std::vector<U8>(b.getBits(level), b.getBits(level) + b.getLevelSize(level));
}

} // namespace

// Checks the layout arithmetic: levels lie back to back, each side halves but stops at 1, and
// compressed formats count whole 4 x 4 blocks.
TEST(Bitmap, AllocationLaysOutTheChain)
{
   // In the 4 x 4 RGBA case the levels take 64, 16 and 4 bytes, hence offsets 0, 64, 80 and 84 in
   // total. A 1 x 1 bitmap with mips still gets a second level of the same size. In 8 x 4 DXT1 the
   // first level is two blocks of 8 bytes and each smaller one still costs a whole block. A width
   // of 0 counts as 1, so 0 x 3 RGB takes 1 * 3 * 3 = 9 bytes.
   struct Case
   {
      U32 width, height;
      bool mips;
      GBitmap::BitmapFormat format;
      std::vector<U32> offsets;
      U32 byteSize;
   } cases[] = {
       {4, 4, true, GBitmap::RGBA, {0, 64, 80}, 84},
       {1, 1, true, GBitmap::RGB, {0, 3}, 6},
       {2, 2, true, GBitmap::Alpha, {0, 4}, 5},
       {4, 4, false, GBitmap::RGB5551, {0}, 32},
       {256, 64, true, GBitmap::Alpha, {0, 16384, 20480, 21504, 21760, 21824, 21840, 21844, 21846},
        21847},
       {8, 4, true, GBitmap::DXT1, {0, 16, 24, 32}, 40},
       {0, 3, false, GBitmap::RGB, {0}, 9},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.format);
      GBitmap b(c.width, c.height, c.mips, c.format);
      EXPECT_EQ(offsetsOf(b), c.offsets);
      EXPECT_EQ(b.getByteSize(), c.byteSize);
      EXPECT_EQ(b.getBytesPerPixel(), GBitmap::formatBytesPerPixel(c.format));
      const U8* bits = b.getBits(0);
      // Runs from level 0 over the full byte size, so the lower levels must start out as 0xFF too.
      // Later tests rely on that value for levels they expect to be untouched.
      EXPECT_TRUE(std::all_of(bits, bits + b.getByteSize(), [](U8 v) { return v == 0xFF; }));
      // Entries past the chain keep the constructor's mark.
      EXPECT_EQ(b.getMipLevelOffset(c.offsets.size()), GBitmap::NoOffset);
   }

   // A chain stops at 14 levels: the smallest of a 16,384-wide one is 2 x 1.
   GBitmap wide(16384, 2, true, GBitmap::Alpha);
   // Halving 16,384 down to 1 would take 15 levels, one more than the limit, so the 1 x 1 level is
   // the one dropped.
   EXPECT_EQ(wide.getNumMipLevels(), GBitmap::MaxMipLevels);
   EXPECT_EQ(wide.getWidth(13), 2u);
}

// Same size and format, with just the mip flag changed: level 0 must come through the
// reallocation, while the added level holds the 0xFF fill and no filtered pixels.
TEST(Bitmap, ReallocatingWithMipsKeepsLevelZero)
{
   GBitmap b(2, 2, false, GBitmap::RGB);
   fill(b, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
   b.allocateBitmap(2, 2, true, GBitmap::RGB);
   // 12 bytes for the 2 x 2 level and 3 for the 1 x 1 level.
   EXPECT_EQ(b.getByteSize(), 15u);
   EXPECT_EQ(levelBytes(b, 0), (std::vector<U8>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
   EXPECT_EQ(levelBytes(b, 1), (std::vector<U8>{0xFF, 0xFF, 0xFF}));
}

// Level 1 is compared byte for byte with hand-computed averages, and level 0 must come out of the
// filter unchanged.
TEST(Bitmap, BoxFiltersRoundAndStayInsideOddLevels)
{
   // RGB blocks round to nearest: a sum of 3 over four samples gives 1, a sum of 1 gives 0. Single
   // rows and columns average pairs and round halves up, so 10 and 13 give 12. In the 3 x 1 case
   // the third pixel, 200, has no partner and must not leak into the result. Alpha cases expect
   // 0xFF whatever level 0 holds, and palette indices give 0, since an average of indices names no
   // meaningful colour.
   struct Case
   {
      const char* what;
      U32 width, height;
      GBitmap::BitmapFormat format;
      std::vector<U8> level0;
      std::vector<U8> level1;
   } cases[] = {
       {"block rounds up", 2, 2, GBitmap::RGB, {0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0}, {1, 0, 0}},
       {"block rounds down", 2, 2, GBitmap::RGB, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}, {0, 0, 0}},
       {"one row in pairs", 4, 1, GBitmap::Alpha, {0, 1, 10, 13}, {0xFF, 0xFF}},
       {"one row RGBA", 4, 1, GBitmap::RGBA, {0, 0, 0, 0, 1, 2, 3, 4, 10, 10, 10, 10, 13, 14, 15, 16},
        {1, 1, 2, 2, 12, 12, 13, 13}},
       {"one column", 1, 2, GBitmap::BGR, {0, 10, 20, 1, 11, 22}, {1, 11, 21}},
       {"odd 3 x 3", 3, 3, GBitmap::Alpha, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {0xFF}},
       {"odd 3 x 1 RGB", 3, 1, GBitmap::RGB, {0, 0, 0, 2, 4, 6, 200, 200, 200}, {1, 2, 3}},
       {"1 x 1 repeats itself", 1, 1, GBitmap::RGBA, {9, 8, 7, 6}, {9, 8, 7, 6}},
       {"palette indices become 0", 2, 2, GBitmap::Palettized, {5, 6, 7, 8}, {0}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      // Allocated without mips, so buildMipChain has to add the lower levels itself while keeping
      // the pixels copied in here.
      GBitmap b(c.width, c.height, false, c.format);
      std::copy(c.level0.begin(), c.level0.end(), b.getWritableBits(0));
      b.buildMipChain();
      EXPECT_EQ(levelBytes(b, 0), c.level0);
      EXPECT_EQ(levelBytes(b, 1), c.level1);
   }
}

// Fields of a packed word must be averaged one by one; averaging whole words would carry bits from
// one colour into the next.
TEST(Bitmap, Filter5551AveragesFieldsAndKeepsMajorityAlpha)
{
   GBitmap b(2, 2, false, GBitmap::RGB5551);
   // Packs red into bits 11 to 15, green into 6 to 10, blue into 1 to 5 and alpha into bit 0.
   // Channels are raw five-bit values from 0 to 31.
   auto word = [](U32 r, U32 g, U32 blue, U32 a) { return U16(r << 11 | g << 6 | blue << 1 | a); };
   const U16 block[] = {word(31, 0, 3, 1), word(1, 4, 0, 1), word(0, 4, 0, 0), word(0, 5, 0, 0)};
   // Pixel storage is a byte pointer, so words go in and out through memcpy, which needs no
   // alignment.
   memcpy(b.getWritableBits(0), block, sizeof(block));
   b.buildMipChain();
   U16 out;
   memcpy(&out, b.getBits(1), 2);
   // (31 + 1) >> 2, (4 + 4 + 5) >> 2, 3 >> 2; two of four samples are opaque.
   EXPECT_EQ(out, word(8, 3, 0, 1));

   // An opaque RGB chain converted to RGB5551 stays opaque all the way down.
   GBitmap rgb(8, 8, false, GBitmap::RGB);
   for (U32 i = 0; i < 8 * 8 * 3; ++i)
      rgb.getWritableBits(0)[i] = U8(i * 13);
   ASSERT_TRUE(rgb.convertFormat(GBitmap::RGB5551));
   rgb.buildMipChain();
   ColorI c;
   for (U32 level = 1; level < rgb.getNumMipLevels(); ++level)
   {
      // Looks at the first pixel of levels 4 x 4, 2 x 2 and 1 x 1. Bit 0 is the alpha bit, which
      // the conversion from RGB sets.
      memcpy(&out, rgb.getBits(level), 2);
      EXPECT_EQ(out & 1, 1) << level;
   }
   EXPECT_TRUE(rgb.getPixelColor(0, 0, c));
}

TEST(Bitmap, ClearBordersZeroesTheEdgesOfLowerLevels)
{
   GBitmap b(8, 8, false, GBitmap::Alpha);
   std::fill(b.getWritableBits(0), b.getWritableBits(0) + 64, 200);
   // The argument turns border clearing on. The surviving pixels are 0xFF, not 200, because lower
   // Alpha levels do not take their values from level 0.
   b.buildMipChain(true);
   // Level 1 is 4 x 4: only its inner 2 x 2 survives; 2 x 2 and smaller are zeroed whole.
   EXPECT_EQ(levelBytes(b, 1), (std::vector<U8>{0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0,
                                               0, 0, 0}));
   EXPECT_EQ(levelBytes(b, 2), (std::vector<U8>{0, 0, 0, 0}));
   // Clearing starts at level 1; the corner of level 0 keeps its 200.
   EXPECT_EQ(levelBytes(b, 0)[0], 200);
}

TEST(Bitmap, FadedChainMovesTowardsGrey)
{
   GBitmap b(4, 4, false, GBitmap::RGB);
   std::fill(b.getWritableBits(0), b.getWritableBits(0) + 48, 0);
   // Black makes the fade easy to follow: level 1 is halfway to 128, and level 2, the last of this
   // chain, is already plain grey.
   b.buildFadedMipChain();
   ASSERT_EQ(b.getNumMipLevels(), 3u);
   EXPECT_EQ(levelBytes(b, 1), std::vector<U8>(12, 64));   // 128 + (0 - 128) / 2
   EXPECT_EQ(levelBytes(b, 2), (std::vector<U8>{128, 128, 128}));

   // Other pixel sizes are left alone rather than filtered as three bytes.
   GBitmap alpha(4, 4, false, GBitmap::Alpha);
   alpha.buildFadedMipChain();
   EXPECT_EQ(alpha.getNumMipLevels(), 1u);
}

TEST(Bitmap, PixelAccessorsByFormat)
{
   // The single-channel formats store the alpha of the colour and drop red, green and blue;
   // reading repeats that byte in all four channels. Formats without alpha read back 255.
   struct Case
   {
      GBitmap::BitmapFormat format;
      std::vector<U8> stored;    ///< what setPixelColor(10, 20, 30, 40) stores
      std::vector<U8> swapped;   ///< what setPixelColorSwapped stores
      ColorI read;               ///< what getPixelColor reads back
   } cases[] = {
       {GBitmap::RGB, {10, 20, 30}, {30, 20, 10}, {10, 20, 30, 255}},
       {GBitmap::RGBA, {10, 20, 30, 40}, {30, 20, 10, 40}, {10, 20, 30, 40}},
       {GBitmap::BGR, {30, 20, 10}, {10, 20, 30}, {10, 20, 30, 255}},
       {GBitmap::BGRA, {30, 20, 10, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}},
       {GBitmap::Alpha, {40}, {40}, {40, 40, 40, 40}},
       {GBitmap::Intensity, {40}, {40}, {40, 40, 40, 40}},
       {GBitmap::Luminance, {40}, {40}, {40, 40, 40, 40}},
   };
   const ColorI color(10, 20, 30, 40);
   for (const Case& c : cases)
   {
      SCOPED_TRACE(GBitmap::getFormatName(c.format));
      GBitmap b(2, 2, false, c.format);
      ASSERT_TRUE(b.setPixelColor(1, 1, color));
      // Pixel (1, 1) of a 2 x 2 bitmap is number 3, as rows follow each other without padding.
      const U8* p = b.getBits(0) + 3 * b.getBytesPerPixel();
      EXPECT_EQ(std::vector<U8>(p, p + b.getBytesPerPixel()), c.stored);
      ColorI read;
      ASSERT_TRUE(b.getPixelColor(1, 1, read));
      EXPECT_EQ(read, c.read);
      ASSERT_TRUE(b.getPixelColorSwapped(1, 1, read));
      // A swapped read exchanges red and blue against the plain read and leaves green and alpha
      // alone.
      EXPECT_EQ(read, ColorI(c.read.blue, c.read.green, c.read.red, c.read.alpha));
      ASSERT_TRUE(b.setPixelColorSwapped(1, 1, color));
      EXPECT_EQ(std::vector<U8>(p, p + b.getBytesPerPixel()), c.swapped);
      // Coordinates equal to the width or height are the first ones outside, and must be refused
      // rather than reach the next row or past the buffer.
      EXPECT_FALSE(b.getPixelColor(2, 0, read));
      EXPECT_FALSE(b.setPixelColor(0, 2, color));
   }

   GBitmap packed(1, 1, false, GBitmap::RGB5551);
   memset(packed.getWritableBits(0), 0xFF, 2);
   ColorI read;
   ASSERT_TRUE(packed.getPixelColor(0, 0, read));
   // Five-bit channels come back unscaled, so full red is 31 and not 255, while the single alpha
   // bit widens to 255.
   EXPECT_EQ(read, ColorI(31, 31, 31, 255));
   ASSERT_TRUE(packed.setPixelColorSwapped(0, 0, ColorI(1, 2, 3, 0)));
   // Red and blue trade places, so 3 lands in the top field and 1 in the low one; alpha 0 leaves
   // bit 0 clear. The word is put together low byte first.
   EXPECT_EQ(packed.getBits(0)[0] | packed.getBits(0)[1] << 8, 3 << 11 | 2 << 6 | 1 << 1);

   // These formats have no per-pixel access, so both calls must report failure even for a pixel
   // inside the bitmap.
   for (auto format : {GBitmap::RGB565, GBitmap::DXT1, GBitmap::DXT5})
   {
      GBitmap none(4, 4, false, format);
      EXPECT_FALSE(none.getPixelColor(0, 0, read));
      EXPECT_FALSE(none.setPixelColor(0, 0, read));
   }
}

TEST(Bitmap, PalettizedPixels)
{
   GBitmap b(2, 1, false, GBitmap::Palettized);
   ColorI read;
   // Without a palette an index cannot become a colour, so the read fails.
   EXPECT_FALSE(b.getPixelColor(0, 0, read));
   GPalette* palette = new GPalette;
   palette->getColors()[7].set(1, 2, 3, 4);
   b.setPalette(palette);
   b.getWritableBits(0)[1] = 7;
   ASSERT_TRUE(b.getPixelColor(1, 0, read));
   EXPECT_EQ(read, ColorI(1, 2, 3, 4));
   // Setting succeeds and changes nothing.
   const ColorI color(9, 9, 9, 9);
   // The return value says nothing about a change here: index 7 stays in place although the call
   // reports success.
   EXPECT_TRUE(b.setPixelColor(1, 0, color));
   EXPECT_EQ(b.getBits(0)[1], 7);
   EXPECT_EQ(color, ColorI(9, 9, 9, 9));
}

// Each channel loses its low three bits and alpha becomes 1, on the lower levels as well as on
// level 0.
TEST(Bitmap, ConvertsOnlyRgbTo5551)
{
   GBitmap b(2, 2, true, GBitmap::RGB);
   fill(b, {255, 128, 8, 0, 0, 0, 7, 15, 16, 1, 2, 3});
   // Gives level 1 a value of its own; its other two bytes keep the 0xFF of allocation.
   b.getWritableBits(1)[0] = 80;
   const U32 byteSize = b.getByteSize();
   ASSERT_TRUE(b.convertFormat(GBitmap::RGB5551));
   EXPECT_EQ(b.getFormat(), GBitmap::RGB5551);
   EXPECT_EQ(b.getBytesPerPixel(), 2u);
   // The pixels shrink from three bytes to two, but the reported size stays at 15 although 10
   // bytes would hold them. The offsets do move: level 1 now starts at 4 * 2 = 8.
   EXPECT_EQ(b.getByteSize(), byteSize);
   EXPECT_EQ(offsetsOf(b), (std::vector<U32>{0, 8}));
   auto word = [&](U32 level, U32 i) {
      U16 w;
      memcpy(&w, b.getBits(level) + i * 2, 2);
      return w;
   };
   // 255 >> 3 is 31, 128 >> 3 is 16 and 8 >> 3 is 1; the last 1 is the alpha bit.
   EXPECT_EQ(word(0, 0), 31 << 11 | 16 << 6 | 1 << 1 | 1);
   EXPECT_EQ(word(0, 1), 1);
   EXPECT_EQ(word(0, 2), 0 << 11 | 1 << 6 | 2 << 1 | 1);
   // Level 1 held 80, 255, 255, which become 10, 31, 31. This shows that it was read from its old
   // offset and written to its new one.
   EXPECT_EQ(word(1, 0), 10 << 11 | 31 << 6 | 31 << 1 | 1);
   // Asking for the format the bitmap already has counts as success.
   EXPECT_TRUE(b.convertFormat(GBitmap::RGB5551));

   // A refused conversion must leave both the format and the pixels as they were.
   struct Refused
   {
      GBitmap::BitmapFormat from, to;
   } refused[] = {{GBitmap::RGBA, GBitmap::RGB5551}, {GBitmap::RGB, GBitmap::Alpha},
                  {GBitmap::RGB, GBitmap::RGB565}};
   for (const Refused& r : refused)
   {
      GBitmap other(2, 2, false, r.from);
      const std::vector<U8> before = levelBytes(other, 0);
      EXPECT_FALSE(other.convertFormat(r.to));
      EXPECT_EQ(other.getFormat(), r.from);
      EXPECT_EQ(levelBytes(other, 0), before);
   }
}

TEST(Bitmap, CopyRectAndCopies)
{
   GBitmap source(3, 2, false, GBitmap::Alpha);
   fill(source, {1, 2, 3, 4, 5, 6});
   GBitmap dest(4, 3, false, GBitmap::Alpha);
   std::fill(dest.getWritableBits(0), dest.getWritableBits(0) + 12, 0);
   // Takes columns 1 and 2 of both source rows, 2 3 and 5 6, and puts them at column 2 of rows 1
   // and 2 of the 4 x 3 target.
   dest.copyRect(source, RectI(1, 0, 2, 2), Point2I(2, 1));
   EXPECT_EQ(levelBytes(dest, 0), (std::vector<U8>{0, 0, 0, 0, 0, 0, 2, 3, 0, 0, 5, 6}));

   // Out of either bitmap, or of another format: nothing happens.
   const std::vector<U8> before = levelBytes(dest, 0);
   // In turn: columns 2 to 3 of a source 3 wide, columns 3 to 4 of a target 4 wide, a negative
   // start, and a source with a different pixel size.
   dest.copyRect(source, RectI(2, 0, 2, 1), Point2I(0, 0));
   dest.copyRect(source, RectI(0, 0, 2, 2), Point2I(3, 0));
   dest.copyRect(source, RectI(-1, 0, 2, 2), Point2I(0, 0));
   GBitmap rgb(3, 2, false, GBitmap::RGB);
   dest.copyRect(rgb, RectI(0, 0, 1, 1), Point2I(0, 0));
   EXPECT_EQ(levelBytes(dest, 0), before);

   // The caller owns the copy. The width grows from 3 to 4 by repeating the last column instead of
   // scaling the picture.
   std::unique_ptr<GBitmap> grown(source.createPowerOfTwoCopy());
   ASSERT_TRUE(grown);
   EXPECT_EQ(grown->getWidth(), 4u);
   EXPECT_EQ(grown->getHeight(), 2u);
   EXPECT_EQ(levelBytes(*grown, 0), (std::vector<U8>{1, 2, 3, 3, 4, 5, 6, 6}));
   std::unique_ptr<GBitmap> wide(dest.createPowerOfTwoCopy());
   ASSERT_TRUE(wide);
   EXPECT_EQ(wide->getHeight(), 4u);
   GBitmap square(4, 4, false, GBitmap::RGB);
   // Sides that are powers of two already give a null result, not a plain copy, so callers must be
   // ready for null.
   EXPECT_EQ(square.createPowerOfTwoCopy(), nullptr);

   // The copy constructor duplicates pixels and palette.
   GBitmap paletted(2, 1, true, GBitmap::Palettized);
   paletted.setPalette(new GPalette);
   paletted.getPalette()->getColors()[3].set(7, 7, 7);
   paletted.getPalette()->setKind(5);
   // The original's pixel and palette are changed after the copy, so any storage shared between
   // the two would show in the checks below.
   GBitmap copy(paletted);
   paletted.getWritableBits(0)[0] = 3;
   paletted.getPalette()->getColors()[3].set(1, 1, 1);
   ASSERT_NE(copy.getPalette(), nullptr);
   EXPECT_EQ(copy.getPalette()->getColor(3), ColorI(7, 7, 7));
   EXPECT_EQ(copy.getPalette()->getKind(), 5u);
   EXPECT_EQ(copy.getBits(0)[0], 0xFF);
   EXPECT_EQ(offsetsOf(copy), offsetsOf(paletted));
}

namespace {

// Global because the registered callbacks are plain functions and receive no pointer to the test.
// The lookup test clears it before use.
std::vector<std::string> gLookups;

ResourceObj* createRecorded()
{
   return GBitmap::create();
}

/// Records which path was asked for; the member's bytes are no image.
bool readRecorded(ResourceObj* resource, Stream&)
{
   char path[256];
   resource->getFullPath(path, sizeof(path));
   gLookups.push_back(path);
   return false;
}

// Adds nothing to its base; it gives the lookup test a suite name of its own.
struct BitmapLookup : StreamFolders
{
};

} // namespace

// Returning false from the reader makes each candidate count as not found, so one call walks the
// whole search order instead of stopping at the first hit.
TEST_F(BitmapLookup, FindBitmapInFoldersWalksOutward)
{
   // Every candidate exists, so each lookup reaches the reader, which refuses.
   writeFixture("twa", root + "/art.twa", R"({"members": [
      {"path": "art/ui/sub/button.dds", "text": "x"}, {"path": "art/ui/sub/button.png", "text": "x"},
      {"path": "art/ui/button.dds", "text": "x"}, {"path": "art/ui/button.png", "text": "x"},
      {"path": "art/button.dds", "text": "x"}, {"path": "art/button.png", "text": "x"},
      {"path": "button.png", "text": "x"}]})");
   // Mounted by the path without its extension, although the file on disk is art.twa.
   ASSERT_TRUE(ArchiveMgr::getShared()->mount((root + "/art").c_str(), false));
   ResourceMgr* manager = ResourceMgr::getShared();
   manager->registerType(".dds", createRecorded, readRecorded);
   manager->registerType(".png", createRecorded, readRecorded);

   gLookups.clear();
   // In each folder the .dds name is tried before the .png one, whatever extension was asked for.
   // The walk ends at the first folder, art, so the button.png at the top of the archive is not
   // asked for.
   EXPECT_EQ(findBitmapInFolders("art/ui/sub/button.png"), nullptr);
   EXPECT_EQ(gLookups, (std::vector<std::string>{"art/ui/sub/button.dds", "art/ui/sub/button.png",
                                                 "art/ui/button.dds", "art/ui/button.png",
                                                 "art/button.dds", "art/button.png"}));

   // The managers are shared by the whole process, so the mount and the recording callbacks are
   // torn down here to keep them out of later tests.
   manager->clear();
   ResourceMgr::destroyShared();
   ArchiveMgr::destroyShared();
}
