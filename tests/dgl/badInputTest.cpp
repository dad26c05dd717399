// Damaged and unsupported files: every one is refused with exactly one
// console error, and every reader leaves a refused bitmap without pixels.
#include "imageTestFiles.h"

namespace {

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
struct BadInput : ImageFiles
{
};

// One row of the table: how to make a file, which reader gets it and how that reader must
// complain.
struct Damaged
{
   // Shown when a case fails, and also compared by text further down to pick the BMP files that
   // are patched. Renaming one of those rows without its comparison leaves the file undamaged.
   const char* what;
   const char* writer;  ///< imagefiles.py command, or "magick" for convert arguments
   // JSON for the script, or, in a "magick" row, the command arguments, which must end with the
   // output file because its name is cut out of them.
   const char* json;
   BitmapReader reader;
   // Only a beginning, so text that a reader adds after it, such as a message from an image
   // library, does not matter.
   const char* error;   ///< the start of the one console error
};

} // namespace

// Makes each file, patches it where needed, loads it with its reader and compares the single
// error. A row should be wrong in one respect only, or another check could answer first. The row
// with 15 .dbm levels therefore has sizes that agree: 12 bytes for the 2x2 level and 3 for each of
// 13 more make the stated 51.
TEST_F(BadInput, EachDamagedFileGivesOneError)
{
   // Where the figures come from: a 4x4 RGBA level takes 64 bytes, so an offset of 60 or a
   // byteSize of 60 disagrees. A 4x4 .bm8 level takes 16, so its second level cannot start at 8.
   // An 8x8 DXT5 image is 4 blocks of 16 bytes after a 128-byte header, 192 in all, and is cut at
   // 180. DDS files cut at 128 are bare headers, so their size must be refused before any pixels
   // are missed. 16384x8192 and 15651x11008 pass the limit on one side and fail on the total.
   const Damaged cases[] = {
       // .dbm
       {"dbm 15 levels", "write-dbm", R"({"format": 2, "width": 2, "height": 2, "mips": 15,
          "offsets": [0, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39, 42, 45, 48], "byteSize": 51})",
        &GBitmap::readDBM, "GBitmap::readDBM: the sizes"},
       {"dbm offsets disagree", "write-dbm", R"({"format": 3, "width": 4, "height": 4, "mips": 3,
          "offsets": [0, 60, 80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]})", &GBitmap::readDBM,
        "GBitmap::readDBM: the sizes"},
       {"dbm byteSize disagrees", "write-dbm",
        R"({"format": 3, "width": 4, "height": 4, "mips": 1, "byteSize": 60})", &GBitmap::readDBM,
        "GBitmap::readDBM: the sizes"},
       {"dbm format 12", "write-dbm", R"({"format": 12, "width": 1, "height": 1, "mips": 1})",
        &GBitmap::readDBM, "GBitmap::readDBM: unknown"},
       {"dbm palette missing", "write-dbm",
        R"({"format": 0, "width": 2, "height": 2, "mips": 1, "noPalette": true})",
        &GBitmap::readDBM, "GBitmap::readDBM: the palette"},
       {"dbm short pixels", "write-dbm",
        R"({"format": 3, "width": 4, "height": 4, "mips": 1, "truncate": 40})", &GBitmap::readDBM,
        "GBitmap::readDBM: the file is too short"},
       {"dbm huge byteSize", "write-dbm",
        R"({"format": 3, "width": 4, "height": 4, "mips": 1, "byteSize": 4000000000})",
        &GBitmap::readDBM, "GBitmap::readDBM: the file is too short"},
       {"dbm over the pixel cap", "write-dbm",
        R"({"format": 4, "width": 16385, "height": 1, "mips": 1})", &GBitmap::readDBM,
        "GBitmap::readDBM: the sizes"},
       // .bm8
       {"bm8 15 levels", "write-bm8", R"({"width": 1, "height": 1, "mips": 15})",
        &GBitmap::readBM8, "GBitmap::readBM8: bad mip"},
       {"bm8 2 bytes a pixel", "write-bm8",
        R"({"width": 2, "height": 2, "mips": 1, "bytesPerPixel": 2})", &GBitmap::readBM8,
        "GBitmap::readBM8: the sizes"},
       {"bm8 offsets disagree", "write-bm8",
        R"({"width": 4, "height": 4, "mips": 2, "offsets": [0, 8]})", &GBitmap::readBM8,
        "GBitmap::readBM8: the sizes"},
       {"bm8 short", "write-bm8", R"({"width": 4, "height": 4, "mips": 1, "truncate": 1060})",
        &GBitmap::readBM8, "GBitmap::readBM8: the file is too short"},
       // DDS
       {"dds magic", "write-dds", R"({"width": 4, "height": 4, "fourcc": "DXT1", "magic": "DDX "})",
        &GBitmap::readDDS, "GBitmap::readDDS: not a DDS"},
       {"dds header size", "write-dds", R"({"width": 4, "height": 4, "fourcc": "DXT1", "size": 120})",
        &GBitmap::readDDS, "GBitmap::readDDS: not a DDS"},
       {"dds no pixel-format flag", "write-dds",
        R"({"width": 4, "height": 4, "fourcc": "DXT1", "flags": 7})", &GBitmap::readDDS,
        "GBitmap::readDDS: not a DDS"},
       {"dds 15 levels", "write-dds", R"({"width": 4, "height": 4, "fourcc": "DXT1", "mips": 15})",
        &GBitmap::readDDS, "GBitmap::readDDS: too many"},
       {"dds DXT3", "write-dds", R"({"width": 4, "height": 4, "fourcc": "DXT3"})",
        &GBitmap::readDDS, "GBitmap::readDDS: unsupported"},
       {"dds 16-bit", "write-dds",
        R"({"width": 4, "height": 4, "pfFlags": 64, "bits": 24, "masks": [63488, 2016, 31, 0]})",
        &GBitmap::readDDS, "GBitmap::readDDS: unsupported"},
       {"dds short", "write-dds", R"({"width": 8, "height": 8, "fourcc": "DXT5", "truncate": 180})",
        &GBitmap::readDDS, "GBitmap::readDDS: the file is too short"},
       {"dds over the pixel cap", "write-dds",
        R"({"width": 32768, "height": 4, "fourcc": "DXT1", "truncate": 128})", &GBitmap::readDDS,
        "GBitmap::readDDS: image size"},
       {"dds over the pixel total", "write-dds",
        R"({"width": 16384, "height": 8192, "fourcc": "DXT1", "truncate": 128})", &GBitmap::readDDS,
        "GBitmap::readDDS: image size"},
       // PNG
       {"png signature", "write-png", R"({"width": 2, "height": 2, "colorType": 2, "truncate": 6})",
        &GBitmap::readPNG, "GBitmap::readPNG: not a PNG"},
       {"png short", "write-png", R"({"width": 9, "height": 9, "colorType": 2, "truncate": 60})",
        &GBitmap::readPNG, "Error reading PNG file:\n "},
       {"png taller than 8192", "write-png", R"({"width": 1, "height": 8193, "colorType": 0})",
        &GBitmap::readPNG, "Error, cannot load pngs taller than 2048 pixels!"},
       {"png over the pixel cap", "write-png",
        R"({"width": 16385, "height": 1, "colorType": 0})", &GBitmap::readPNG,
        "GBitmap::readPNG: image size"},

       // JPEG
       {"jpeg cmyk", "magick", "-size 8x8 xc:red -colorspace cmyk cmyk.jpg", &GBitmap::readJPEG,
        "GBitmap::readJPEG: only grey and RGB"},
       {"jpeg not one", "write-png", R"({"width": 2, "height": 2, "colorType": 2})",
        &GBitmap::readJPEG, "Error reading JPEG file:\n "},
       // GIF
       {"gif no colour map", "write-gif", R"({"screen": [4, 4]})", &GBitmap::readGIF,
        "GBitmap::readGIF: no colour map"},
       {"gif image off screen", "write-gif", R"({"screen": [4, 4], "image": [2, 0, 3, 4], "colors": 2})",
        &GBitmap::readGIF, "GBitmap::readGIF: the image does not lie"},
       {"gif screen over the pixel cap", "write-gif",
        R"({"screen": [15651, 11008], "image": [0, 0, 1, 1], "colors": 2})", &GBitmap::readGIF,
        "GBitmap::readGIF: image size"},
       {"gif short", "write-gif", R"({"screen": [20, 20], "colors": 2, "truncate": 40})",
        &GBitmap::readGIF, "GBitmap::readGIF: damaged"},
       {"gif not one", "write-png", R"({"width": 2, "height": 2, "colorType": 2})",
        &GBitmap::readGIF, "GBitmap::readGIF: not a GIF"},
       // BMP
       {"bmp 4-bit", "magick", "-size 8x2 xc:red -type palette -compress none BMP3:four.bmp",
        &GBitmap::readBMP, "GBitmap::readBMP: only 8-bit and 24-bit"},
       {"bmp compressed", "magick", "-size 16x3 -seed 3 plasma:fractal -colors 64 -type palette "
        "BMP3:rle.bmp", &GBitmap::readBMP, "GBitmap::readBMP: compressed"},
       {"bmp top-down", "magick", "-size 2x2 xc:red -type truecolor -flip BMP3:down.bmp",
        &GBitmap::readBMP, "GBitmap::readBMP: image size"},
       {"bmp 300 colours", "magick", "-size 16x3 -seed 3 plasma:fractal -colors 64 -type palette "
        "-compress none BMP3:many.bmp", &GBitmap::readBMP, "GBitmap::readBMP: more than 256"},
       {"bmp short", "magick", "-size 64x64 xc:red -type truecolor BMP3:short.bmp",
        &GBitmap::readBMP, "GBitmap::readBMP: the file is too short"},
   };
   for (const Damaged& c : cases)
   {
      SCOPED_TRACE(c.what);
      // The script rows all write to this one name, each replacing the file before it.
      std::string file = "bad";
      if (std::string(c.writer) == "magick")
      {
         magick(c.json);
         std::string args = c.json;
         // Cuts the output name from the arguments. "BMP3:four.bmp" gives "four.bmp" after the
         // last colon. In "xc:red -colorspace cmyk cmyk.jpg" the last colon belongs to the colour,
         // so the rest still holds spaces and the name is taken after the last space instead.
         file = args.substr(args.rfind(':') + 1);
         if (file.find(' ') != std::string::npos)
            file = args.substr(args.rfind(' ') + 1);
      }
      else
         python(c.writer, path(file), c.json);
      std::vector<U8> bytes = readBytes(path(file));
      // Fixtures that ImageMagick cannot make damaged are patched here.
      if (std::string(c.what) == "bmp top-down")
      {
         // Byte 22 of a BMP is the height: 14 bytes of file header and 8 into the next one. A
         // negative height means rows stored from the top down, and -2 keeps the true number of
         // rows.
         const S32 height = -2;
         memcpy(&bytes[22], &height, 4);
      }
      else if (std::string(c.what) == "bmp 300 colours")
      {
         // Byte 46 is the number of palette colours used. An 8-bit pixel can select only 256, so
         // 300 is out of range.
         const U32 colors = 300;
         memcpy(&bytes[46], &colors, 4);
      }
      else if (std::string(c.what) == "bmp short")
         bytes.resize(bytes.size() - 10);
      // Every file is written back, patched or not. The short BMP loses its last 10 bytes here:
      // its header still promises 64 rows of 192 bytes, and the final row is incomplete.
      writeBytes(path(file), bytes);

      // Declared inside the loop, so messages from earlier rows are not counted.
      std::vector<std::string> errors;
      EXPECT_FALSE(load(file, c.reader, &errors));
      // Has to be an ASSERT, because the next line reads errors[0]. It also ends the whole test,
      // so rows after a wrong count are not tried.
      ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
      EXPECT_EQ(errors[0].substr(0, strlen(c.error)), c.error);
   }
}

