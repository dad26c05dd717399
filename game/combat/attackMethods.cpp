// The attack's script methods.  Object arguments are names or ids; one that
// finds no object of the class asked for counts as none.
#include "console/console.h"
#include "console/scriptVectors.h"
#include "console/simSet.h"
#include "game/combat/attack.h"
#include "game/combat/attackDebugRenderer.h"
#include "game/combat/combatMethods_local.h"
#include "game/combat/party.h"
#include "game/player.h"
#include "platform/platform.h"

using CombatMethods::findArgument;
using CombatMethods::idOf;

// The argument counts include argv[0], the method's name, and argv[1], the object, so script
// passes four or five arguments starting at argv[2].
ConsoleMethod(Attack, attackTrigger, void, 6, 7,
              "(attacker, opposingParty, useOpponent, propGroup, [debugRenderer])")
{
   // Choosing targets may run script: what is used afterwards is checked
   // to live before it is touched.
   SimObjectGuard<Attack> self = object;
   SimObjectGuard<Player> attacker = findArgument<Player>(argv[2]);
   SimObjectGuard<AttackDebugRenderer> renderer =
       argc > 6 ? findArgument<AttackDebugRenderer>(argv[6]) : nullptr;
   // Most attacks pass "" for no prop group: no object is named by the
   // empty text, so it is not looked up.
   SimGroup* propGroup = argv[5][0] ? findArgument<SimGroup>(argv[5]) : nullptr;
   object->attackTrigger(attacker, findArgument<Party>(argv[3]), strToBool(argv[4]), propGroup);
   // self is tested first because debugRenderingOn is read through it. An attacker deleted during
   // the call arrives as none, and showAttack then does nothing.
   if (self && renderer && self->debugRenderingOn)
      renderer->showAttack(self, attacker);
}

ConsoleMethod(Attack, calculateDamage, S32, 7, 9,
              "(weaponRating, bonusPercent, magicRating, unused, targetIsPlayerCharacter, "
              "[ratingBonus], [multiplier])")
{
   // Omitted trailing arguments count as 1. With argc at 8 the rating bonus comes from script and
   // the multiplier stays 1.
   const F32 ratingBonus = argc > 7 ? strToFloat(argv[7]) : 1.0f;
   const F32 multiplier = argc > 8 ? strToFloat(argv[8]) : 1.0f;
   // argv[5] is the unused argument and is skipped, so the character flag comes from argv[6].
   return object->calculateDamage(strToInt(argv[2]), strToInt(argv[3]), strToInt(argv[4]), strToBool(argv[6]),
                                  ratingBonus, multiplier);
}

ConsoleMethod(Attack, applyDamage, void, 2, 2, "()") { object->applyDamage(); }

ConsoleMethod(Attack, isDamageApplied, bool, 2, 2, "()") { return object->damageApplied; }

// Scales damage that calculateDamage left waiting, so it belongs between that call and
// applyDamage.
ConsoleMethod(Attack, modifyDamage, void, 3, 3, "(factor)") { object->modifyDamage(strToFloat(argv[2])); }

ConsoleMethod(Attack, checkForAIBlock, void, 3, 3, "(defender)")
{
   object->checkForAIBlock(findArgument<Player>(argv[2]));
}

ConsoleMethod(Attack, attemptBlock, S32, 4, 4, "(targetIndex, lock)")
{
   return object->attemptBlock(strToInt(argv[2]), strToBool(argv[3]));
}

// This and the three setters below only store the state. The waiting damage stays as it is until
// attemptBlock runs.
ConsoleMethod(Attack, setBlockStateCounterattack, void, 2, 2, "()")
{
   object->setBlockState(Attack::Counterattack);
}

ConsoleMethod(Attack, setBlockStateBlockable, void, 2, 2, "()") { object->setBlockState(Attack::Blockable); }

ConsoleMethod(Attack, setBlockStatePartiallyBlockable, void, 2, 2, "()")
{
   object->setBlockState(Attack::PartiallyBlockable);
}

ConsoleMethod(Attack, setBlockStateUnblockable, void, 2, 2, "()") { object->setBlockState(Attack::Unblockable); }

ConsoleMethod(Attack, setTargetPosition, void, 3, 3, "(object)")
{
   // Looked up without a class because setTargetPosition itself tells characters from cover props.
   // A name that finds nothing aims at the origin.
   object->setTargetPosition(Sim::findObject(argv[2]));
}

ConsoleMethod(Attack, setTargetPositionWithPosition, void, 3, 3, "(\"x y z\")")
{
   Point3F point;
   // Text that does not parse keeps the earlier aim and lists, while a good point empties the
   // lists.
   if (Con::scanWorldVector(argv[0], argv[2], &point))
      object->setTargetPoint(point);
}

// Slots whose target was deleted still count, so getTargetedPlayer may find none at an index below
// this number.
ConsoleMethod(Attack, getNumTargets, S32, 2, 2, "()") { return S32(object->getTargetCount()); }

// Counts the "propName" entries up to the first empty one, not the props chosen for this use. With
// entries 0, 1 and 3 filled the answer is 2.
ConsoleMethod(Attack, getNumProps, S32, 2, 2, "()") { return object->getNumPropNames(); }

// Answers the factor kept in the use state, not the damageModifier tuning field. It is 1 on a new
// attack.
ConsoleMethod(Attack, getDamageModifier, F32, 2, 2, "()") { return object->lastDamageFactor; }

ConsoleMethod(Attack, getAttackingPlayer, S32, 2, 2, "()") { return idOf(object->attackingPlayer); }

ConsoleMethod(Attack, getTargetedPlayer, S32, 3, 3, "(index)")
{
   return idOf(object->getTarget(strToInt(argv[2])));
}
