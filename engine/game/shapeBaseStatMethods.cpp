// The statistics layer's script face: the 24 block-table variables and the
// five cheat switches, registered from one table, and ShapeBase's
// statistics methods.
#include "game/shapeBase.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "platform/platform.h"
#include "sceneGraph/simPath.h"

#include <algorithm>

namespace {

/// The difficulty names of the block variables, for indexes 1 to 4.
const char* const DifficultyNames[] = {"Easy", "Normal", "Hard", "Insane"};

// Pairs a variable name prefix with the table whose elements 1 to 4 the finished variables stand
// for. Both members are bare pointers: a row may be a temporary, but the table must stay in place
// for as long as the console knows the variables.
struct BlockVariableRow
{
   const char* prefix;
   F32* table;
};

struct SwitchRow
{
   const char* name;
   bool* value;
};

} // namespace

void ShapeBase::consoleInit()
{
   // Index 0 (any difficulty) has no variable: it keeps its default.
   BlockTables& t = smBlockTables;
   const BlockVariableRow rows[] = {
      {"CounterAttackBlockDamagePCTMin_", t.counterMin},
      {"CounterAttackBlockDamagePCTMax_", t.counterMax},
      {"BlockDamagePCTMin_", t.blockMin},
      {"BlockDamagePCTMax_", t.blockMax},
      {"PartialBlockDamagePCTMin_", t.partialMin},
      {"PartialBlockDamagePCTMax_", t.partialMax},
   };
   for (const BlockVariableRow& row : rows)
      for (U32 i = 1; i < DifficultyCount; ++i)
      {
         char name[64];
         // Index 1 is Easy, the first name, hence the i - 1. With the first row and i = 2 the name
         // becomes "CounterAttackBlockDamagePCTMin_Normal", for t.counterMin[2]. That prefix has
         // 31 characters and the longest difficulty name 6, so with the terminator 38 of the 64
         // bytes are used. The nullptr ends the argument list.
         strCopyList(name, sizeof(name), row.prefix, DifficultyNames[i - 1], nullptr);
         // The console gets the element's address, not its value, so a script assignment changes
         // the table itself.
         Con::addVariable(name, TypeF32, &row.table[i]);
      }
   const SwitchRow switches[] = {
      {"dovik::blockEverything", &smBlockEverything},
      {"dovik::killEmAll", &smKillEmAll},
      {"dovik::invulnerablePlayers", &smInvulnerablePlayers},
      {"dovik::invulnerableEnemies", &smInvulnerableEnemies},
      {"dovik::noCombat", &smNoCombat},
   };
   for (const SwitchRow& row : switches)
      Con::addVariable(row.name, TypeBool, row.value);
}

// Script arguments start at argv[2], after the method's name and the object. The two numbers in a
// registration count those entries too: 3, 3 means exactly one argument.
ConsoleMethod(ShapeBase, setHitPoints, void, 3, 3, "(hp)")
{
   object->setHitPoints(strToInt(argv[2]), true);
}

ConsoleMethod(ShapeBase, healHP, void, 3, 3, "(amount)")
{
   // Added in 64 bits so that the sum cannot wrap before the clamp: 2000000000 + 2000000000 gives
   // 4000000000, which is then cut to 2147483647. A negative amount takes hit points away.
   const S64 hp = S64(object->getHitPoints()) + strToInt(argv[2]);
   object->setHitPoints(S32(std::clamp<S64>(hp, S32_MIN, S32_MAX)), true);
}

ConsoleMethod(ShapeBase, healHPPercentage, void, 3, 3, "(percent)")
{
   // Becomes null if the object is deleted while its maximum is worked out; the check below then
   // stops before the object is touched again.
   SimObjectPtr<ShapeBase> self = object;
   // The cast comes before the multiplication, so the product is 64 bits wide. The division drops
   // the fraction: 25 percent of a maximum of 90 is 2250 / 100 = 22.
   const S64 heal = S64(strToInt(argv[2])) * object->getMaxHitPoints() / 100;
   if (!self)
      return;
   const S64 hp = S64(object->getHitPoints()) + heal;
   object->setHitPoints(S32(std::clamp<S64>(hp, S32_MIN, S32_MAX)), true);
}

ConsoleMethod(ShapeBase, getHitPoints, S32, 2, 2, "()") { return object->getHitPoints(); }
ConsoleMethod(ShapeBase, getMaxHitPoints, S32, 2, 2, "()") { return object->getMaxHitPoints(); }
ConsoleMethod(ShapeBase, getHPMaxBonus, S32, 2, 2, "()") { return object->getHPMaxBonus(); }

