// The standard image files: decoded pixels against ImageMagick's decoding of
// the same file, the format each kind of file loads as, DDS layouts, and what
// the writers produce.
#include "dgl/gPalette.h"
#include "imageTestFiles.h"

#include <cstdlib>

namespace {

// The tests go two ways: external tools write files that the readers load, and the writers' output
// is handed to those tools or read back.
struct Codecs : ImageFiles
{
   /// Every pixel of level 0 as RGBA, read through getPixelColor.
   static std::vector<U8> rgbaOf(const GBitmap& b)
   {
      std::vector<U8> out;
      for (U32 y = 0; y < b.getHeight(); ++y)
         for (U32 x = 0; x < b.getWidth(); ++x)
         {
            ColorI c;
            // A failed read marks the test as failed but does not stop the loop, so the result
            // still has four bytes for each pixel.
            EXPECT_TRUE(b.getPixelColor(x, y, c));
            out.insert(out.end(), {c.red, c.green, c.blue, c.alpha});
         }
      return out;
   }

   /// Whether pngcheck accepts the bytes.
   bool pngcheckAccepts(const std::vector<U8>& png)
   {
      // Each call overwrites the same check.png, and the verdict is the exit status of the tool.
      writeBytes(path("check.png"), png);
      return runCommand("pngcheck -q '" + path("check.png") + "' > /dev/null").status == 0;
   }
};

/// The layout ImageMagick writes for the channels a format holds.
const char* layoutOf(GBitmap::BitmapFormat format)
{
   // Whatever is not RGBA or RGB is compared as one grey byte per pixel, which is how the Alpha
   // cases are checked.
   return format == GBitmap::RGBA ? "rgba" : format == GBitmap::RGB ? "rgb" : "gray";
}

} // namespace

