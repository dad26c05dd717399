// Script functions that sample the server path manager, for golden scripts
// (scriptrun registers them; the game never does).
#include "console/console.h"
#include "platform/platform.h"
#include "sceneGraph/pathManager.h"

/// The position and the rotation quaternion (x, y, z, w) at a time.
ConsoleFunction(testPathPosition, const char*, 3, 3, "testPathPosition(pathId, ms)")
{
   Point3F position;
   QuatF rotation;
   if (gServerPathManager)
      gServerPathManager->getPathPosition(strToInt(argv[1]), strToFloat(argv[2]), position,
                                          rotation);
   char* buffer = Con::getReturnBuffer(256);
   strFormat(buffer, 256, "%g %g %g %g %g %g %g", position.x, position.y, position.z, rotation.x,
             rotation.y, rotation.z, rotation.w);
   return buffer;
}

/// The animation to play at a time, or "".
ConsoleFunction(testPathWaitAnimation, const char*, 3, 3, "testPathWaitAnimation(pathId, ms)")
{
   StringTableEntry name = gServerPathManager ? gServerPathManager->getWaitAnimation(
                                                    strToInt(argv[1]), strToFloat(argv[2]))
                                              : nullptr;
   return name ? name : "";
}
