// What golden scripts read of weapons and cover props that script cannot
// (scriptrun registers these).
//
//   testWeaponState(player)             "weapon persistentProp lockdownNode"
//                                        (0 and "-" for none)
//   testPropAt(player, mountPoint)       the name of the state prop mounted
//                                        there, 0 for none
//   testNodeControl(player, node)        the animation-control bits of the
//                                        node on the client copy
//   testCoverProp(prop)                  "hitPoints pending selected states"
//                                        of either copy
//   testCoverPendingDamage(prop, amount) an attack's computed damage
//   testCoverApplyDamage(prop)           an attack's hit landing
#include "console/console.h"
#include "console/sim.h"
#include "game/combat/combatStatePropInstance.h"
#include "game/player.h"
#include "sim/sceneObject.h"
#include "ts/tsShapeInstance.h"
#include "platform/platform.h"

namespace {

CombatStatePropInstance* findCover(const char* text)
{
   CombatStatePropInstance* prop = nullptr;
   if (!Sim::findObject(text, prop))
      Con::errorf("no such cover prop: %s", text);
   return prop;
}

Player* findPlayer(const char* text)
{
   Player* player = nullptr;
   if (!Sim::findObject(text, player))
      Con::errorf("no such player: %s", text);
   return player;
}

const char* nameOrDash(const char* name) { return name && name[0] ? name : "-"; }

} // namespace

ConsoleFunction(testWeaponState, const char*, 2, 2, "testWeaponState(player)")
{
   Player* player = findPlayer(argv[1]);
   if (!player)
      return "";
   SimDataBlock* weapon = player->getWeapon();
   char* out = Con::getReturnBuffer(600);
   strFormat(out, 600, "%s %s %d", weapon ? nameOrDash(weapon->getName()) : "0",
             nameOrDash(player->getPersistentPropName()), player->getLockdownNode());
   return out;
}

ConsoleFunction(testPropAt, const char*, 3, 3, "testPropAt(player, mountPoint)")
{
   Player* player = findPlayer(argv[1]);
   MountedStateProp* prop = player ? player->findStatePropInstance(strToInt(argv[2])) : nullptr;
   return prop ? nameOrDash(prop->getPropObject()->getName()) : "0";
}

ConsoleFunction(testNodeControl, S32, 3, 3, "testNodeControl(player, node)")
{
   Player* player = findPlayer(argv[1]);
   Player* client = player && !player->isGhost() ? player->getClientObject() : player;
   TSShapeInstance* instance = client ? client->getShapeInstance() : nullptr;
   TSShape* shape = instance ? instance->getShape() : nullptr;
   const S32 nameIndex = shape ? shape->findName(argv[2]) : -1;
   const S32 node = nameIndex < 0 ? -1 : shape->findNode(nameIndex);
   return node < 0 ? -1 : S32(instance->getNodeAnimationState(node));
}

ConsoleFunction(testCoverProp, const char*, 2, 2, "testCoverProp(prop)")
{
   CombatStatePropInstance* prop = findCover(argv[1]);
   if (!prop)
      return "";
   char* out = Con::getReturnBuffer(64);
   strFormat(out, 64, "%d %d %d %u", prop->getHitPoints(), prop->getPendingDamage(), prop->isSelected() ? 1 : 0,
             prop->getStateCount());
   return out;
}

ConsoleFunction(testCoverPendingDamage, void, 3, 3, "testCoverPendingDamage(prop, amount)")
{
   if (CombatStatePropInstance* prop = findCover(argv[1]))
      prop->setPendingDamage(strToInt(argv[2]));
}

ConsoleFunction(testCoverApplyDamage, void, 2, 2, "testCoverApplyDamage(prop)")
{
   if (CombatStatePropInstance* prop = findCover(argv[1]))
      prop->applyPendingDamage();
}
