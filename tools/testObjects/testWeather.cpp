// Test script functions that read the weather objects, for golden scripts
// (scriptrun registers them; the game never does).
//
//   testPrecipitationDrops(precipitation)
//      The drops the object keeps (a client copy's; a server copy has
//      none); "" for anything but a Precipitation.
#include "console/console.h"
#include "console/sim.h"
#include "game/fx/precipitation.h"
#include "platform/platform.h"

ConsoleFunction(testPrecipitationDrops, const char*, 2, 2, "testPrecipitationDrops(precipitation)")
{
   auto* rain = dynamic_cast<Precipitation*>(Sim::findObject(argv[1]));
   if (!rain)
      return "";
   char* out = Con::getReturnBuffer(16);
   strFormat(out, 16, "%u", rain->getDropCount());
   return out;
}