TEST_F(BadInput, ReadersStartFromAnyState)
{
   // A reader given a bitmap that already holds pixels replaces them, and a
   // refused file leaves it empty rather than half-filled.
   python("write-png", path("ok.png"), R"({"width": 3, "height": 2, "colorType": 6})");
   // The PNG signature and header chunk take 8 + 25 = 33 bytes, so a cut at 70 leaves the image
   // size readable and the failure comes later, when the reader may already have set up the
   // bitmap.
   python("write-png", path("short.png"), R"({"width": 9, "height": 9, "colorType": 2, "truncate": 70})");
   FileStream stream;
   // Starts out different from the file in size and in format, so anything kept from the old image
   // would show in the checks below.
   GBitmap b(16, 16, true, GBitmap::Palettized);
   ASSERT_TRUE(stream.open(path("ok.png").c_str(), FileStream::ModeRead));
   ASSERT_TRUE(b.readPNG(stream));
   EXPECT_EQ(b.getFormat(), GBitmap::RGBA);
   EXPECT_EQ(b.getNumMipLevels(), 1u);
   // 3 x 2 pixels of 4 bytes each; colour type 6 is RGB with alpha.
   EXPECT_EQ(b.getByteSize(), 24u);
   // The same stream object opens the second file, so the first is closed before that.
   stream.close();
   // Takes in the error that the next read reports. Here only the state of the bitmap is checked,
   // not the message.
   ConsoleCapture console;
   ASSERT_TRUE(stream.open(path("short.png").c_str(), FileStream::ModeRead));
   EXPECT_FALSE(b.readPNG(stream));
   // The bitmap held a good 3x2 image before this read, so null bits and a size of 0 show that the
   // failed read dropped the old pixels as well as its own.
   EXPECT_EQ(b.getBits(0), nullptr);
   EXPECT_EQ(b.getByteSize(), 0u);
}
