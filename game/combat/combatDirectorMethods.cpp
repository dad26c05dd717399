// The combat director's script methods: combats and parties, the flags,
// the initiative switches, then the queue's add methods.  A player or party
// argument must find an object of that class, else the method does nothing
// and answers 0 or false.
#include "console/console.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "game/combat/aiBehaviourModifier.h"
#include "game/combat/combatMethods_local.h"
#include "game/combat/combatDirector.h"
#include "game/combat/party.h"
#include "game/player.h"
#include "platform/platform.h"

using CombatMethods::findArgument;
using CombatMethods::idOf;

namespace {

/// The script methods' player id: -1 (every bank) when absent.
S32 playerIdArgument(S32 argc, const char** argv)
{
   // An explicit -1 means the same as leaving the argument out, since AllBanks is -1.
   return argc > 2 ? strToInt(argv[2]) : CombatDirector::AllBanks;
}

/// A record with the fields every add method reads the same way.
CombatQueueItem* newItem(CombatDirector* director, const char* button, const char* attackers, const char* opponent)
{
   // The record comes cleared, so whatever a caller leaves unset keeps its cleared value. The
   // caller must end by passing it to insertQueueItem or insertCounterattack, which take the
   // record over; until then no queue holds it.
   CombatQueueItem* item = director->newQueueItem();
   item->buttonDataId = strToInt(button);
   CombatQueueItem::setText(item->attackerNames, attackers);
   CombatQueueItem::setText(item->opponentName, opponent);
   return item;
}

} // namespace

// --- combats and parties ---------------------------------------------------------------------

ConsoleMethod(CombatDirector, beginCombat, bool, 3, 3, "(group)")
{
   return object->beginCombat(findArgument<SimGroup>(argv[2]));
}

ConsoleMethod(CombatDirector, endCombat, void, 2, 2, "()") { object->endCombat(); }

ConsoleMethod(CombatDirector, setParties, void, 4, 4, "(playerParty, enemyParty)")
{
   object->setParties(findArgument<Party>(argv[2]), findArgument<Party>(argv[3]));
}

ConsoleMethod(CombatDirector, getParty, S32, 3, 3, "(player)")
{
   return idOf(object->getParty(findArgument<Player>(argv[2])));
}

ConsoleMethod(CombatDirector, getOpposingParty, S32, 3, 3, "(player)")
{
   return idOf(object->getOpposingParty(findArgument<Player>(argv[2])));
}

ConsoleMethod(CombatDirector, addToEnemyParty, void, 3, 4, "(player, [atCombatStart])")
{
   // argc is tested first so that argv[3] is read only when it was given; left out, the player
   // counts as one who joins a running combat.
   object->addToEnemyParty(findArgument<Player>(argv[2]), argc > 3 && strToBool(argv[3]));
}

ConsoleMethod(CombatDirector, removeFromEnemyParty, void, 3, 3, "(player)")
{
   object->removeFromEnemyParty(findArgument<Player>(argv[2]));
}

// --- flags ---------------------------------------------------------------------------------

ConsoleMethod(CombatDirector, combatIsActive, bool, 2, 2, "()") { return object->combatActive; }

ConsoleMethod(CombatDirector, setCombatActive, void, 3, 3, "(active)")
{
   // Sets the flag alone: unlike beginCombat and endCombat it readies no party and leaves the
   // queue as it is.
   object->combatActive = strToBool(argv[2]);
}

// Script owes this call after each request it was handed; without it the tick keeps waiting and
// nothing more leaves the queue. Nothing is dequeued here: the rest of the pause still has to run
// out first, at the default 0.5 s about 16 ticks of 32 ms.
ConsoleMethod(CombatDirector, doNextAttack, void, 2, 2, "()") { object->waitingForNextAttack = false; }

// Leaves attackDelay itself alone; the flag is a request that the tick uses up once, when it would
// start the next pause.
ConsoleMethod(CombatDirector, eraseAttackDelay, void, 2, 2, "()") { object->skipNextAttackDelay = true; }