// One source picture is converted to each kind of file, then both decoders read the same file.
// Errors made by the conversion itself therefore cancel out.
TEST_F(Codecs, DecodedPixelsMatchImageMagick)
{
   // A small picture with every kind of value: gradients, a noise patch and
   // a transparent corner.
   magick("-size 13x9 gradient:red-blue -fill '#3c7a19' -draw 'rectangle 2,2 6,5' "
          "-seed 7 \\( -size 4x4 plasma:fractal \\) -geometry +8+4 -composite "
          "-alpha set -fill none -draw 'color 0,0 point' source.png");
   // The expected format follows the contents of the file: plain grey loads as Alpha, grey with
   // alpha as RGBA, and PNG palettes are expanded to RGB, or to RGBA when they hold transparency.
   // JPEG gets a tolerance of 1 because decoders may round differently.
   struct Case
   {
      const char* file;
      const char* make;   ///< convert arguments that write the file from source.png
      BitmapReader reader;
      GBitmap::BitmapFormat format;
      int tolerance;
   } cases[] = {
       {"rgba.png", "source.png PNG32:rgba.png", &GBitmap::readPNG, GBitmap::RGBA, 0},
       {"rgb.png", "source.png -background white -flatten PNG24:rgb.png", &GBitmap::readPNG,
        GBitmap::RGB, 0},
       {"grey.png", "source.png -flatten -colorspace gray -define png:color-type=0 "
        "-define png:bit-depth=8 grey.png",
        &GBitmap::readPNG, GBitmap::Alpha, 0},
       {"grey4.png", "source.png -flatten -colorspace gray -define png:color-type=0 "
        "-define png:bit-depth=4 grey4.png",
        &GBitmap::readPNG, GBitmap::Alpha, 0},
       {"greyalpha.png", "source.png -colorspace gray -type grayscalealpha -depth 8 PNG:greyalpha.png",
        &GBitmap::readPNG, GBitmap::RGBA, 0},
       // Stripping to 8 bits keeps the high byte; ImageMagick rounds.
       {"deep.png", "source.png -flatten -depth 16 PNG48:deep.png", &GBitmap::readPNG,
        GBitmap::RGB, 1},
       {"palette.png", "source.png -flatten -colors 20 PNG8:palette.png", &GBitmap::readPNG,
        GBitmap::RGB, 0},
       {"palettetrns.png", "source.png -colors 20 PNG8:palettetrns.png", &GBitmap::readPNG,
        GBitmap::RGBA, 0},
       {"interlaced.png", "source.png -interlace PNG PNG32:interlaced.png", &GBitmap::readPNG,
        GBitmap::RGBA, 0},
       {"colour.jpg", "source.png -flatten -quality 85 colour.jpg", &GBitmap::readJPEG,
        GBitmap::RGB, 1},
       {"grey.jpg", "source.png -flatten -colorspace gray -type grayscale grey.jpg",
        &GBitmap::readJPEG, GBitmap::Alpha, 1},
       {"progressive.jpg", "source.png -flatten -interlace JPEG progressive.jpg",
        &GBitmap::readJPEG, GBitmap::RGB, 1},
       {"true.bmp", "source.png -flatten -type truecolor BMP3:true.bmp", &GBitmap::readBMP,
        GBitmap::RGB, 0},
       {"full.gif", "source.png -alpha off -colors 32 full.gif", &GBitmap::readGIF, GBitmap::RGB, 0},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.file);
      // Has to run before the load, since it writes the file that the reader and ImageMagick both
      // decode.
      magick(c.make);
      std::unique_ptr<GBitmap> b = load(c.file, c.reader);
      ASSERT_TRUE(b);
      EXPECT_EQ(b->getFormat(), c.format);
      // The odd width matters for BMP: 13 * 3 = 39 bytes per row are padded to 40, and a reader
      // that forgot the padding would shift each following row.
      ASSERT_EQ(b->getWidth(), 13u);
      ASSERT_EQ(b->getHeight(), 9u);
      // The layout comes from the expected format, so both buffers hold the same channels in the
      // same order.
      const std::vector<U8> want = magickPixels(c.file, layoutOf(c.format));
      const std::vector<U8> got = level0(*b);
      // Fatal on purpose, because the loop below indexes both buffers with one counter.
      ASSERT_EQ(got.size(), want.size());
      int worst = 0;
      // Keeps the largest difference of any byte, so one bad pixel cannot hide in an average.
      for (size_t i = 0; i < got.size(); ++i)
         worst = std::max(worst, std::abs(int(got[i]) - int(want[i])));
      EXPECT_LE(worst, c.tolerance);
   }

   // Grey with a transparent value needs an alpha channel: RGBA, like grey
   // with alpha.
   python("write-png", path("greytrns.png"),
          R"({"width": 4, "height": 2, "colorType": 0, "trns": [10]})");
   std::unique_ptr<GBitmap> grey = load("greytrns.png", &GBitmap::readPNG);
   ASSERT_TRUE(grey);
   // One transparent grey value cannot be kept in a single channel, so the reader must widen the
   // pixels to four bytes.
   EXPECT_EQ(grey->getFormat(), GBitmap::RGBA);
   EXPECT_EQ(level0(*grey), magickPixels("greytrns.png", "rgba"));
}

// Unlike a PNG palette, the one in an 8-bit BMP is kept: the bitmap holds indices and carries its
// own GPalette.
TEST_F(Codecs, EightBitBmpGivesAPalette)
{
   magick("-size 16x3 -seed 3 plasma:fractal -colors 64 -type palette -compress none "
          "BMP3:indexed.bmp");
   std::unique_ptr<GBitmap> b = load("indexed.bmp", &GBitmap::readBMP);
   ASSERT_TRUE(b);
   EXPECT_EQ(b->getFormat(), GBitmap::Palettized);
   ASSERT_NE(b->getPalette(), nullptr);
   std::vector<U8> want = magickPixels("indexed.bmp", "rgb");
   // Reads go through the palette, so the test compares the resulting colours and does not depend
   // on which index stands for which colour.
   std::vector<U8> got = rgbaOf(*b);
   for (size_t p = 0; p < 16 * 3; ++p)
   {
      // A palette colour loaded from a BMP must read as opaque.
      ASSERT_EQ(got[p * 4 + 3], 255);
      ASSERT_EQ(std::vector<U8>(got.begin() + p * 4, got.begin() + p * 4 + 3),
                std::vector<U8>(want.begin() + p * 3, want.begin() + p * 3 + 3))
          << p;
   }
}

