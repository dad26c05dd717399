// The engine services drawing needs, the game's window and the window-pixel
// frame, for the programs that draw scenes (renderdemo, bench_render,
// bench_text) and the window tests.
#include "renderScenes.h"

#include "app/engineStartup.h"
#include "console/console.h"
#include "console/sim.h"
#include "platform/platformSystem.h"
#include "platformSDL/platformVideo.h"
#include "render/renderDevice.h"

#include <cstdio>
#include <cstdlib>

namespace {

void printErrors(U32 level, const char* text)
{
   if (level == Con::Error)
      std::fprintf(stderr, "%s\n", text);
}

} // namespace

void openSceneWindow(const char* title)
{
   setDialogsInteractive(false);
   Con::addOutputListener(printErrors);
   if (!startEngine())
      std::exit(1);
   Sim::init();
   initVideo(Point2I(800, 600), title);
}

void closeSceneWindow()
{
   Sim::shutdown();
   shutdownEngine();
   Con::removeOutputListener(printErrors);
}

void beginWindowPixelFrame()
{
   setViewportRect(RectF(0, 0, 800, 600));
   loadOrthoProjection(0, 800, 600, 0, -1, 1);
   loadIdentityMatrix(MatrixView);
   loadIdentityMatrix(MatrixWorld);
   setDepthFunc(0);
   setCullMode(0);
   clearBuffers(ClearColorBuffer | ClearDepthBuffer | ClearStencilBuffer, 0, 0, 0, 1);
}
