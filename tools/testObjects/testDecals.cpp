// A script function that lists the decal manager's decals, for golden
// scripts (scriptrun registers it; the game never does).
#include "console/console.h"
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