TEST_F(Codecs, GifScreenAndBackground)
{
   // A 4 x 3 image at (2, 3) of a 10 x 8 screen, after two extensions.
   python("write-gif", path("part.gif"),
          R"({"screen": [10, 8], "image": [2, 3, 4, 3], "colors": 4, "extensions": true})");
   std::unique_ptr<GBitmap> part = load("part.gif", &GBitmap::readGIF);
   ASSERT_TRUE(part);
   EXPECT_EQ(part->getFormat(), GBitmap::RGB);
   ColorI c;
   // (0, 0) and (9, 7) lie on the screen but outside the image, which covers columns 2 to 5 and
   // rows 3 to 5. Such pixels must be opaque white.
   ASSERT_TRUE(part->getPixelColor(0, 0, c));
   EXPECT_EQ(c, ColorI(255, 255, 255, 255));
   ASSERT_TRUE(part->getPixelColor(9, 7, c));
   EXPECT_EQ(c, ColorI(255, 255, 255, 255));
   // Screen pixel (3, 3) is image pixel (1, 0), so the image's offset has to be added when the
   // pixel is placed.
   ASSERT_TRUE(part->getPixelColor(3, 3, c)); // index 1
   EXPECT_EQ(c, ColorI(1, 254, 3, 255));

   // Background index 2: RGBA, and pixels of index 2 are transparent black.
   python("write-gif", path("bg.gif"),
          R"({"screen": [6, 2], "image": [1, 0, 4, 2], "colors": 4, "background": 2})");
   std::unique_ptr<GBitmap> bg = load("bg.gif", &GBitmap::readGIF);
   ASSERT_TRUE(bg);
   EXPECT_EQ(bg->getFormat(), GBitmap::RGBA);
   // The image covers columns 1 to 4, so the first and last pixels are white screen. Between them
   // are indices 0, 1, 2 and 3, and index 2, the background, comes out as four zero bytes.
   const std::vector<U8> row0 = {255, 255, 255, 255, 0, 255, 0, 255, 1,   254, 3,   255,
                                 0,   0,   0,   0,   3, 252, 9, 255, 255, 255, 255, 255};
   EXPECT_EQ(std::vector<U8>(bg->getBits(0), bg->getBits(0) + 24), row0);

   // Interlaced rows come back in order; a local map wins over the global one.
   python("write-gif", path("laced.gif"),
          R"({"screen": [5, 11], "colors": 2, "localColors": 16, "interlace": true})");
   // Eleven rows are enough to use all four GIF interlace passes, which start at rows 0, 4, 2 and
   // 1.
   std::unique_ptr<GBitmap> laced = load("laced.gif", &GBitmap::readGIF);
   ASSERT_TRUE(laced);
   EXPECT_EQ(level0(*laced), magickPixels("laced.gif", "rgb"));
}

