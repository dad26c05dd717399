// The engine's own image files (.dbm, .bm8) and RIFF palettes, each written
// and read on both sides: here and by imagefiles.py, built from the formats'
// tables.
#include "dgl/gPalette.h"
#include "imageTestFiles.h"

namespace {

// Two lower-case digits a byte, the high half first, to match the pixels read-dbm reports: 0x2D
// gives "2d".
std::string hexOf(const U8* bytes, size_t count)
{
   static const char digits[] = "0123456789abcdef";
   std::string out;
   for (size_t i = 0; i < count; ++i)
      out += digits[bytes[i] >> 4], out += digits[bytes[i] & 15];
   return out;
}

// Joins the level offsets with commas, the form in which the Python readers report them; a 4x2
// palette bitmap with three levels gives "0,8,10".
std::string offsetsText(const GBitmap& b, U32 count)
{
   std::string out;
   for (U32 i = 0; i < count; ++i)
      out += (i ? "," : "") + std::to_string(b.getMipLevelOffset(i));
   return out;
}

/// The palette colours the fixture writer uses.
ColorI fixtureColor(U32 c)
{
   // The casts keep the low eight bits: colour 200 is 200, 55, 88 (600 - 512) and 146.
   return ColorI(U8(c), U8(255 - c), U8(c * 3), U8(c ^ 0x5A));
}

/// A bitmap with the fixture writer's pixels and palette.
std::unique_ptr<GBitmap> patternBitmap(GBitmap::BitmapFormat format, U32 w, U32 h, bool mips)
{
   std::unique_ptr<GBitmap> b(new GBitmap(w, h, mips, format));
   std::vector<U8> bytes = patternBytes(b->getByteSize());
   // The copy runs on from level 0 through the chain, as getByteSize counts the smaller levels
   // too, so those hold pattern bytes and not reduced pixels.
   std::copy(bytes.begin(), bytes.end(), b->getWritableBits(0));
   if (format == GBitmap::Palettized)
   {
      GPalette* palette = new GPalette;
      for (U32 c = 0; c < GPalette::ColorCount; ++c)
         palette->getColors()[c] = fixtureColor(c);
      b->setPalette(palette);
   }
   return b;
}

// Adds nothing to ImageFiles but a suite name of its own.
struct OwnFormats : ImageFiles
{
};

} // namespace

TEST_F(OwnFormats, DbmMatchesTheIndependentWriterByteForByte)
{
   struct Case
   {
      GBitmap::BitmapFormat format;
      U32 width, height;
      bool mips;
   } cases[] = {
       {GBitmap::BGRA, 4, 2, true},   {GBitmap::Palettized, 3, 3, false},
       {GBitmap::RGB5551, 5, 1, true}, {GBitmap::DXT1, 8, 8, true},
       {GBitmap::Alpha, 1, 1, true},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(GBitmap::getFormatName(c.format));
      std::unique_ptr<GBitmap> ours = patternBitmap(c.format, c.width, c.height, c.mips);
      // The Python writer gets the level count that GBitmap arrived at, since mips just says
      // whether there is a chain.
      const std::string json = "{\"format\": " + std::to_string(c.format) + ", \"width\": " +
                               std::to_string(c.width) + ", \"height\": " + std::to_string(c.height) +
                               ", \"mips\": " + std::to_string(ours->getNumMipLevels()) + "}";
      python("write-dbm", path("theirs.dbm"), json);
      const std::vector<U8> mine = written([&](Stream& s) { return ours->writeDBM(s); });
      EXPECT_EQ(mine, readBytes(path("theirs.dbm")));

      // Reading the Python file rather than our own keeps a mistake shared by writer and reader
      // from cancelling out.
      std::unique_ptr<GBitmap> back = load("theirs.dbm", &GBitmap::readDBM);
      ASSERT_TRUE(back);
      EXPECT_EQ(back->getFormat(), c.format);
      EXPECT_EQ(back->getBytesPerPixel(), GBitmap::formatBytesPerPixel(c.format));
      EXPECT_EQ(back->getNumMipLevels(), ours->getNumMipLevels());
      EXPECT_EQ(std::vector<U8>(back->getBits(0), back->getBits(0) + back->getByteSize()),
                patternBytes(ours->getByteSize()));
      if (c.format == GBitmap::Palettized)
      {
         EXPECT_EQ(back->getPalette()->getColor(200), fixtureColor(200));
      }

      writeBytes(path("mine.dbm"), mine);
      auto fields = python("read-dbm", path("mine.dbm"));
      EXPECT_EQ(fields["version"], "3");
      // The report may list more offsets than the bitmap has levels, so the comparison covers as
      // many as ours has.
      EXPECT_EQ(fields["offsets"].substr(0, offsetsText(*ours, ours->getNumMipLevels()).size()),
                offsetsText(*ours, ours->getNumMipLevels()));
      EXPECT_EQ(fields["pixels"], hexOf(ours->getBits(0), ours->getByteSize()));
      EXPECT_EQ(fields["rest"], "0");
   }
}

