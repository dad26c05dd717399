// Script functions that throw combat items and read their bodies, for
// golden scripts (scriptrun registers them; the game never does).
#include "console/console.h"
#include "console/scriptVectors.h"
#include "console/sim.h"
#include "game/combat/combatItem.h"
#include "platform/platform.h"

namespace {

CombatItem* findItem(const char* name) { return dynamic_cast<CombatItem*>(Sim::findObject(name)); }

} // namespace

ConsoleFunction(testCombatItemLaunch, void, 4, 4, "testCombatItemLaunch(item, target, thrower)")
{
   if (CombatItem* item = findItem(argv[1]))
      item->launchTo(Con::scanVector(argv[2]), dynamic_cast<SceneObject*>(Sim::findObject(argv[3])));
}

ConsoleFunction(testCombatItemToss, void, 4, 4, "testCombatItemToss(item, direction, thrower)")
{
   if (CombatItem* item = findItem(argv[1]))
      item->tossForward(Con::scanVector(argv[2]), dynamic_cast<SceneObject*>(Sim::findObject(argv[3])));
}

/// "velocity X Y Z radius R sliding B brake X Y stopped B" of the server
/// copy's body; "" for no item.
ConsoleFunction(testCombatItemState, const char*, 2, 2, "testCombatItemState(item)")
{
   CombatItem* item = findItem(argv[1]);
   if (!item)
      return "";
   const Point3F v = item->getBodyVelocity();
   char* out = Con::getReturnBuffer(256);
   strFormat(out, 256, "velocity %.4f %.4f %.4f radius %g sliding %d brake %g %g stopped %d", v.x, v.y, v.z,
             item->getSphereRadius(), S32(item->isSliding()), item->getBrake().x, item->getBrake().y,
             S32(item->isStopNotified()));
   return out;
}

ConsoleFunction(testCombatItemMass, F32, 2, 2, "testCombatItemMass(item)")
{
   CombatItem* item = findItem(argv[1]);
   return item ? item->getBodyMass() : 0.0f;
}
