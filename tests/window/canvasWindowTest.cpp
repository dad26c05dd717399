// The canvas in the game's window on the build's Xvfb: the GUI viewport, the
// clear colour of the bars around it and a control's pixels, read back from
// the window and grabbed from the X screen as a player would see them (window
// tests run one at a time, so no other window lies over this one).

#include "canvasWindowFixture.h"

#include "console/consoleCapture.h"
#include "console/sim.h"
#include "core/fileStream.h"
#include "gui/core/guiCanvas.h"
#include "platform/platformSystem.h"
#include "platformSDL/platformInit.h"
#include "platformSDL/platformVideo.h"
#include "render/renderDevice.h"
#include "render/shader.h"

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <X11/Xlib.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct CanvasWindow : CanvasWindowFixture
{
   /// The X screen grabbed by ImageMagick, and where the window lies on it.
   GBitmap* grabScreen(Point2I& windowCorner)
   {
      SDL_SysWMinfo info;
      SDL_VERSION(&info.version);
      EXPECT_EQ(SDL_GetWMInfo(&info), 1);
      Display* display = info.info.x11.display;
      info.info.x11.lock_func();
      Window child;
      XTranslateCoordinates(display, info.info.x11.window, DefaultRootWindow(display), 0, 0,
                            &windowCorner.x, &windowCorner.y, &child);
      XSync(display, False);
      info.info.x11.unlock_func();

      const std::string file = root + "/screen.png";
      const std::string command = "import -window root png:'" + file + "'";
      EXPECT_EQ(std::system(command.c_str()), 0) << command;
      FileStream stream;
      if (!stream.open(file.c_str(), FileStream::ModeRead))
         return nullptr;
      GBitmap* bitmap = new GBitmap;
      if (!bitmap->readPNG(stream))
      {
         delete bitmap;
         return nullptr;
      }
      return bitmap;
   }
};

struct Sample
{
   S32 x, y;  ///< window pixels, y downward
   U8 r, g, b;
};

/// Red at canvas (600..680, 380..420): window (375..425, 287.5..312.5); blue
/// elsewhere in the viewport (0, 50, 800, 500); the green clear colour in the
/// bars above and below it.
const Sample Expected[] = {
   {400, 300, 255, 0, 0},  {380, 292, 255, 0, 0}, {420, 308, 255, 0, 0},
   {370, 300, 0, 0, 255},  {430, 300, 0, 0, 255}, {400, 60, 0, 0, 255},
   {400, 540, 0, 0, 255},  {400, 10, 0, 255, 0},  {5, 45, 0, 255, 0},
   {795, 595, 0, 255, 0},  {400, 555, 0, 255, 0},
};

TEST_F(CanvasWindow, TheViewportShowsTheControlsAndTheClearColourFillsTheBars)
{
   run("new GuiControlProfile(GuiDefaultProfile) { opaque = true; fillColor = \"0 0 255 255\"; };"
       "new GuiControlProfile(Red) { opaque = true; fillColor = \"255 0 0 255\"; };"
       "Canvas.setClearColor(0, 1, 0, 1);"
       "Canvas.setContent(new GuiControl(Screen) {"
       "  new GuiControl() { Profile = Red; Position = \"600 380\"; Extent = \"80 40\"; }; });"
       "Canvas.cursorOff();");
   EXPECT_EQ(run("return screenToGlobalCoord(\"400 300\");"), "640 400");
   canvas->renderFrame(false, true);
   const std::vector<U8> pixels = readWindow();
   for (const Sample& s : Expected)
   {
      SCOPED_TRACE(testing::Message() << "window (" << s.x << ", " << s.y << ")");
      const U8* p = &pixels[(size_t(s.y) * 800 + s.x) * 4];
      EXPECT_EQ(std::vector<int>(p, p + 3), (std::vector<int>{s.r, s.g, s.b}));
   }

   // The next frame's swap shows this one.
   canvas->renderFrame(false, true);
   finishGL();
   Point2I corner;
   GBitmap* screen = grabScreen(corner);
   ASSERT_NE(screen, nullptr);
   for (const Sample& s : Expected)
   {
      SCOPED_TRACE(testing::Message() << "screen at window (" << s.x << ", " << s.y << ")");
      ColorI color;
      ASSERT_TRUE(screen->getPixelColor(U32(corner.x + s.x), U32(corner.y + s.y), color));
      EXPECT_EQ(std::vector<int>({color.red, color.green, color.blue}),
                (std::vector<int>{s.r, s.g, s.b}));
   }
   delete screen;
}