ConsoleMethod(ShapeBase, incrementHPMaxBonus, void, 2, 2, "()")
{
   object->setHPMaxBonus(object->getHPMaxBonus() + 1);
}

ConsoleMethod(ShapeBase, setHPMaxBonus, void, 3, 3, "(n)") { object->setHPMaxBonus(strToInt(argv[2])); }
ConsoleMethod(ShapeBase, refreshHitPoints, void, 2, 2, "()") { object->refreshHitPoints(); }
ConsoleMethod(ShapeBase, getLevel, S32, 2, 2, "()") { return object->getLevel(); }

ConsoleMethod(ShapeBase, getLevelStatObject, S32, 2, 2, "()")
{
   SimObject* entry = object->getLevelStatObject();
   // Script works with ids, so a missing entry is reported as 0 rather than as a null pointer.
   return entry ? S32(entry->getId()) : 0;
}

ConsoleMethod(ShapeBase, getXP, S32, 2, 2, "()") { return object->getXP(); }
ConsoleMethod(ShapeBase, setXP, void, 3, 3, "(xp)") { object->setXP(strToInt(argv[2])); }

ConsoleMethod(ShapeBase, getXPForCurrentLevel, S32, 2, 2, "()")
{
   return object->getXPForLevel(object->getLevel());
}

ConsoleMethod(ShapeBase, getXPForNextLevel, S32, 2, 2, "()")
{
   // Asks for the level after the present one; what a level past the last gives is decided by
   // getXPForLevel.
   return object->getXPForLevel(object->getLevel() + 1);
}

ConsoleMethod(ShapeBase, getCombatRating, S32, 2, 2, "()") { return object->getCombatRating(); }
ConsoleMethod(ShapeBase, getCombatRatingBonus, S32, 2, 2, "()")
{
   return object->getCombatRatingBonus();
}

ConsoleMethod(ShapeBase, incrementCombatRatingBonus, void, 2, 2, "()")
{
   object->setCombatRatingBonus(object->getCombatRatingBonus() + 1);
}

ConsoleMethod(ShapeBase, setCombatRatingBonus, void, 3, 3, "(n)")
{
   object->setCombatRatingBonus(strToInt(argv[2]));
}

ConsoleMethod(ShapeBase, getMagicRating, S32, 2, 2, "()") { return object->getMagicRating(); }
ConsoleMethod(ShapeBase, getToughness, S32, 2, 2, "()") { return object->getToughness(); }
ConsoleMethod(ShapeBase, getSpeed, S32, 2, 2, "()") { return object->getSpeed(); }
// Hands on getHitPointFraction unchanged: nothing is inverted or scaled to 100 here.
ConsoleMethod(ShapeBase, getDamagePercent, F32, 2, 2, "()") { return object->getHitPointFraction(); }

ConsoleMethod(ShapeBase, calculateDamage, void, 7, 8,
              "(damage, x, targetIsPartyMember, heal, weakness [, resistance])")
{
   (void)strToInt(argv[3]);  // read and ignored
   // argc is 8 when the optional last argument is given; reading argv[7] without this test would
   // go past the arguments. Leaving it out means a resistance of 0.
   const F32 resistance = argc > 7 ? strToFloat(argv[7]) : 0.0f;
   // The 1.0f and the final 1 are fixed here, so script has no way to choose those two parameters.
   object->calculateDamage(strToInt(argv[2]), strToBool(argv[4]), strToBool(argv[5]), 1.0f,
                           strToFloat(argv[6]), resistance, 1);
}

ConsoleMethod(ShapeBase, clearPrecalculatedDamage, void, 2, 2, "()")
{
   object->clearPrecalculatedDamage();
}

ConsoleMethod(ShapeBase, isAlive, bool, 2, 2, "()") { return object->getHitPoints() > 0; }

ConsoleMethod(ShapeBase, addDamageBuff, void, 4, 4, "(amount, seconds)")
{
   object->addBuff(ShapeBase::DamageBuff, strToInt(argv[2]), strToInt(argv[3]));
}

ConsoleMethod(ShapeBase, addDefenseBuff, void, 4, 4, "(amount, seconds)")
{
   object->addBuff(ShapeBase::DefenseBuff, strToInt(argv[2]), strToInt(argv[3]));
}

