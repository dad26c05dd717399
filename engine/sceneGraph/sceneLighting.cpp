// The script function of the scene's lights.
#include "console/console.h"
#include "sceneGraph/sceneGraph.h"

ConsoleFunction(dumpLightManager, void, 0, 0, "dumpLightManager()")
{
   if (gClientSceneGraph)
      gClientSceneGraph->getLightManager().dump();
}