TEST_F(CanvasWindow, OnlyTheLastPlainDialogCoversTheContent)
{
   run("new GuiControlProfile(GuiDefaultProfile) {};"
       "new GuiControlProfile(Grey) { opaque = true; fillColor = \"128 128 128 255\"; };"
       "new GuiControlProfile(Half) { opaque = true; fillColor = \"255 255 255 255\"; };"
       "Canvas.setContent(new GuiControl() { Profile = Grey; });"
       "Canvas.pushDialog(new GuiControl(Hidden) { new GuiControl() { Profile = Half;"
       "  Extent = \"640 800\"; }; });"
       "Canvas.pushDialog(new GuiControl(Shown) { new GuiControl() { Profile = Half;"
       "  Position = \"640 0\"; Extent = \"640 800\"; Opacity = 0.5; }; });"
       "Canvas.cursorOff();");
   canvas->renderFrame(false, true);
   const std::vector<U8> pixels = readWindow();
   const U8* left = &pixels[(300 * 800 + 200) * 4];
   const U8* right = &pixels[(300 * 800 + 600) * 4];
   EXPECT_EQ(std::vector<int>(left, left + 3), (std::vector<int>{128, 128, 128}));
   // White at half opacity over grey.
   EXPECT_NEAR(right[0], 191, 2);
   EXPECT_NEAR(right[1], 191, 2);
   EXPECT_NEAR(right[2], 191, 2);
}

/// How many separate runs of lit pixels lie along a line of the window and
/// the first and last lit pixel; `at` gives the pixel of a step.
template <typename At>
void litRuns(S32 steps, At at, S32& runs, S32& first, S32& last)
{
   runs = 0, first = -1, last = -1;
   bool inRun = false;
   for (S32 i = 0; i < steps; ++i)
   {
      const bool lit = at(i)[0] > 128;
      if (lit && !inRun)
         ++runs;
      if (lit && first < 0)
         first = i;
      if (lit)
         last = i;
      inRun = lit;
   }
}

TEST_F(CanvasWindow, AnOutlineOfTheClipRectangleShowsAllFourEdges)
{
   // In the 800 x 600 window a canvas unit is 0.625 pixels, so the outlined
   // controls' edges fall on every eighth of a pixel, on pixel boundaries too.
   // Each control clips to its own rectangle; its border must still show on
   // all four sides, and nothing outside the pixels the rectangle touches.
   std::string controls;
   struct Box
   {
      S32 x, y, w, h;
   };
   std::vector<Box> boxes;
   for (S32 row = 0; row < 8; ++row)
      for (S32 column = 0; column < 8; ++column)
      {
         const Box b{40 + 145 * column, 20 + 97 * row, 100 + row, 80 + column};
         boxes.push_back(b);
         controls += "new GuiControl() { Profile = Line; Position = \"" + std::to_string(b.x) +
                     " " + std::to_string(b.y) + "\"; Extent = \"" + std::to_string(b.w) + " " +
                     std::to_string(b.h) + "\"; };";
      }
   run("new GuiControlProfile(GuiDefaultProfile) {};"
       "new GuiControlProfile(Black) { opaque = true; fillColor = \"0 0 0 255\"; };"
       "new GuiControlProfile(Line) { border = 1; borderColor = \"255 255 255 255\"; };"
       "Canvas.setContent(new GuiControl() { Profile = Black; " + controls + " });"
       "Canvas.cursorOff();");
   canvas->renderFrame(false, true);
   const std::vector<U8> pixels = readWindow();
   auto pixel = [&](S32 x, S32 y) { return &pixels[(size_t(y) * 800 + x) * 4]; };

   for (const Box& b : boxes)
   {
      SCOPED_TRACE(testing::Message() << "control at " << b.x << " " << b.y << " size " << b.w
                                      << " " << b.h);
      // The pixels the rectangle touches: window = canvas x 0.625, 50 down.
      const S32 left = S32(std::floor(b.x * 0.625f)), right = S32(std::ceil((b.x + b.w) * 0.625f));
      const S32 top = S32(std::floor(50 + b.y * 0.625f));
      const S32 bottom = S32(std::ceil(50 + (b.y + b.h) * 0.625f));
      const S32 middleX = (left + right) / 2, middleY = (top + bottom) / 2;
      S32 runs, first, last;
      // Down the middle column, from above the control to below it: the top
      // and the bottom line.
      litRuns(bottom - top + 4, [&](S32 i) { return pixel(middleX, top - 2 + i); }, runs, first,
              last);
      EXPECT_EQ(runs, 2);
      EXPECT_GE(first, 2);
      EXPECT_LE(last, bottom - top + 1);
      // Across the middle row: the left and the right line.
      litRuns(right - left + 4, [&](S32 i) { return pixel(left - 2 + i, middleY); }, runs, first,
              last);
      EXPECT_EQ(runs, 2);
      EXPECT_GE(first, 2);
      EXPECT_LE(last, right - left + 1);
   }
}

} // namespace
