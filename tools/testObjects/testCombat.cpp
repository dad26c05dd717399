// What golden scripts read of combat that script cannot (scriptrun
// registers these).
//
//   testComradeMultiplier(director)   the comrade initiative multiplier
//   testInitiativeRunning(director)   whether the initiative runs
//   testInitiativePaused(director, playerId)
//                                     isInitiativePaused for one fighter's bank
//   testCurrentDirector()             the current director's id, 0 for none
//   testInCombat(player)              the fighter's in-combat flag
//   testRingMode(player)              the ring under the fighter
//   testPerfectSpecialKills(player)   the count the victory screen reads
//   testAddWeaponDamageBonus(player, amount)   the attack's overkill bonus
//   testCombatProximity(player)       one run of the controlled character's
//                                     combat proximity test
//   testCombatProxyPosition(player, useReturnMarker)
//                                     where attack moves take the fighter to be
//   testRollOf(seed)                  the AI's draw (0 to 99) for its next
//                                     attack after setRandomSeed(seed)
//   testPauseCount(bank)              the timer bank's nested pause count
//   testAddInventoryProxy(inventory, thing, className)
//                                     adds the thing as if it were of that
//                                     class (one more), for the kinds whose
//                                     own classes script cannot make yet
#include "console/console.h"
#include "console/sim.h"
#include "game/combat/combatDirector.h"
#include "game/combat/initiativeTimerBank.h"
#include "game/combat/inventory.h"
#include "game/player.h"
#include "math/mRandom.h"

namespace {

template <class T> T* objectOf(const char* name)
{
   T* object = nullptr;
   if (!Sim::findObject(name, object))
      Con::errorf("no such object: %s", name);
   return object;
}

} // namespace

ConsoleFunction(testComradeMultiplier, F32, 2, 2, "testComradeMultiplier(director)")
{
   auto* director = objectOf<CombatDirector>(argv[1]);
   return director ? director->comradeInitiativeMultiplier : 0.0f;
}

ConsoleFunction(testInitiativeRunning, bool, 2, 2, "testInitiativeRunning(director)")
{
   auto* director = objectOf<CombatDirector>(argv[1]);
   return director && director->initiativeRunning;
}

ConsoleFunction(testInitiativePaused, bool, 3, 3, "testInitiativePaused(director, playerId)")
{
   auto* director = objectOf<CombatDirector>(argv[1]);
   return director && director->isInitiativePaused(strToInt(argv[2]));
}

ConsoleFunction(testCurrentDirector, S32, 1, 1, "testCurrentDirector()")
{
   CombatDirector* director = CombatDirector::getCurrent();
   return director ? S32(director->getId()) : 0;
}

ConsoleFunction(testInCombat, bool, 2, 2, "testInCombat(player)")
{
   auto* player = objectOf<Player>(argv[1]);
   return player && player->isInCombat();
}

ConsoleFunction(testRingMode, S32, 2, 2, "testRingMode(player)")
{
   auto* player = objectOf<Player>(argv[1]);
   return player ? player->getRingMode() : 0;
}

ConsoleFunction(testPerfectSpecialKills, S32, 2, 2, "testPerfectSpecialKills(player)")
{
   auto* player = objectOf<Player>(argv[1]);
   return player ? player->getPerfectSpecialKills() : 0;
}

ConsoleFunction(testRollOf, S32, 2, 2, "testRollOf(seed)")
{
   // The generator is left where the seed put it.
   const S32 before = globalRandom.getState();
   globalRandom.setSeed(strToInt(argv[1]));
   const S32 roll = S32(U32(globalRandom.randI()) % 100);
   globalRandom.setSeed(before);
   return roll;
}

ConsoleFunction(testAddWeaponDamageBonus, S32, 3, 3, "testAddWeaponDamageBonus(player, amount)")
{
   auto* player = objectOf<Player>(argv[1]);
   return player ? player->addWeaponDamageBonus(strToInt(argv[2])) : 0;
}

ConsoleFunction(testCombatProximity, void, 2, 2, "testCombatProximity(player)")
{
   if (auto* player = objectOf<Player>(argv[1]))
      player->testForCombatProximity();
}

ConsoleFunction(testCombatProxyPosition, const char*, 3, 3, "testCombatProxyPosition(player, useReturnMarker)")
{
   auto* player = objectOf<Player>(argv[1]);
   if (!player)
      return "";
   const Point3F at = player->getCombatProxyPosition(strToBool(argv[2]));
   char* text = Con::getReturnBuffer(64);
   strFormat(text, 64, "%g %g %g", at.x, at.y, at.z);
   return text;
}

ConsoleFunction(testPauseCount, S32, 2, 2, "testPauseCount(bank)")
{
   auto* bank = objectOf<InitiativeTimerBank>(argv[1]);
   return bank ? S32(bank->pauseCount) : 0;
}

ConsoleFunction(testAddInventoryProxy, bool, 4, 4, "testAddInventoryProxy(inventory, thing, className)")
{
   auto* inventory = objectOf<Inventory>(argv[1]);
   SimObject* thing = objectOf<SimObject>(argv[2]);
   return inventory && thing && inventory->addItemOfClass(thing, argv[3], false, 1);
}
