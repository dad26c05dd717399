// The engine services drawing needs and the game's window, for the programs
// that draw scenes (renderdemo, bench_render).
#include "renderScenes.h"

#include "app/engineStartup.h"
#include "console/console.h"
#include "console/sim.h"
#include "platform/platformSystem.h"
#include "platformSDL/platformVideo.h"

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
