#pragma once
// The canvas made in the game's window as the game's scripts make it, with
// the fallback font mounted for the profiles; frames read back from the
// window, RGBA, top row first.

#include "dgl/fontFixtures.h"
#include "display/displayEnvironment.h"

#include "console/consoleCapture.h"
#include "console/sim.h"
#include "gui/core/guiCanvas.h"
#include "platformSDL/platformInit.h"
#include "platformSDL/platformVideo.h"
#include "render/renderDevice.h"
#include "render/shader.h"

#include <SDL/SDL.h>

#include <ostream>
#include <string>
#include <vector>

/// A pixel read back, without alpha.
struct Rgb
{
   int r, g, b;
   bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
inline std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
   return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

struct CanvasWindowFixture : FontFolder
{
   void SetUp() override
   {
      SKIP_WITHOUT_DISPLAY();
      FontFolder::SetUp();
      mountFallback();
      Sim::init();
      ConsoleCapture quiet;
      initSdl();
      ASSERT_TRUE(SDL_WasInit(SDL_INIT_VIDEO)) << SDL_GetError();
      installShaderHooks();
      ASSERT_TRUE(createCanvas("canvas pixels"));
      canvas = getCanvas();
   }
   void TearDown() override
   {
      if (IsSkipped())
         return;
      Sim::shutdown();
      unbindShader();
      Video::destroy();
      Video::init();
      SDL_Quit();
      FontFolder::TearDown();
   }

   static std::string run(const std::string& script) { return Con::evaluate(script.c_str()); }

   /// The last frame drawn, read from the 800 x 600 window.
   static std::vector<U8> readWindow()
   {
      std::vector<U8> pixels(800 * 600 * 4);
      EXPECT_EQ(readFrameBuffer(0, 0, 800, 600, pixels.data()), pixels.size());
      return pixels;
   }

   /// The window pixel under a canvas point of a frame read back: the
   /// canvas's 1280 x 800 units fill (0, 50, 800, 500).
   static Rgb canvasPixel(const std::vector<U8>& pixels, F32 x, F32 y)
   {
      const S32 px = S32(x * 0.625f), py = S32(50 + y * 0.625f);
      const U8* p = &pixels[(size_t(py) * 800 + px) * 4];
      return Rgb{p[0], p[1], p[2]};
   }

   GuiCanvas* canvas = nullptr;
};
