// screenShot in the game's window: the file holds the GUI viewport of the
// back buffer (800 x 500 of the 800 x 600 window) pixel for pixel, JPEG only
// for the format "JPEG" exactly.

#include "canvasWindowFixture.h"

#include "app/gameGlue.h"
#include "core/fileStream.h"
#include "dgl/gBitmap.h"

namespace {

GBitmap* readShot(const char* name, bool png)
{
   FileStream stream;
   if (!stream.open(name, FileStream::ModeRead))
      return nullptr;
   GBitmap* bitmap = new GBitmap;
   if (!(png ? bitmap->readPNG(stream) : bitmap->readJPEG(stream)))
   {
      delete bitmap;
      return nullptr;
   }
   return bitmap;
}

} // namespace

TEST_F(CanvasWindowFixture, AScreenShotIsTheGuiViewportOfTheBackBuffer)
{
   run("new GuiControlProfile(GuiDefaultProfile) { opaque = true; fillColor = \"0 0 255 255\"; };"
       "new GuiControlProfile(Red) { opaque = true; fillColor = \"255 0 0 255\"; };"
       "Canvas.setClearColor(0, 1, 0, 1);"
       "Canvas.setContent(new GuiControl(Screen) {"
       "  new GuiControl() { Profile = Red; Position = \"600 380\"; Extent = \"80 40\"; }; });"
       "Canvas.cursorOff();");
   canvas->renderFrame(false, false);
   const std::vector<U8> window = readWindow();

   ASSERT_TRUE(takeScreenShot("shot.png", "PNG"));
   GBitmap* shot = readShot("shot.png", true);
   ASSERT_NE(shot, nullptr);
   ASSERT_EQ(shot->getWidth(), 800u);
   ASSERT_EQ(shot->getHeight(), 500u);
   // The viewport starts 50 rows down the window.
   U32 differing = 0;
   for (U32 y = 0; y < 500; ++y)
      for (U32 x = 0; x < 800; ++x)
      {
         ColorI color;
         ASSERT_TRUE(shot->getPixelColor(x, y, color));
         const U8* p = &window[(size_t(y + 50) * 800 + x) * 4];
         differing += color.red != p[0] || color.green != p[1] || color.blue != p[2];
      }
   EXPECT_EQ(differing, 0u);
   delete shot;

   ASSERT_TRUE(takeScreenShot("shot.jpg", "JPEG"));
   GBitmap* jpeg = readShot("shot.jpg", false);
   ASSERT_NE(jpeg, nullptr);
   EXPECT_EQ(jpeg->getWidth(), 800u);
   delete jpeg;
   // Any other spelling of the format writes a PNG.
   ASSERT_TRUE(takeScreenShot("shot2.png", "jpeg"));
   GBitmap* png = readShot("shot2.png", true);
   EXPECT_NE(png, nullptr);
   delete png;
}
