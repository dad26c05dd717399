// Script functions that list the decal manager's decals and preload a decal
// datablock as a client would, for golden scripts (scriptrun registers them;
// the game never does).
#include "console/console.h"
#include "console/sim.h"
#include "sceneGraph/decalData.h"
#include "sceneGraph/decalManager.h"

/// One line per decal: datablock, colour, fade, scale and its first corner.
ConsoleFunction(testListDecals, void, 1, 1, "testListDecals()")
{
   if (!gDecalManager)
      return;
   Con::printf("%u decals", gDecalManager->getDecalCount());
   for (U32 i = 0; i < gDecalManager->getDecalCount(); ++i)
   {
      const DecalInstance& d = gDecalManager->getDecal(i);
      Con::printf("  %s: colour %g %g %g %g, fade %g, scale %g, corner %g %g %g",
                  d.dataBlock->getName() ? d.dataBlock->getName() : "", d.color.red,
                  d.color.green, d.color.blue, d.color.alpha, d.fade, d.scale, d.corners[0].x,
                  d.corners[0].y, d.corners[0].z);
   }
}

/// Preloads a decal datablock as a client does (its texture loaded).
ConsoleFunction(testClientPreload, bool, 2, 2, "testClientPreload(datablock)")
{
   DecalData* data;
   if (!Sim::findObject(argv[1], data))
      return false;
   char error[SimDataBlock::PreloadErrorSize] = {};
   return data->preload(false, error);
}
