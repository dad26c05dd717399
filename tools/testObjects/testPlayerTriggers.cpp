// Script functions that fire a character's animation triggers at will and
// read what its trigger dispatcher keeps, for golden scripts (scriptrun
// registers them; the game never does).
//   testFirePlayerTriggers(player, sequence)
//      Marks every trigger of that sequence of the object's own shape
//      instance as fired, as an animation passing them all in one frame
//      would; the count marked (-1 without the object or the sequence).
//   testPlayerTriggerState(player)
//      "effects S1 .. S5 trails T0 .. T3 weapon W0 .. W3": the emitter
//      slots of the five generic attack effects and the trail slots of the
//      body and weapon trails of that very object (-1 for none).
//   testPlayerTrail(player, n, weapon)
//      "nodeA nodeB r g b a lifetime" of body trail n (weapon trail n when
//      weapon is true); "" when none runs.
//   testToonChannel(channel)
//      "target fadeIn hold fadeOut" of a colour channel (0 intensity,
//      1 saturation, 2 hue): its target and the seconds its phases have left.
//   testSetAttackBlockResult(attack, result)
//      Sets the block result a resolved block leaves (2 blocked, 3 countered).
#include "console/console.h"
#include "console/sim.h"
#include "game/combat/attack.h"
#include "game/player.h"
#include "platform/platform.h"
#include "render/toonColor.h"
#include "ts/tsShapeInstance.h"

#include <cmath>

namespace {

Player* findPlayer(const char* name) { return dynamic_cast<Player*>(Sim::findObject(name)); }

} // namespace

ConsoleFunction(testFirePlayerTriggers, S32, 3, 3, "testFirePlayerTriggers(player, sequence)")
{
   Player* player = findPlayer(argv[1]);
   TSShapeInstance* instance = player ? player->getShapeInstance() : nullptr;
   TSShape* shape = instance ? instance->getShape() : nullptr;
   const S32 nameIndex = shape ? shape->findName(argv[2]) : -1;
   const S32 sequence = nameIndex >= 0 ? shape->findSequence(nameIndex) : -1;
   if (sequence < 0)
      return -1;
   const TSShape::Sequence& seq = shape->sequences[sequence];
   S32 count = 0;
   for (S32 i = 0; i < seq.numTriggers; ++i)
   {
      const TSShape::Trigger& trigger = shape->triggers[size_t(seq.firstTrigger + i)];
      instance->setFiredTrigger(trigger.index, true);
      ++count;
   }
   return count;
}

ConsoleFunction(testPlayerTriggerState, const char*, 2, 2, "testPlayerTriggerState(player)")
{
   Player* player = findPlayer(argv[1]);
   if (!player)
      return "";
   char* out = Con::getReturnBuffer(256);
   strFormat(out, 256, "effects %d %d %d %d %d trails %d %d %d %d weapon %d %d %d %d",
             player->getAttackEffectSlot(1), player->getAttackEffectSlot(2), player->getAttackEffectSlot(3),
             player->getAttackEffectSlot(4), player->getAttackEffectSlot(5), player->getMotionTrailSlot(0),
             player->getMotionTrailSlot(1), player->getMotionTrailSlot(2), player->getMotionTrailSlot(3),
             player->getWeaponMotionTrailSlot(0), player->getWeaponMotionTrailSlot(1),
             player->getWeaponMotionTrailSlot(2), player->getWeaponMotionTrailSlot(3));
   return out;
}

ConsoleFunction(testPlayerTrail, const char*, 4, 4, "testPlayerTrail(player, n, weapon)")
{
   Player* player = findPlayer(argv[1]);
   const S32 n = strToInt(argv[2]);
   const bool weapon = strToBool(argv[3]);
   if (!player || !player->getDataBlock() || n < 0 || n >= 4)
      return "";
   TSShapeInstance* instance = player->getShapeInstance();
   const S32 slot = weapon ? player->getWeaponMotionTrailSlot(n) : player->getMotionTrailSlot(n);
   if (weapon)
   {
      const S32 mount = player->getDataBlock()->weaponMotionMountNumber[n];
      const bool mounted = mount >= 0 && mount < S32(ShapeBase::MaxMountedImages) &&
                           player->getMountedImageData(U32(mount));
      instance = mounted ? player->getMountedImage(U32(mount)).shapeInstance.get() : nullptr;
   }
   const TSShapeInstance::MotionTrail* trail = instance ? instance->getMotionTrail(slot) : nullptr;
   if (!trail)
      return "";
   TSShape* shape = instance->getShape();
   auto nodeName = [shape](S32 node) { return node >= 0 ? shape->getName(shape->nodes[node].nameIndex) : ""; };
   char* out = Con::getReturnBuffer(256);
   strFormat(out, 256, "%s %s %g %g %g %g %g", nodeName(trail->nodeA), nodeName(trail->nodeB), trail->color.red,
             trail->color.green, trail->color.blue, trail->color.alpha,
             trail->fadeRate > 0.0f ? std::round(100.0f / trail->fadeRate) / 100.0f : 0.0f);
   return out;
}

ConsoleFunction(testToonChannel, const char*, 2, 2, "testToonChannel(channel)")
{
   const U32 channel = U32(strToInt(argv[1]));
   if (channel >= ToonChannelCount)
      return "";
   const ToonColorChannel& c = getToonColorChannel(channel);
   char* out = Con::getReturnBuffer(128);
   strFormat(out, 128, "%g %g %g %g", c.target, c.fadeInLeft, c.holdLeft, c.fadeOutLeft);
   return out;
}

/// Sets an attack's block result as a resolved block would (2 blocked,
/// 3 countered, 0 landed).
ConsoleFunction(testSetAttackBlockResult, void, 3, 3, "testSetAttackBlockResult(attack, result)")
{
   if (auto* attack = dynamic_cast<Attack*>(Sim::findObject(argv[1])))
      attack->blockResult = strToInt(argv[2]);
}
