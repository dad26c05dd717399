// The loading screen on a real display: its count of starts, the guards
// while its thread runs, what the screen shows (read from the X server while
// the thread draws), and the main thread drawing again afterwards.
#include "window/windowFixture.h"

#include "platformSDL/loadingAdjunct.h"
#include "render/loadingScreen.h"

#include <GL/glew.h>
#include <GL/glx.h>
#include <SDL/SDL_syswm.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace {

struct LoadingScreen : TextureWindowTest
{
   void SetUp() override
   {
      SKIP_WITHOUT_DISPLAY();
      TextureWindowTest::SetUp();
      installLoadingScreen();
      // The background red, the cog green, the text blue.
      cacheBitmap("ui/background.png", solidBitmap(16, 16, ColorI(255, 0, 0, 255)));
      cacheBitmap("dovik/data/ui/fe/loading_cog.png",
                  solidBitmap(128, 128, ColorI(0, 255, 0, 255)));
      cacheBitmap("dovik/data/ui/fe/loading_text.png", solidBitmap(64, 16, ColorI(0, 0, 255, 255)));
   }
   void TearDown() override
   {
      if (IsSkipped())
         return;
      releaseLoadingAdjunct(true);
      TextureWindowTest::TearDown();
   }

   /// A pixel of the SDL window as the X server shows it (window pixels, y downward).
   static ColorI screenPixel(S32 x, S32 y)
   {
      SDL_SysWMinfo info;
      SDL_VERSION(&info.version);
      EXPECT_EQ(SDL_GetWMInfo(&info), 1);
      Display* display = XOpenDisplay(nullptr);
      EXPECT_NE(display, nullptr);
      XImage* image =
         XGetImage(display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
      ColorI color(0, 0, 0, 0);
      if (image)
      {
         const unsigned long pixel = XGetPixel(image, 0, 0);
         color.set(U8(pixel >> 16), U8(pixel >> 8), U8(pixel), 255);
         XDestroyImage(image);
      }
      XCloseDisplay(display);
      return color;
   }

   /// Waits until the loading thread has shown a frame with `pixel` at (x, y),
   /// or five seconds have gone: on a busy machine the software rasteriser can
   /// take far longer than the thread's 30 ms frame to show the first one.
   static void waitForPixel(S32 x, S32 y, ColorI pixel)
   {
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (screenPixel(x, y) != pixel && std::chrono::steady_clock::now() < giveUp)
         std::this_thread::sleep_for(std::chrono::milliseconds(20));
   }

   /// Other tests' windows may lie over this one: the server keeps what they
   /// cover, so reading the window gives its own pixels.
   static void keepCoveredPixels()
   {
      SDL_SysWMinfo info;
      SDL_VERSION(&info.version);
      ASSERT_EQ(SDL_GetWMInfo(&info), 1);
      Display* display = XOpenDisplay(nullptr);
      ASSERT_NE(display, nullptr);
      XSetWindowAttributes attributes = {};
      attributes.backing_store = Always;
      XChangeWindowAttributes(display, info.info.x11.window, CWBackingStore, &attributes);
      XSync(display, False);
      XCloseDisplay(display);
   }
};

} // namespace

TEST_F(LoadingScreen, StartsAreCountedAndOnlyTheLastEndRemovesTheScreen)
{
   Con::executef("startLoadingAdjunct", "ui/background", "loading");
   Con::executef("startLoadingAdjunct", "ui/background");
   EXPECT_TRUE(isLoadingAdjunctRunning());
   Con::executef("endLoadingAdjunct");
   EXPECT_TRUE(isLoadingAdjunctRunning());
   Con::executef("endLoadingAdjunct");
   EXPECT_FALSE(isLoadingAdjunctRunning());
   Con::executef("endLoadingAdjunct");  // beyond the count: nothing
   EXPECT_FALSE(isLoadingAdjunctRunning());

   // Hidden, the screen's record stays: a start only counts until the
   // count is back at 0.
   Con::executef("startLoadingAdjunct", "ui/background");
   Con::executef("hideLoadingAdjunctProgress");
   EXPECT_EQ(glXGetCurrentContext() != nullptr, true);  // the main thread has it back
   Con::executef("startLoadingAdjunct", "ui/background");
   Con::executef("endLoadingAdjunct");
   EXPECT_TRUE(isLoadingAdjunctRunning());
   Con::executef("endLoadingAdjunct");
   EXPECT_FALSE(isLoadingAdjunctRunning());
}

TEST_F(LoadingScreen, TheScreenShowsWhileTheMainThreadWaits)
{
   keepCoveredPixels();
   const U32 capture =
      TextureManager::registerTexture("capture", nullptr, FrameBufferTexture, 0)->handle;
   beginLoadingAdjunct("ui/background", true);
   ASSERT_TRUE(isLoadingAdjunctRunning());
   EXPECT_EQ(glXGetCurrentContext(), nullptr);  // the loading thread has the context

   // Guards while the thread runs.
   {
      ConsoleCapture printed;
      captureFrameBuffer(capture);
      EXPECT_EQ(printed.texts(), std::vector<std::string>{
                                    "!!! Tried to capture frame buffer while loading adjunct is "
                                    "running !!!"});
   }
   EXPECT_FALSE(Video::setScreenMode(1024, 768, 32, false));
   EXPECT_FALSE(Video::setResolution(1024, 768, 32));
   EXPECT_FALSE(Video::toggleFullScreen());
   EXPECT_FALSE(Video::nextResolution());
   EXPECT_EQ(Video::getResolution(), (Resolution{800, 600, 32}));

   // The main thread may still make textures: it takes turns for the context.
   TextureObject* late = TextureManager::registerTexture(
      "late", solidBitmap(8, 8, ColorI(1, 2, 3, 4)), BitmapTexture, 0);
   EXPECT_NE(late->handle, 0u);

   // The GUI viewport of 800 x 600 at aspect 1.6 is (0, 50, 800, 500): the
   // cog's centre (638, 669) lands on (398.75, 468.1), the text's (640, 718)
   // on (400, 498.75); above the viewport the window stays black.
   waitForPixel(399, 468, ColorI(0, 255, 0, 255));
   waitForPixel(400, 505, ColorI(0, 0, 255, 255));
   EXPECT_EQ(screenPixel(399, 468), ColorI(0, 255, 0, 255));
   EXPECT_EQ(screenPixel(400, 505), ColorI(0, 0, 255, 255));
   EXPECT_EQ(screenPixel(100, 100), ColorI(255, 0, 0, 255));
   EXPECT_EQ(screenPixel(400, 20), ColorI(0, 0, 0, 255));

   releaseLoadingAdjunct(false);
   EXPECT_FALSE(isLoadingAdjunctRunning());
   EXPECT_NE(glXGetCurrentContext(), nullptr);

   // The main thread draws again: a clear through the render device reads back.
   clearBuffers(ClearColorBuffer, 0.0f, 0.0f, 1.0f, 1.0f);
   GLubyte pixel[4] = {};
   glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
   EXPECT_EQ((std::vector<GLubyte>(pixel, pixel + 4)), (std::vector<GLubyte>{0, 0, 255, 255}));
   EXPECT_TRUE(Video::setScreenMode(1024, 768, 32, false));
   EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
