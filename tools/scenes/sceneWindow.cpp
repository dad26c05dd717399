// The engine services drawing needs and the game's window, for the programs
// that draw scenes (renderdemo, bench_render).
#include "renderScenes.h"

#include "console/console.h"
#include "console/sim.h"
#include "core/frameAllocator.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "platform/platformAssert.h"
#include "platform/platformSystem.h"
#include "platformSDL/platformInit.h"
#include "platformSDL/platformVideo.h"
#include "render/shader.h"

#include <cstdio>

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
   installAssertSink();
   FrameAllocator::init();
   StringTable::create();
   TextureManager::create();
   registerBitmapResourceTypes(*ResourceMgr::getShared());
   Con::init();
   Sim::init();
   initPlatform();
   installShaderHooks();
   initVideo(Point2I(800, 600), title);
}

void closeSceneWindow()
{
   Sim::shutdown();
   shutdownPlatform();
   Con::shutdown();
   ResourceMgr::destroyShared();
   TextureManager::destroy();
   Con::removeOutputListener(printErrors);
   FrameAllocator::destroy();
   StringTable::destroy();
   destroyAssertSink();
}