TEST_F(OwnFormats, DbmFormatCodeSetsBytesPerPixel)
{
   python("write-dbm", path("a.dbm"), R"({"format": 9, "width": 2, "height": 2, "mips": 1})");
   std::unique_ptr<GBitmap> b = load("a.dbm", &GBitmap::readDBM);
   ASSERT_TRUE(b);
   EXPECT_EQ(b->getFormat(), GBitmap::BGRA);
   EXPECT_EQ(b->getBytesPerPixel(), 4u);
   ColorI c;
   ASSERT_TRUE(b->getPixelColor(1, 0, c));
   // Pixel (1, 0) starts at byte 4. The bytes 1F 26 2D 34 lie there as blue, green, red and alpha,
   // so red comes out as 0x2D.
   EXPECT_EQ(c, ColorI(0x2D, 0x26, 0x1F, 0x34)); // pattern bytes 4-7, blue first
}

TEST_F(OwnFormats, Bm8BothWays)
{
   std::unique_ptr<GBitmap> ours = patternBitmap(GBitmap::Palettized, 4, 2, true);
   python("write-bm8", path("theirs.bm8"), R"({"width": 4, "height": 2, "mips": 3})");
   const std::vector<U8> mine = written([&](Stream& s) { return ours->writeBM8(s); });
   EXPECT_EQ(mine, readBytes(path("theirs.bm8")));

   std::unique_ptr<GBitmap> back = load("theirs.bm8", &GBitmap::readBM8);
   ASSERT_TRUE(back);
   EXPECT_EQ(back->getFormat(), GBitmap::Palettized);
   // The levels are 4x2, 2x1 and 1x1 at a byte a pixel, so they start at 0, 8 and 8 + 2.
   EXPECT_EQ(offsetsText(*back, 3), "0,8,10");
   ColorI c;
   ASSERT_TRUE(back->getPixelColor(3, 1, c));
   // Pixel (3, 1) is byte 1 * 4 + 3 = 7, which holds a palette index; the colour comes from the
   // palette read with it.
   EXPECT_EQ(c, fixtureColor(patternBytes(8)[7]));

   writeBytes(path("mine.bm8"), mine);
   auto fields = python("read-bm8", path("mine.bm8"));
   EXPECT_EQ(fields["offsets"], "0,8,10");
   EXPECT_EQ(fields["bytesPerPixel"], "1");
   EXPECT_EQ(fields["palette.version"], "1");
   EXPECT_EQ(fields["rest"], "0");

   // BM8 refuses a bitmap that is not palettized, and neither form writes a palettized one that
   // lacks its palette. The checks come before the first byte, so the stream is still at 0 after
   // three refusals.
   GBitmap noPalette(2, 2, false, GBitmap::Palettized);
   GBitmap rgb(2, 2, false, GBitmap::RGB);
   std::vector<U8> buffer(4096);
   MemStream stream(U32(buffer.size()), buffer.data(), false, true);
   EXPECT_FALSE(noPalette.writeBM8(stream));
   EXPECT_FALSE(rgb.writeBM8(stream));
   EXPECT_FALSE(noPalette.writeDBM(stream));
   EXPECT_EQ(stream.getPosition(), 0u);
}