// The pixel data must arrive byte for byte as stored: the reader picks a format that describes the
// bytes and does not reorder them.
TEST_F(Codecs, DdsFormatsAndLayouts)
{
   // The red mask decides the order: 16711680 is 0xFF0000, the third byte in memory, so the pixels
   // run blue first, while 255 means red first. A mip count of 0 still loads one level, 8 x 8 DXT5
   // as four blocks of 16 bytes. The last case names three levels but expects 32 bytes, which is
   // level 0 alone.
   struct Case
   {
      const char* json;
      GBitmap::BitmapFormat format;
      U32 byteSize;
   } cases[] = {
       {R"({"width": 4, "height": 2, "pfFlags": 65, "bits": 32,
            "masks": [16711680, 65280, 255, 4278190080]})", GBitmap::BGRA, 32},
       {R"({"width": 4, "height": 2, "pfFlags": 65, "bits": 32,
            "masks": [255, 65280, 16711680, 4278190080]})", GBitmap::RGBA, 32},
       {R"({"width": 4, "height": 2, "pfFlags": 64, "bits": 24,
            "masks": [16711680, 65280, 255, 0]})", GBitmap::BGR, 24},
       {R"({"width": 4, "height": 2, "pfFlags": 2, "bits": 8, "masks": [0, 0, 0, 255]})",
        GBitmap::Alpha, 8},
       {R"({"width": 4, "height": 2, "pfFlags": 131072, "bits": 8, "masks": [255, 0, 0, 0]})",
        GBitmap::Alpha, 8},
       {R"({"width": 256, "height": 256, "fourcc": "DXT1", "mips": 9})", GBitmap::DXT1,
        32768 + 8192 + 2048 + 512 + 128 + 32 + 8 + 8 + 8},
       {R"({"width": 8, "height": 8, "fourcc": "DXT5", "mips": 0})", GBitmap::DXT5, 64},
       {R"({"width": 8, "height": 4, "fourcc": "DXT5", "mips": 3, "flags": 4103})", GBitmap::DXT5,
        32},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.json);
      python("write-dds", path("a.dds"), c.json);
      std::unique_ptr<GBitmap> b = load("a.dds", &GBitmap::readDDS);
      ASSERT_TRUE(b);
      EXPECT_EQ(b->getFormat(), c.format);
      EXPECT_EQ(b->getByteSize(), c.byteSize);
      EXPECT_TRUE(b->isFromDDS());
      EXPECT_FALSE(b->isCubeMap());
      EXPECT_EQ(std::vector<U8>(b->getBits(0), b->getBits(0) + b->getByteSize()),
                patternBytes(c.byteSize));
   }

   python("write-dds", path("cube.dds"), R"({"width": 8, "height": 8, "fourcc": "DXT1",
                                             "mips": 4, "cube": true})");
   std::unique_ptr<GBitmap> cube = load("cube.dds", &GBitmap::readDDS);
   ASSERT_TRUE(cube);
   EXPECT_TRUE(cube->isCubeMap());
   // An 8 x 8 DXT1 level is four blocks of 8 bytes; the 4 x 4, 2 x 2 and 1 x 1 levels take one
   // block each, which makes 56 bytes per face.
   const U32 chain = 32 + 8 + 8 + 8;
   EXPECT_EQ(cube->getByteSize(), 6 * chain);
   // Each face is stored with its complete mip chain before the next begins, so face 2 starts at
   // 112.
   for (U32 f = 0; f < 6; ++f)
      EXPECT_EQ(cube->getFaceOffset(f), f * chain);

   // Copies keep the flag; freeing the pixels clears it.
   GBitmap copy(*cube);
   EXPECT_TRUE(copy.isFromDDS());
   copy.freePixels();
   EXPECT_FALSE(copy.isFromDDS());
}