ConsoleMethod(ShapeBase, addInitiativeBuff, void, 4, 4, "(amount, seconds)")
{
   object->addBuff(ShapeBase::InitiativeBuff, strToInt(argv[2]), strToInt(argv[3]));
}

ConsoleMethod(ShapeBase, getDamageBuff, S32, 2, 2, "()")
{
   return object->getBuffAmount(ShapeBase::DamageBuff);
}

ConsoleMethod(ShapeBase, getDefenseBuff, S32, 2, 2, "()")
{
   return object->getBuffAmount(ShapeBase::DefenseBuff);
}

ConsoleMethod(ShapeBase, getInitiativeBuff, S32, 2, 2, "()")
{
   return object->getBuffAmount(ShapeBase::InitiativeBuff);
}

ConsoleMethod(ShapeBase, clearBuffs, void, 2, 2, "()") { object->clearBuffs(); }

ConsoleMethod(ShapeBase, findTimerBank, S32, 2, 2, "()")
{
   SimObject* bank = object->findTimerBank();
   return bank ? S32(bank->getId()) : 0;
}

ConsoleMethod(ShapeBase, currentAttackIsFatal, bool, 2, 2, "()")
{
   // Equality counts as fatal: 30 points of precalculated damage against 30 hit points gives true,
   // 29 gives false.
   return object->getPrecalculatedDamage() >= object->getHitPoints();
}

ConsoleMethod(ShapeBase, isBeingDamaged, bool, 2, 2, "()")
{
   // Strictly above zero, so neither zero nor a negative amount counts as being damaged.
   return object->getPrecalculatedDamage() > 0;
}

ConsoleMethod(ShapeBase, setProtectionsFromMarker, void, 3, 3, "(marker)")
{
   // Protection set by script wins over markers: while the flag from setProtectionByScript is on,
   // the marker is not even looked up.
   if (object->isProtectedByScript())
      return;
   // An unknown object, or one that is not a Marker, turns into null in the cast and is passed on
   // as null.
   object->setProtectionsFromMarker(dynamic_cast<Marker*>(Sim::findObject(argv[2])));
}

ConsoleMethod(ShapeBase, clearProtections, void, 2, 2, "()") { object->clearProtections(); }

ConsoleMethod(ShapeBase, setProtectionByScript, void, 3, 3, "(on)")
{
   object->setProtectedByScript(strToBool(argv[2]));
}

ConsoleMethod(ShapeBase, isProtectedByScript, bool, 2, 2, "()")
{
   return object->isProtectedByScript();
}

ConsoleMethod(ShapeBase, isProtected, bool, 3, 3, "(melee)")
{
   return object->isProtected(strToBool(argv[2]));
}

// True when at least one increase flag is set; the methods below test a single flag each.
ConsoleMethod(ShapeBase, levelIncreased, bool, 2, 2, "()") { return object->getIncreaseFlags() != 0; }

ConsoleMethod(ShapeBase, hitPointsIncreased, bool, 2, 2, "()")
{
   // The masked value is some bit or zero, and the bool return type turns a bit in any position
   // into true.
   return object->getIncreaseFlags() & ShapeBase::HitPointsIncreased;
}

ConsoleMethod(ShapeBase, combatRatingIncreased, bool, 2, 2, "()")
{
   return object->getIncreaseFlags() & ShapeBase::CombatIncreased;
}

ConsoleMethod(ShapeBase, magicRatingIncreased, bool, 2, 2, "()")
{
   return object->getIncreaseFlags() & ShapeBase::MagicIncreased;
}

ConsoleMethod(ShapeBase, toughnessIncreased, bool, 2, 2, "()")
{
   return object->getIncreaseFlags() & ShapeBase::ToughnessIncreased;
}

ConsoleMethod(ShapeBase, speedIncreased, bool, 2, 2, "()")
{
   return object->getIncreaseFlags() & ShapeBase::SpeedIncreased;
}

// Script finds the method by exactly this spelling, which differs from the C++ method's name;
// changing it would break the scripts that call it.
ConsoleMethod(ShapeBase, setAlwayTakeCriticalHit, void, 3, 3, "(on)")
{
   object->setAlwaysTakeCriticalHit(strToBool(argv[2]));
}

ConsoleMethod(ShapeBase, setStatBonusObj, void, 3, 3, "(object)")
{
   object->setStatBonusObject(Sim::findObject(argv[2]));
}
