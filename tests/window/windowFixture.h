#pragma once
// A test with the game's first window open, as the video start-up opens it
// (800 x 600 on the build's Xvfb), the simulation running and the input
// manager active; everything is closed again after the test.
#include "platformSDL/glCapabilities.h"
#include "platformSDL/platformInput.h"
#include "platformSDL/sdlGLDevice.h"

#include "dgl/testBitmaps.h"
#include "display/displayEnvironment.h"

#include "console/consoleCapture.h"
#include "console/sim.h"
#include "core/resourceManager.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "platform/platformSystem.h"
#include "platformSDL/platformInit.h"
#include "render/renderDevice.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

struct WindowTest : ::testing::Test
{
   void SetUp() override
   {
      SKIP_WITHOUT_DISPLAY();
      Sim::init();
      ConsoleCapture quiet;
      initSdl();
      ASSERT_TRUE(SDL_WasInit(SDL_INIT_VIDEO)) << SDL_GetError();
      initInput();
      activateInput();
      Video::init();
      Video::installDevice(new SDLDevice);
      ASSERT_TRUE(Video::setDevice("OpenGL"));
   }
   void TearDown() override
   {
      if (IsSkipped())
         return;
      lockMouseInput(false);
      Video::destroy();
      Video::init();
      shutdownInput();
      SDL_Quit();
      Sim::shutdown();
      gGLCaps = GLCapabilities();
   }
};

/// A window test with the texture manager over the render device and a
/// clean resource cache into which tests put the images they load.
struct TextureWindowTest : WindowTest
{
   void SetUp() override
   {
      SKIP_WITHOUT_DISPLAY();
      WindowTest::SetUp();
      TextureManager::create();
      TextureManager::setDevice(getRenderTextureDevice());
      registerBitmapResourceTypes(*ResourceMgr::getShared());
   }
   void TearDown() override
   {
      if (IsSkipped())
         return;
      TextureManager::destroy();
      TextureManager::setDevice(nullptr);
      ResourceMgr::destroyShared();
      WindowTest::TearDown();
   }
};