ConsoleMethod(CombatDirector, pauseCombat, void, 3, 3, "(paused)")
{
   object->combatPaused = strToBool(argv[2]);
   // This works through the running switch, not through the pause count. Ending the pause
   // therefore restarts every bank, also one that stopInitiative had stopped before, while earlier
   // pauseInitiative calls stay counted. Pausing twice is undone by a single pauseCombat(false).
   object->setInitiativeActive(!object->combatPaused, CombatDirector::AllBanks);
}

ConsoleMethod(CombatDirector, setItemBeingThrown, void, 3, 3, "(thrown)")
{
   object->itemBeingThrown = strToBool(argv[2]);
}

ConsoleMethod(CombatDirector, setEnemyBeingTargeted, void, 3, 3, "(targeted)")
{
   object->enemyBeingTargeted = strToBool(argv[2]);
}

ConsoleMethod(CombatDirector, setPreparingSpecialAttackFlag, void, 3, 3, "(preparing)")
{
   object->preparingSpecialAttack = strToBool(argv[2]);
}

ConsoleMethod(CombatDirector, preparingSpecialAttack, bool, 2, 2, "()") { return object->preparingSpecialAttack; }

ConsoleMethod(CombatDirector, setFullDamageSpecialAttackFlag, void, 3, 3, "(fullDamage)")
{
   object->isFullDamageSpecialAttack = strToBool(argv[2]);
}

ConsoleMethod(CombatDirector, isFullDamageSpecialAttack, bool, 2, 2, "()")
{
   return object->isFullDamageSpecialAttack;
}

ConsoleMethod(CombatDirector, incrementComradeInitiativeMultiplier, void, 2, 2, "()")
{
   object->incrementComradeInitiativeMultiplier();
}

// --- initiative ----------------------------------------------------------------------------

ConsoleMethod(CombatDirector, stopInitiative, void, 2, 3, "([playerId])")
{
   // A plain switch without a count: two stops are undone by one restartInitiative.
   object->setInitiativeActive(false, playerIdArgument(argc, argv));
}

ConsoleMethod(CombatDirector, restartInitiative, void, 2, 3, "([playerId])")
{
   object->setInitiativeActive(true, playerIdArgument(argc, argv));
}

ConsoleMethod(CombatDirector, pauseInitiative, void, 2, 3, "([playerId])")
{
   // Counted, so calls must be paired: pause, pause, unpause leaves a count of 1 and the
   // initiative still paused.
   object->setInitiativePaused(true, playerIdArgument(argc, argv));
}

ConsoleMethod(CombatDirector, unpauseInitiative, void, 2, 3, "([playerId])")
{
   object->setInitiativePaused(false, playerIdArgument(argc, argv));
}

ConsoleMethod(CombatDirector, zeroInitiative, void, 2, 3, "([playerId])")
{
   object->zeroInitiative(playerIdArgument(argc, argv));
}

ConsoleMethod(CombatDirector, maxInitiative, void, 2, 3, "([playerId])")
{
   object->maxInitiative(playerIdArgument(argc, argv));
}

ConsoleMethod(CombatDirector, isInitiativePaused, bool, 2, 2, "()")
{
   // Takes no player id and answers from the director's own count, so a pause given for a single
   // fighter does not show here.
   return object->isInitiativePaused(CombatDirector::AllBanks);
}

ConsoleMethod(CombatDirector, activateAIBehaviourModifier, void, 3, 3, "(modifier)")
{
   SimObjectPtr<AIBehaviourModifier> modifier = findArgument<AIBehaviourModifier>(argv[2]);
   // The director takes no part in this method; both steps below act on the modifier, so an
   // argument that finds none ends it here.
   if (!modifier)
      return;
   modifier->assignTable();
   modifier->repickAttacks();
}

ConsoleMethod(CombatDirector, enableDebug, void, 3, 3, "(enabled)") { object->debugEnabled = strToBool(argv[2]); }

// --- the queue -----------------------------------------------------------------------------

ConsoleMethod(CombatDirector, addCombatQueueItem, void, 9, 9,
              "(buttonId, attackers, opponent, auxiliaryName, scriptFlag, deferred, frontRun)")
{
   CombatQueueItem* item = newItem(object, argv[2], argv[3], argv[4]);
   CombatQueueItem::setText(item->auxiliaryName, argv[5]);
   item->scriptFlag = strToBool(argv[6]);
   item->deferred = strToBool(argv[7]);
   item->frontRun = strToBool(argv[8]);
   // insertQueueItem is given nothing but the record, so every flag that bears on its place must
   // be set before this call. Here immediate, effect and fleeing stay cleared.
   object->insertQueueItem(item);
}