TEST_F(OwnFormats, RiffPalettes)
{
   GPalette palette;
   for (U32 c = 0; c < GPalette::ColorCount; ++c)
      palette.getColors()[c] = fixtureColor(c);
   ASSERT_TRUE(palette.writeRiffPaletteFile(path("mine.pal").c_str()));
   auto fields = python("read-pal", path("mine.pal"));
   EXPECT_EQ(fields["length"], "1048");
   // Joined into one text so that a single comparison covers the header. The file is 1,048 bytes:
   // 12 for RIFF, size and form, 8 for the chunk header and 1,028 of data, which is 4 for version
   // and count plus 256 * 4. The RIFF size leaves out the first 8 bytes, hence 1,040.
   EXPECT_EQ(fields["riff"] + fields["size"] + fields["form"] + fields["chunk"] +
                 fields["chunkSize"] + "/" + fields["version"] + "/" + fields["count"],
             "RIFF1040PAL data1028/768/256");

   GPalette back;
   // A kind set beforehand shows that reading a RIFF file resets it to 0. The fourth byte does not
   // survive either: the fixture's alpha comes back as 0.
   back.setKind(9);
   ASSERT_TRUE(back.readRiffPaletteFile(path("mine.pal").c_str()));
   EXPECT_EQ(back.getKind(), 0u);
   for (U32 c = 0; c < GPalette::ColorCount; ++c)
   {
      const ColorI want = fixtureColor(c);
      ASSERT_EQ(back.getColor(c), ColorI(want.red, want.green, want.blue, 0)) << c;
   }

   // A bare "PAL " file reads too; another RIFF form or a short file changes nothing.
   python("write-pal", path("bare.pal"), R"({"form": "bare"})");
   GPalette bare;
   ASSERT_TRUE(bare.readRiffPaletteFile(path("bare.pal").c_str()));
   EXPECT_EQ(bare.getColor(17), ColorI(17, 238, 51, 0));
   // 1,047 bytes is one short of the full file.
   for (const char* json : {R"({"form": "wave"})", R"({"truncate": 1047})"})
   {
      SCOPED_TRACE(json);
      python("write-pal", path("bad.pal"), json);
      // Starting from a filled palette with a kind of 4 lets a change made before the refusal
      // show.
      GPalette kept = back;
      kept.setKind(4);
      EXPECT_FALSE(kept.readRiffPaletteFile(path("bad.pal").c_str()));
      EXPECT_EQ(kept.getKind(), 4u);
      EXPECT_EQ(kept.getColor(17), back.getColor(17));
   }
   EXPECT_FALSE(bare.readRiffPaletteFile(path("missing.pal").c_str()));

   // The stream form keeps kind and all four bytes.
   palette.setKind(77);
   const std::vector<U8> form = written([&](Stream& s) { return palette.write(s); });
   ASSERT_EQ(form.size(), GPalette::StreamSize);
   std::vector<U8> bytes = form;
   MemStream in(U32(bytes.size()), bytes.data(), true, false);
   GPalette read;
   ASSERT_TRUE(read.read(in));
   EXPECT_EQ(read.getKind(), 77u);
   // Colour 255 has an alpha of 165, so a fourth byte lost on the way would show.
   EXPECT_EQ(read.getColor(255), fixtureColor(255));
}

TEST_F(OwnFormats, DdsWriterReadsBackAsTheSamePixels)
{
   struct Case
   {
      // An RGB bitmap comes back as BGR: the same colours in another byte order. loaded names the
      // format to expect, and where it differs from format the raw bytes are not compared.
      GBitmap::BitmapFormat format, loaded;
      U32 width, height;
      bool mips;
   } cases[] = {
       {GBitmap::RGBA, GBitmap::RGBA, 4, 2, true},
       {GBitmap::BGRA, GBitmap::BGRA, 5, 3, false},
       {GBitmap::Alpha, GBitmap::Alpha, 8, 8, true},
       {GBitmap::RGB, GBitmap::BGR, 3, 3, true},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(GBitmap::getFormatName(c.format));
      std::unique_ptr<GBitmap> ours = patternBitmap(c.format, c.width, c.height, c.mips);
      writeBytes(path("mine.dds"), written([&](Stream& s) { return ours->writeDDS(s); }));
      std::unique_ptr<GBitmap> back = load("mine.dds", &GBitmap::readDDS);
      ASSERT_TRUE(back);
      EXPECT_EQ(back->getFormat(), c.loaded);
      EXPECT_EQ(back->getWidth(), c.width);
      EXPECT_EQ(back->getHeight(), c.height);
      EXPECT_EQ(back->getNumMipLevels(), ours->getNumMipLevels());
      ASSERT_EQ(back->getByteSize(), ours->getByteSize());
      // Colours are compared through getPixelColor, which hides the byte order but is used here on
      // level 0; the byte comparison below covers the whole chain.
      for (U32 y = 0; y < c.height; ++y)
         for (U32 x = 0; x < c.width; ++x)
         {
            ColorI want, got;
            ASSERT_TRUE(ours->getPixelColor(x, y, want));
            ASSERT_TRUE(back->getPixelColor(x, y, got));
            ASSERT_EQ(got, want) << x << " " << y;
         }
      if (c.format == c.loaded)
      {
         EXPECT_EQ(std::vector<U8>(back->getBits(0), back->getBits(0) + back->getByteSize()),
                   std::vector<U8>(ours->getBits(0), ours->getBits(0) + ours->getByteSize()));
      }
   }

   // Compressed and palette forms are not written; nothing reaches the stream.
   std::vector<U8> buffer(4096);
   MemStream stream(U32(buffer.size()), buffer.data(), false, true);
   for (GBitmap::BitmapFormat format : {GBitmap::DXT1, GBitmap::Palettized, GBitmap::RGB5551})
      EXPECT_FALSE(patternBitmap(format, 4, 4, false)->writeDDS(stream));
   EXPECT_EQ(stream.getPosition(), 0u);
}
