// tools/imgtool: what it prints, writes and refuses.
#include "imageTestFiles.h"

namespace {

struct Imgtool : ImageFiles
{
   /// The tool's run; output holds standard output, or standard error with
   /// errorsOnly.
   CommandRun imgtool(const std::string& arguments, bool errorsOnly = false)
   {
      return runCommand("cd '" + dir + "' && '" GAME_BINARY_DIR "/tools/imgtool' " + arguments +
                        (errorsOnly ? " 2>&1 >/dev/null" : " 2>/dev/null"));
   }
};

} // namespace

TEST_F(Imgtool, InfoDumpAndConvert)
{
   python("write-dds", path("cube.dds"),
          R"({"width": 16, "height": 8, "fourcc": "DXT5", "mips": 5, "cube": true})");
   CommandRun run = imgtool("info cube.dds");
   EXPECT_EQ(run.status, 0);
   EXPECT_EQ(run.output, "format=DXT5 width=16 height=8 mips=5 cube=1\n");
   run = imgtool("dump cube.dds out.raw", true);
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.output, "imgtool: DXT5 pixels have no colours to dump\n");

   python("write-png", path("a.png"), R"({"width": 3, "height": 2, "colorType": 4})");
   EXPECT_EQ(imgtool("info a.png").output, "format=RGBA width=3 height=2 mips=1 cube=0\n");
   ASSERT_EQ(imgtool("dump a.png a.raw").status, 0);
   EXPECT_EQ(readBytes(path("a.raw")), magickPixels("a.png", "rgba"));

   python("write-png", path("rgb.png"), R"({"width": 3, "height": 2, "colorType": 2})");
   const char* const conversions[][2] = {
       {"a.png", "b.png"}, {"a.png", "b.dbm"}, {"rgb.png", "c.jpg"}, {"rgb.png", "c.bmp"}};
   for (const auto& c : conversions)
   {
      SCOPED_TRACE(c[1]);
      EXPECT_EQ(imgtool(std::string("convert ") + c[0] + " " + c[1]).status, 0);
      EXPECT_EQ(imgtool(std::string("info ") + c[1]).status, 0);
   }
   EXPECT_EQ(imgtool("info b.dbm").output, "format=RGBA width=3 height=2 mips=1 cube=0\n");

   // Uncompressed DDS: what the game loads back is the same pixels (RGB goes
   // out blue first, the only 24-bit form the loader takes).
   ASSERT_EQ(imgtool("convert a.png e.DDS").status, 0);
   EXPECT_EQ(imgtool("info e.DDS").output, "format=RGBA width=3 height=2 mips=1 cube=0\n");
   ASSERT_EQ(imgtool("dump e.DDS e.raw").status, 0);
   EXPECT_EQ(readBytes(path("e.raw")), readBytes(path("a.raw")));
   ASSERT_EQ(imgtool("convert rgb.png f.dds").status, 0);
   EXPECT_EQ(imgtool("info f.dds").output, "format=BGR width=3 height=2 mips=1 cube=0\n");
   ASSERT_EQ(imgtool("dump f.dds f.raw").status, 0);
   ASSERT_EQ(imgtool("dump rgb.png rgb.raw").status, 0);
   EXPECT_EQ(readBytes(path("f.raw")), readBytes(path("rgb.raw")));
   // A compressed image is not re-encoded.
   run = imgtool("convert cube.dds g.dds", true);
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.output, "imgtool: DXT5 pixels cannot be written to this file type\n");
   EXPECT_EQ(magickPixels("c.bmp", "rgb"), magickPixels("rgb.png", "rgb"));

   // RGBA has no JPEG, BMP or .bm8 form: an error, and no file left behind.
   run = imgtool("convert a.png d.bmp", true);
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.output, "imgtool: RGBA pixels cannot be written to this file type\n");
   EXPECT_FALSE(std::filesystem::exists(path("d.bmp")));

   run = imgtool("info missing.png", true);
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.output, "imgtool: cannot load missing.png\n");
   writeBytes(path("bad.gif"), {'G', 'I', 'F'});
   run = imgtool("info bad.gif", true);
   EXPECT_EQ(run.status, 1);
   EXPECT_EQ(run.output, "GBitmap::readGIF: not a GIF file\nimgtool: cannot load bad.gif\n");
   EXPECT_EQ(imgtool("convert a.png b.tga", true).output, "imgtool: no writer for b.tga\n");
   EXPECT_EQ(imgtool("info").status, 2);
}
