// png2jpg: an RGBA file becomes a colour JPEG at the given quality and a grey
// alpha JPEG at 60 (checked with ImageMagick), other PNGs are left alone,
// and missing or outside paths fail.
#include "core/fileStream.h"
#include "core/frameAllocator.h"
#include "dgl/gBitmap.h"
#include "console/consoleCapture.h"
#include "imageTestFiles.h"
#include "platform/platformTestFolders.h"

namespace {

class Png2JpgTest : public PlatformFolders
{
protected:
   void SetUp() override
   {
      PlatformFolders::SetUp();
      FrameAllocator::init();
      GBitmap::setJpegQuality(90);
   }
   void TearDown() override
   {
      FrameAllocator::destroy();
      PlatformFolders::TearDown();
   }

   void writePng(const std::string& name, GBitmap::BitmapFormat format)
   {
      GBitmap bitmap(16, 8, false, format);
      U8* bits = bitmap.getWritableBits();
      for (U32 i = 0; i < bitmap.getByteSize(); ++i)
         bits[i] = U8(i * 37);
      FileStream stream;
      ASSERT_TRUE(stream.open((mainDir + "/" + name).c_str(), FileStream::ModeWrite));
      ASSERT_TRUE(bitmap.writePNG(stream));
   }

   /// ImageMagick's "quality colourspace" of a written file.
   std::string identify(const std::string& file)
   {
      return runCommand("/usr/bin/identify -format '%Q %[colorspace]' '" + file + "'").output;
   }
};

} // namespace

TEST_F(Png2JpgTest, AnRgbaFileBecomesColourAndGreyAlphaFiles)
{
   writePng("x.png", GBitmap::RGBA);
   ConsoleCapture console;
   EXPECT_STREQ(Con::evaluate("return png2jpg(\"x.png\");"), "0");
   EXPECT_EQ(console.texts(), (std::vector<std::string>{"Converting file: x.png",
                                                        "texture: width=16, height=8\n"}));
   // Files written by the game go to the user folder.
   EXPECT_EQ(identify(userDir + "/x.jpg"), "90 sRGB");
   EXPECT_EQ(identify(userDir + "/x.alpha.jpg"), "60 Gray");
   EXPECT_EQ(GBitmap::getJpegQuality(), 60);  // left as the alpha file needed it

   writePng("y.png", GBitmap::RGB);
   EXPECT_STREQ(Con::evaluate("return png2jpg(\"y.png\", 75);"), "0");
   EXPECT_EQ(identify(userDir + "/y.jpg"), "75 sRGB");
   EXPECT_FALSE(std::filesystem::exists(userDir + "/y.alpha.jpg"));
}

TEST_F(Png2JpgTest, OtherPngsMissingAndOutsideFiles)
{
   writePng("grey.png", GBitmap::Alpha);
   ConsoleCapture console;
   EXPECT_STREQ(Con::evaluate("return png2jpg(\"grey.png\");"), "0");
   EXPECT_EQ(console.texts().back(), "Error: grey.png is not a 24 or 32-bit .PNG\n");
   EXPECT_FALSE(std::filesystem::exists(userDir + "/grey.jpg"));

   EXPECT_STREQ(Con::evaluate("return png2jpg(\"none.png\");"), "-1");
   EXPECT_EQ(console.texts().back(), "Error: unable to open file: none.png for reading\n");

   console.clear();
   EXPECT_STREQ(Con::evaluate("return png2jpg(\"../x.png\");"), "-1");
   EXPECT_EQ(console.texts().size(), 2u);  // the announcement and the refusal
}