TEST_F(Codecs, BmpLayoutBothWays)
{
   // A 3 x 1 RGB row: 9 bytes of pixels and 3 of padding.
   GBitmap row(3, 1, false, GBitmap::RGB);
   const std::vector<U8> pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9};
   std::copy(pixels.begin(), pixels.end(), row.getWritableBits(0));
   const std::vector<U8> file = written([&](Stream& s) { return row.writeBMP(s); });
   ASSERT_EQ(file.size(), 54u + 12u);
   // BMP header fields are little-endian, and joining them from single bytes works at unaligned
   // positions such as 2 and 10.
   auto u32At = [&](size_t at) { return U32(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24); };
   EXPECT_EQ(file[0], 'B');
   EXPECT_EQ(file[1], 'M');
   // In order: the whole file size of 54 + 12, the start of the pixels, the size of the info
   // header, the bits per pixel and the padded size of the pixel data.
   EXPECT_EQ(u32At(2), 66u);
   EXPECT_EQ(u32At(10), 54u);
   EXPECT_EQ(u32At(14), 40u);
   EXPECT_EQ(file[28], 24);
   EXPECT_EQ(u32At(34), 12u);
   EXPECT_EQ(std::vector<U8>(file.begin() + 54, file.end()),
             (std::vector<U8>{3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0}));
   writeBytes(path("row.bmp"), file);
   // Decoding with ImageMagick as well keeps the writer and reader from agreeing on a shared
   // mistake.
   EXPECT_EQ(magickPixels("row.bmp", "rgb"), pixels);
   std::unique_ptr<GBitmap> back = load("row.bmp", &GBitmap::readBMP);
   ASSERT_TRUE(back);
   EXPECT_EQ(level0(*back), pixels);

   // 8-bit: 1,024 more header bytes, colours as (blue, green, red, 0), rows bottom up.
   GBitmap indexed(2, 2, false, GBitmap::Palettized);
   GPalette* palette = new GPalette;
   // Alpha 99 is there to show that it is not written: the fourth byte of each stored colour must
   // be 0.
   palette->getColors()[1].set(10, 20, 30, 99);
   palette->getColors()[2].set(40, 50, 60, 99);
   indexed.setPalette(palette);
   const std::vector<U8> indices = {1, 2, 2, 1};
   std::copy(indices.begin(), indices.end(), indexed.getWritableBits(0));
   const std::vector<U8> file8 = written([&](Stream& s) { return indexed.writeBMP(s); });
   ASSERT_EQ(file8.size(), 54u + 1024u + 8u);
   // The colour table starts at 54 with four bytes per entry, so entry 1 is at 58.
   EXPECT_EQ(std::vector<U8>(file8.begin() + 58, file8.begin() + 62), (std::vector<U8>{30, 20, 10, 0}));
   // Pixels start at 54 + 1024 = 1078. The bottom row, 2 1, comes first, and each row of two
   // indices is padded to four bytes.
   EXPECT_EQ(std::vector<U8>(file8.begin() + 1078, file8.end()),
             (std::vector<U8>{2, 1, 0, 0, 1, 2, 0, 0}));
   writeBytes(path("indexed.bmp"), file8);
   EXPECT_EQ(magickPixels("indexed.bmp", "rgb"),
             (std::vector<U8>{10, 20, 30, 40, 50, 60, 40, 50, 60, 10, 20, 30}));
   std::unique_ptr<GBitmap> back8 = load("indexed.bmp", &GBitmap::readBMP);
   ASSERT_TRUE(back8);
   ColorI c;
   ASSERT_TRUE(back8->getPixelColor(1, 0, c));
   // The alpha of 99 did not survive the file, so the colour reads back as opaque.
   EXPECT_EQ(c, ColorI(40, 50, 60, 255));

   GBitmap rgba(2, 2, false, GBitmap::RGBA);
   GBitmap bare(2, 2, false, GBitmap::Palettized);
   std::vector<U8> buffer(4096);
   MemStream stream(U32(buffer.size()), buffer.data(), false, true);
   // RGBA has no BMP form here, and indices without a palette have no colours to write. Both must
   // be refused before the first byte, which the position check proves.
   EXPECT_FALSE(rgba.writeBMP(stream));
   EXPECT_FALSE(bare.writeBMP(stream));
   EXPECT_EQ(stream.getPosition(), 0u);
}

TEST_F(Codecs, PngWritersPassPngcheckAndDecodeBack)
{
   for (auto format : {GBitmap::RGB, GBitmap::RGBA, GBitmap::Alpha})
   {
      SCOPED_TRACE(GBitmap::getFormatName(format));
      // The odd width and height make a mix-up of rows and columns visible.
      GBitmap b(37, 23, false, format);
      U8* bits = b.getWritableBits(0);
      // Steps of five equal bytes compress well, and the jump at each 97th byte breaks the
      // pattern.
      for (U32 i = 0; i < b.getByteSize(); ++i)
         bits[i] = U8((i / 5) * 3 + (i % 97 == 0 ? 100 : 0));
      const std::vector<U8> normal = written([&](Stream& s) { return b.writePNG(s); });
      const std::vector<U8> hard = written([&](Stream& s) { return b.writePNG(s, true); });
      const std::vector<U8> stored = written([&](Stream& s) { return b.writePNGUncompressed(s); });
      EXPECT_TRUE(pngcheckAccepts(normal));
      EXPECT_TRUE(pngcheckAccepts(hard));
      EXPECT_TRUE(pngcheckAccepts(stored));
      EXPECT_LE(hard.size(), normal.size());
      // PNG adds its signature, chunk headers and filter bytes, so a file stored without
      // compression has to be larger than the raw pixels.
      EXPECT_GT(stored.size(), b.getByteSize());
      for (const auto* png : {&normal, &hard, &stored})
      {
         // MemStream is given a writable pointer, so the const result is copied first.
         std::vector<U8> bytes = *png;
         MemStream in(U32(bytes.size()), bytes.data(), true, false);
         GBitmap back;
         ASSERT_TRUE(back.readPNG(in));
         EXPECT_EQ(back.getFormat(), format);
         EXPECT_EQ(level0(back), level0(b));
      }
   }
}

