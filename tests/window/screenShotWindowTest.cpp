// screenShot in the game's window: the file holds the GUI viewport of the
// back buffer (800 x 500 of the 800 x 600 window) pixel for pixel, JPEG only
// for the format "JPEG" exactly.  panoramaScreenShot through a game view on
// a faked connection: one whole-window shot per turn of the camera.

#include "canvasWindowFixture.h"
#include "app/glueConnection.h"

#include "app/gameGlue.h"
#include "core/fileStream.h"
#include "dgl/gBitmap.h"
#include "game/guiTSControl.h"

#include <algorithm>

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

/// The game's view: the glue's camera; each frame clears to its own shade
/// of red and records the camera it was drawn with.
class GameView : public GuiTSCtrl
{
public:
   bool processCameraQuery(CameraQuery* query) override { return fillCameraQuery(query); }
   void renderWorld(const RectF&) override
   {
      cameras.push_back(getLastCameraQuery().cameraMatrix);
      clearBuffers(ClearColorBuffer, F32(cameras.size()) * 0.25f, 0, 0, 1);
   }
   std::vector<MatrixF> cameras;
};

void expectNear(const MatrixF& a, const MatrixF& b)
{
   for (U32 i = 0; i < 16; ++i)
      EXPECT_NEAR(a[i], b[i], 1e-5) << i;
}

} // namespace

TEST_F(CanvasWindowFixture, APanoramaTurnsTheCameraOneShotAtATime)
{
   run("new GuiControlProfile(GuiDefaultProfile) {};"
       "Canvas.cursorOff();");
   takePanoramaScreenShot("p", 3);  // no connection, no camera: nothing
   EXPECT_FALSE(FileStream().open("p-0.png", FileStream::ModeRead));

   GlueConnection game;
   game.open(Point3F(1, 2, 3), 0.5f);
   const MatrixF start = game.camera->getTransform();
   GameView* view = new GameView;
   ASSERT_TRUE(view->registerObject());
   canvas->setContent(view);
   setCameraFovNow(60.0f);  // a step of 45 degrees

   Con::evaluate("panoramaScreenShot(\"p\", 3);");
   ASSERT_EQ(view->cameras.size(), 3u);
   const F32 step = F32(M_PI / 4);
   for (S32 i = 0; i < 3; ++i)
   {
      SCOPED_TRACE(i);
      expectNear(view->cameras[i], start * MatrixF(Point3F(0, 0, F32(i - 1) * step)));
      char name[16];
      std::snprintf(name, sizeof(name), "p-%d.png", i);
      GBitmap* shot = readShot(name, true);
      ASSERT_NE(shot, nullptr);
      EXPECT_EQ(shot->getWidth(), 800u);  // the whole window
      EXPECT_EQ(shot->getHeight(), 600u);
      ColorI color;
      ASSERT_TRUE(shot->getPixelColor(400, 300, color));
      EXPECT_NEAR(color.red, 64 * (i + 1), 1);  // this shot's own frame
      delete shot;
   }
   expectNear(game.camera->getTransform(), view->cameras[2]);

   // A refused name ends the series at once.
   Con::evaluate("panoramaScreenShot(\"../p\", 2);");
   EXPECT_EQ(view->cameras.size(), 4u);
   game.close();
}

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

TEST_F(CanvasWindowFixture, AShotOfAFractionalViewportHoldsTheRowsTheGuiWasDrawnOn)
{
   // A safe frame of 0.95 puts the 760 x 475 viewport at (20, 62.5).
   run("new GuiControlProfile(GuiDefaultProfile) { opaque = true; fillColor = \"0 0 255 255\"; };"
       "Canvas.setClearColor(0, 1, 0, 1);"
       "Canvas.setContent(new GuiControl(Screen));"
       "Canvas.cursorOff();");
   Video::setSafeFrame(0.95f);
   canvas->renderFrame(false, false);
   const std::vector<U8> window = readWindow();
   ASSERT_TRUE(takeScreenShot("frame.png", "PNG"));
   Video::setSafeFrame(1.0f);

   // The GUI's rows and columns: where the window is blue.
   S32 top = -1, bottom = -1, left = -1, right = -1;
   for (S32 y = 0; y < 600; ++y)
      for (S32 x = 0; x < 800; ++x)
         if (window[(size_t(y) * 800 + x) * 4 + 2] == 255)
         {
            top = top < 0 ? y : top;
            bottom = y;
            left = left < 0 || x < left ? x : left;
            right = std::max(right, x);
         }
   ASSERT_GE(top, 0);
   GBitmap* shot = readShot("frame.png", true);
   ASSERT_NE(shot, nullptr);
   ASSERT_EQ(S32(shot->getWidth()), right - left + 1);
   ASSERT_EQ(S32(shot->getHeight()), bottom - top + 1);
   U32 differing = 0;
   for (S32 y = top; y <= bottom; ++y)
      for (S32 x = left; x <= right; ++x)
      {
         ColorI color;
         ASSERT_TRUE(shot->getPixelColor(U32(x - left), U32(y - top), color));
         const U8* p = &window[(size_t(y) * 800 + x) * 4];
         differing += color.red != p[0] || color.green != p[1] || color.blue != p[2];
      }
   EXPECT_EQ(differing, 0u) << "the GUI covers rows " << top << " to " << bottom;
   delete shot;
}