ConsoleMethod(CombatDirector, addAICombatQueueItem, void, 9, 9,
              "(ignored, attackers, opponent, auxiliaryName, scriptFlag, deferred, aiAttackName)")
{
   // AI requests come from no combat button.
   CombatQueueItem* item = newItem(object, "0", argv[3], argv[4]);
   CombatQueueItem::setText(item->auxiliaryName, argv[5]);
   item->scriptFlag = strToBool(argv[6]);
   item->deferred = strToBool(argv[7]);
   // The last argument is a name here, where addCombatQueueItem has frontRun, so a request added
   // this way leaves frontRun cleared. The first argument is not read but must still be passed,
   // because the argument count is fixed.
   CombatQueueItem::setText(item->aiAttackName, argv[8]);
   object->insertQueueItem(item);
}

ConsoleMethod(CombatDirector, addCounterattackQueueItem, void, 8, 8,
              "(buttonId, attackers, opponent, auxiliaryName, scriptFlag, deferred)")
{
   CombatQueueItem* item = newItem(object, argv[2], argv[3], argv[4]);
   CombatQueueItem::setText(item->auxiliaryName, argv[5]);
   item->scriptFlag = strToBool(argv[6]);
   item->deferred = strToBool(argv[7]);
   // The place at the front comes from the insert call and not from a flag in the record, which is
   // why no frontRun is read.
   object->insertCounterattack(item);
}

ConsoleMethod(CombatDirector, addFleeingQueueItem, void, 2, 2, "()")
{
   // Skips newItem because there is no button, attacker or opponent to read: the fleeing flag is
   // all this record carries.
   CombatQueueItem* item = object->newQueueItem();
   item->fleeing = true;
   object->insertQueueItem(item);
}

ConsoleMethod(CombatDirector, addImmediateCombatQueueItem, void, 6, 6, "(buttonId, attackers, opponent, deferred)")
{
   CombatQueueItem* item = newItem(object, argv[2], argv[3], argv[4]);
   item->deferred = strToBool(argv[5]);
   // The scripted arguments have no flag for this: calling this method is itself the choice, and
   // scriptFlag and auxiliaryName stay cleared.
   item->immediate = true;
   object->insertQueueItem(item);
}

ConsoleMethod(CombatDirector, addEffectCombatQueueItem, void, 7, 7,
              "(buttonId, attackers, opponent, deferred, effectTargetId)")
{
   CombatQueueItem* item = newItem(object, argv[2], argv[3], argv[4]);
   item->deferred = strToBool(argv[5]);
   item->immediate = true;
   // An effect does not count for isPlayerAttackQueued, but isAttackInQueue still finds its
   // attackers.
   item->effect = true;
   item->effectTargetId = strToInt(argv[6]);
   object->insertQueueItem(item);
}

ConsoleMethod(CombatDirector, flushCombatQueue, void, 2, 2, "()") { object->flushCombatQueue(); }

ConsoleMethod(CombatDirector, removePlayerAttacks, void, 3, 3, "(player)")
{
   object->removePlayerAttacks(findArgument<Player>(argv[2]));
}

ConsoleMethod(CombatDirector, isAttackInQueue, bool, 3, 4, "(attacker, [opponent])")
{
   // Accepts an object of any class, where the methods above insist on a Player; only its id is
   // used for the search.
   SimObject* attacker = Sim::findObject(argv[2]);
   if (!attacker)
      return false;
   S32 opponentId = -1;
   if (argc > 3)
   {
      SimObject* opponent = Sim::findObject(argv[3]);
      // An opponent that was named but not found must answer false here. Falling through with -1
      // would match any opponent and could report an attack on somebody else.
      if (!opponent)
         return false;
      opponentId = S32(opponent->getId());
   }
   return object->isAttackInQueue(S32(attacker->getId()), opponentId);
}