TEST_F(Codecs, JpegWriterUsesTheQuality)
{
   GBitmap b(40, 30, false, GBitmap::RGB);
   U8* bits = b.getWritableBits(0);
   for (U32 i = 0; i < b.getByteSize(); ++i)
      bits[i] = U8(i % 120 + (i / 360) * 4);
   // The quality is a static setting shared by all bitmaps. The test needs it at 90 on entry and
   // sets it back to 90 after the coarse write, or later writes would use 20.
   ASSERT_EQ(GBitmap::getJpegQuality(), 90);
   const std::vector<U8> fine = written([&](Stream& s) { return b.writeJPEG(s); });
   GBitmap::setJpegQuality(20);
   const std::vector<U8> coarse = written([&](Stream& s) { return b.writeJPEG(s); });
   GBitmap::setJpegQuality(90);
   EXPECT_LT(coarse.size(), fine.size());
   writeBytes(path("fine.jpg"), fine);
   // ImageMagick works out the quality from the file itself, so this shows that the setting
   // reached the encoder.
   CommandRun quality = runCommand("/usr/bin/identify -format %Q '" + path("fine.jpg") + "'");
   EXPECT_EQ(quality.output, "90");
   std::unique_ptr<GBitmap> back = load("fine.jpg", &GBitmap::readJPEG);
   ASSERT_TRUE(back);
   EXPECT_EQ(back->getFormat(), GBitmap::RGB);

   // One channel goes out as a grey JPEG and must load as Alpha again, not as RGB.
   GBitmap grey(8, 8, false, GBitmap::Alpha);
   writeBytes(path("grey.jpg"), written([&](Stream& s) { return grey.writeJPEG(s); }));
   std::unique_ptr<GBitmap> greyBack = load("grey.jpg", &GBitmap::readJPEG);
   ASSERT_TRUE(greyBack);
   EXPECT_EQ(greyBack->getFormat(), GBitmap::Alpha);
}

TEST_F(Codecs, WritersRefuseWhatTheyCannotStore)
{
   // A megabyte is far more than these bitmaps need, so a refusal cannot come from a full stream.
   std::vector<U8> buffer(1 << 20);
   GBitmap rgba(4, 4, false, GBitmap::RGBA);
   GBitmap tall(1, 4096, false, GBitmap::RGB);
   GBitmap bgr(4, 4, false, GBitmap::BGR);
   struct Case
   {
      const char* what;
      // A plain function pointer is enough, because the lambdas in the table capture nothing.
      bool (*write)(const GBitmap&, Stream&);
      const GBitmap* bitmap;
   } cases[] = {
       {"jpeg rgba", [](const GBitmap& b, Stream& s) { return b.writeJPEG(s); }, &rgba},
       {"jpeg tall", [](const GBitmap& b, Stream& s) { return b.writeJPEG(s); }, &tall},
       {"png tall", [](const GBitmap& b, Stream& s) { return b.writePNG(s); }, &tall},
       {"png bgr", [](const GBitmap& b, Stream& s) { return b.writePNG(s, true); }, &bgr},
       {"png stored tall", [](const GBitmap& b, Stream& s) { return b.writePNGUncompressed(s); },
        &tall},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      // A new stream for each case starts at position 0, so the check below shows that nothing was
      // written before the refusal.
      MemStream stream(U32(buffer.size()), buffer.data(), false, true);
      EXPECT_FALSE(c.write(*c.bitmap, stream));
      EXPECT_EQ(stream.getPosition(), 0u);
   }

   // A stream that fills up is a failed write, not a success.
   GBitmap noise(64, 64, false, GBitmap::RGB);
   // The product wraps at 32 bits before the shift, and the result is cut to a byte. Such
   // scattered values hardly compress, so the output cannot fit into 100 bytes.
   for (U32 i = 0; i < noise.getByteSize(); ++i)
      noise.getWritableBits(0)[i] = U8(i * 2654435761u >> 13);
   MemStream small(100, buffer.data(), false, true);
   EXPECT_FALSE(noise.writePNG(small));
   // Each writer gets its own stream, since a write that ran out of room may leave the last one
   // full. They can share the buffer because its contents are not read.
   MemStream small2(100, buffer.data(), false, true);
   EXPECT_FALSE(noise.writeJPEG(small2));
   MemStream small3(100, buffer.data(), false, true);
   EXPECT_FALSE(noise.writeBMP(small3));
}
