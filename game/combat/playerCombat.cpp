// The character's combat layer: the AI's choice of attack and target, the
// hit streak, the weapon damage bonus, perfect special kills, and the
// combat script methods of Player.  These operations need combat's classes
// (level statistics, attacks, parties, the game state), so they live with
// them; Player's own files call none of them.
#include "console/console.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "game/combat/aiBehaviourModifier.h"
#include "game/combat/combatMethods_local.h"
#include "game/combat/combatStatePropInstance.h"
#include "game/combat/combatDirector.h"
#include "game/combat/attack.h"
#include "game/combat/encounter.h"
#include "game/aiNavigator.h"
#include "game/combat/gameState.h"
#include "game/combat/initiativeTimerBank.h"
#include "game/combat/levelStats.h"
#include "game/combat/party.h"
#include "game/player.h"
#include "game/playerScriptTable.h"
#include "math/mRandom.h"
#include "sceneGraph/simPath.h"
#include "platform/platform.h"

#include <algorithm>
#include <initializer_list>

using CombatMethods::findArgument;
using CombatMethods::idOf;

namespace {

/// Columns of an attack-probability table: attack1 to attack6.
constexpr S32 AttackColumns = 6;
// The highest streak incrementHitCounter counts to; getHitCounterMultiplier gives 2.14 there.
constexpr S32 MaxHitCounter = 40;

/// How many attacks the entry names: 6 when attack6 is set, else 5 for
/// attack5, and so on down to 1.
S32 countKnownAttacks(const LevelStats* entry)
{
   // The search runs from the top and stops at the first name set, so gaps below it still count:
   // an entry with only attack1 and attack4 set gives 4.
   for (S32 n = AttackColumns; n > 1; --n)
   {
      // The names live in two arrays: n = 4 reads attack[3], while 5 and 6 read moreAttacks[0] and
      // [1].
      StringTableEntry name = n > S32(LevelStatValues::CountedAttacks)
                                  ? entry->moreAttacks[n - 1 - LevelStatValues::CountedAttacks]
                                  : entry->attack[n - 1];
      if (name && name[0])
         return n;
   }
   // attack1 is not looked at; an entry without any name also gives 1.
   return 1;
}

} // namespace

// A roll and the number of known attacks choose a column of the character's probability table, the
// level entry turns the column into an Attack, and the timer bank is then matched to that attack.
// mNextAttackID stays 0 whenever one of these steps yields nothing.
void Player::pickNextAttack(SimObject* bank)
{
   // The remainder is taken unsigned, so the roll lies in 0 .. 99.
   const S32 roll = S32(U32(globalRandom.randI()) % 100);
   mNextAttackID = 0;

   SimObjectPtr<Player> self = this;
   // The statistics may ask script; the bank may go meanwhile.
   SimObjectPtr<SimObject> timerBank = bank;
   auto* entry = dynamic_cast<LevelStats*>(getLevelStatObject());
   // Fetching the entry may have run script that deleted this character, so no member may be
   // touched before this test.
   if (!self)
      return;
   const S32 known = entry ? countKnownAttacks(entry) : 1;
   const S32 column = AIBehaviourModifierData::pickColumn(
       dynamic_cast<AIBehaviourModifierData*>(mAttackProbabilities.getObject()), known, roll);
   if (!entry)
      return;
   // Columns 1 to 5 read attack2 to attack6 and any other value reads attack1, so null means that
   // the chosen field names no Attack.
   Attack* attack = entry->getAttack(column);
   if (!attack)
   {
      Con::errorf("Trying to set an invalid mNextAttackID.  Possibly your attack probabilities have a "
                  "percentage in an invalid attack column!");
      return;
   }
   mNextAttackID = S32(attack->getId());
   // The bank comes last, once the attack is known to exist. If it was deleted meanwhile, the
   // guarded reference is null and the choice still stands.
   if (auto* chosen = dynamic_cast<InitiativeTimerBank*>(timerBank.getObject()))
      chosen->syncToAttackObject(attack);
}

Player* Player::getAITargetSelection(Party* party)
{
   // The favoured target wins as long as its hit-point fraction is above 0, even if it does not
   // belong to the given party. After that the choice is random, and null when nobody in the party
   // lives.
   if (mFavouredTarget && mFavouredTarget->getHitPointFraction() > 0.0f)
      return mFavouredTarget;
   return party ? party->getLiveRandomMember() : nullptr;
}

// --- the hit streak ----------------------------------------------------------------------------

namespace {

/// The game state's hit counter of the party member, or null.
S32* hitCounterField(Player* player)
{
   // The result points into the game state itself, so callers write the stored counter through it.
   // It is null for any character who is none of the three, and then only the character's own
   // counter changes.
   GameState* state = GameState::instance;
   if (!state)
      return nullptr;
   if (player->isOskel())
      return &state->OskelHitCounter;
   if (player->isPrane())
      return &state->PraneHitCounter;
   if (player == gRegisteredPC)
      return &state->VornHitCounter;
   return nullptr;
}

} // namespace

bool Player::incrementHitCounter()
{
   // A full streak is left alone and nothing is marked for sending; the result is true in both
   // cases.
   if (mHitCounter >= MaxHitCounter)
      return true;
   ++mHitCounter;
   if (S32* stored = hitCounterField(this))
      *stored = mHitCounter;
   // The mask bit marks the combat state as changed so that it is sent to the clients again.
   setMaskBits(CombatMask);
   return true;
}

void Player::resetHitCounter()
{
   mHitCounter = 0;
   if (S32* stored = hitCounterField(this))
      *stored = 0;
   setMaskBits(CombatMask);
}

F32 Player::getHitCounterMultiplier() const
{
   // The first two hits earn nothing, then each adds 3 percent: 2 gives 1.0, 3 gives 1.03 and 10
   // gives 1.24.
   return mHitCounter <= 2 ? 1.0f : 1.0f + 0.03f * F32(mHitCounter - 2);
}

// --- weapons and kills -------------------------------------------------------------------------

S32 Player::addWeaponDamageBonus(S32 amount)
{
   // The name is read from the server copy. Without that copy, its name or a game state, nothing
   // is added and the result is 0.
   Player* server = getServerObject();
   GameState* state = GameState::instance;
   const char* name = server ? server->getName() : nullptr;
   if (!state || !name)
      return 0;

   // The name, in any letter case, selects which character's weapon number and array of three
   // bonuses the rest works on.
   S32 weapon;
   S32* bonus;
   if (strCompareNoCase(name, "Oskel") == 0)
   {
      weapon = state->OskelCurrentWeapon;
      bonus = state->OskelWeaponBonus;
   }
   else if (strCompareNoCase(name, "Vorn") == 0)
   {
      weapon = state->PlayerCurrentWeapon;
      bonus = state->PlayerWeaponBonus;
   }
   else if (strCompareNoCase(name, "Prane") == 0)
   {
      weapon = state->PraneCurrentWeapon;
      bonus = state->PraneWeaponBonus;
   }
   else
      return 0;

   // The amount goes to all three weapons, not just the one carried. Adding in 64 bits and
   // clamping keeps the sum within an S32.
   for (S32 i = 0; i < 3; ++i)
      bonus[i] = S32(std::clamp(S64(bonus[i]) + amount, S64(S32_MIN), S64(S32_MAX)));
   // Without a weapon numbered 1 to 3 there is no bonus to report, but the additions above remain.
   if (weapon < 1 || weapon > 3)
      return 0;
   // The caps are 5, 10 and 15 for weapons 1, 2 and 3. With weapon 2 at 8 and an amount of 5, the
   // sum 13 is cut to 10. Only the current weapon is capped; the other two keep their full sums.
   const S32 cap = 5 * weapon;
   S32& current = bonus[weapon - 1];
   if (current > cap)
      current = cap;
   return current;
}

S32 Player::getPerfectSpecialKills()
{
   Player* server = getServerObject();
   // The count is kept on the server copy, where killedEnemyWithPerfectSpecialAttack raises it, so
   // both must go through getServerObject to agree.
   return server ? server->mPerfectSpecialKills : 0;
}

void Player::killedEnemyWithPerfectSpecialAttack()
{
   if (Player* server = getServerObject())
      ++server->mPerfectSpecialKills;
}

// --- encounters ------------------------------------------------------------------------------

void Player::findEncounter()
{
   // The search starts one level above the character's own group, so an encounter in a
   // neighbouring group is found too.
   SimGroup* group = getGroup();
   SimGroup* parent = group ? group->getGroup() : nullptr;
   if (!parent)
      return;
   // The first object of exactly this class name is taken. When there is none, the encounter field
   // keeps what it had.
   for (SimGroupIterator it(parent); *it; ++it)
      if (strcmp((*it)->getClassName(), "Encounter") == 0)
      {
         encounter = *it;
         return;
      }
}

// This character is compared with each other one, using the other's radii. Each candidate may
// first taunt, and the first one close enough for combat ends the scan, so one call starts at most
// one fight.
void Player::testForCombatProximity()
{
   // Script runs for taunts and may delete any character: walk the ids of
   // the characters as they stand now.
   Vector<SimObjectId> others;
   for (Player* other = gPlayerList; other; other = other->getNextPlayer())
      if (other != this)
         others.push_back(other->getId());

   SimObjectPtr<Player> self = this;
   const Point3F here = getPosition();
   // A taunt callback may delete this character too, so self is tested before every pass.
   for (U32 i = 0; i < others.size() && self; ++i)
   {
      Player* other = nullptr;
      if (!Sim::findObject(others[i], other))
         continue;
      // Only characters marked for the test count; party members and the two flagged heroes never
      // start a fight here.
      if (!other->testAgainstThisGuyForCombat || other->mInParty || other->mIsOskel || other->mIsPrane)
         continue;
      // Squared distances are compared with squared radii, which saves the root: at distance 8 and
      // radius 10, 64 < 100 is inside.
      const F32 distance2 = (other->getPosition() - here).lenSquared();
      if (!other->hasTaunted && other->getHitPoints() > 0 &&
          distance2 < other->tauntProximityRadius * other->tauntProximityRadius)
      {
         // The flag is set before the script runs, so a nested test from within the callback
         // cannot make the same character taunt again.
         other->hasTaunted = true;
         if (other->getDataBlock())
         {
            char id[16];
            strFormat(id, sizeof(id), "%d", S32(other->getId()));
            Con::executefObject(other->getDataBlock(), "onTaunt", id);
         }
         // The callback may have deleted the other character, so it is not touched again; its
         // combat radius is first tested on a later call.
         continue;
      }
      if (distance2 >= other->combatProximityRadius * other->combatProximityRadius)
         continue;

      // The encounter is looked up on first need and then kept on the character, so the group walk
      // is not repeated once one is found.
      if (!other->encounter)
         other->findEncounter();
      auto* found = dynamic_cast<Encounter*>(other->encounter.getObject());
      const char* name = other->getName() ? other->getName() : "";
      if (!found)
      {
         Con::errorf("TestForCombatProximity: Can't find combat encounter object for: %s.", name);
         continue;
      }
      SimGroup* group = found->getGroup();
      if (!group)
      {
         Con::errorf("TestForCombatProximity: Can't find group for: %s.", name);
         continue;
      }
      // An inactive encounter ends the whole scan, not just this candidate, so characters further
      // down the list are not tested.
      if (!found->active)
         return;
      // Both combat flags are set before beginTransition runs, so the script already sees combat
      // as active.
      setInCombat(true);
      if (CombatDirector* director = CombatDirector::getCurrent())
         director->combatActive = true;
      if (found->script)
      {
         // Script takes its arguments as text; 16 characters hold any S32 with its sign and
         // terminator.
         char groupId[16], playerId[16];
         strFormat(groupId, sizeof(groupId), "%d", S32(group->getId()));
         strFormat(playerId, sizeof(playerId), "%d", S32(getId()));
         Con::executefObject(found->script, "beginTransition", groupId, playerId);
      }
      return;
   }
}

// --- script methods ----------------------------------------------------------------------------

PlayerMethod(setIsSummon, void) { object->setIsSummon(strToBool(argv[2])); }

PlayerMethod(killedEnemyWithPerfectSpecialAttack, void)
{
   object->killedEnemyWithPerfectSpecialAttack();
}

PlayerMethod(inParty, bool) { return object->isInParty(); }

PlayerMethod(isEnemy, bool) { return object->isEnemy(); }

PlayerMethod(setCurrentAttack, void)
{
   object->setCurrentAttack(findArgument<Attack>(argv[2]));
}

PlayerMethod(getOpponent, S32) { return idOf(object->getOpponent()); }

// Combat's cover props are the other kind of opponent; none exists yet.
PlayerMethod(setOpponent, void)
{
   if (Player* opponent = findArgument<Player>(argv[2]))
      object->setOpponent(opponent);
   else if (auto* prop = findArgument<CombatStatePropInstance>(argv[2]))
      object->setOpponentProp(prop);
   else
      Con::errorf("setOpponent - Could not find player or prop to attack!");
}

PlayerMethod(getAttackByIndex, S32)
{
   auto* entry = dynamic_cast<LevelStats*>(object->getLevelStatObject());
   // The index follows getAttack: 1 to 5 mean attack2 to attack6 and anything else attack1.
   // Without a LevelStats entry the result is 0.
   return entry ? idOf(entry->getAttack(strToInt(argv[2]))) : 0;
}

PlayerMethod(setEncounter, void)
{
   object->setEncounter(findArgument<Encounter>(argv[2]));
}

PlayerMethod(getEncounter, S32) { return idOf(object->getEncounter()); }

PlayerMethod(getDistractionCount, S32) { return object->getDistractionCount(); }

PlayerMethod(setDistractionCount, void)
{
   object->setDistractionCount(strToInt(argv[2]));
}

PlayerMethod(decrementDistractionCount, void)
{
   // The count is lowered only while above 0, so extra calls at 0 change nothing.
   if (object->getDistractionCount() > 0)
      object->setDistractionCount(object->getDistractionCount() - 1);
}

PlayerMethod(getNextAttackID, S32) { return object->getNextAttackID(); }

PlayerMethod(pickNextAttack, void)
{
   // The bank may be missing: an attack is still chosen, only no timer is matched to it.
   object->pickNextAttack(Sim::findObject(argv[2]));
}

PlayerMethod(getCurrentWeaponDamageBonus, S32)
{
   return object->getCurrentWeaponDamageBonus();
}

PlayerMethod(setFavouredTarget, void)
{
   // An argument that gives no Player leaves the present target in place, so this method cannot be
   // used to clear it.
   if (Player* target = findArgument<Player>(argv[2]))
      object->setFavouredTarget(target);
}

PlayerMethod(getAITargetSelection, S32)
{
   Party* party = findArgument<Party>(argv[2]);
   // Without a party the answer is 0 even when a favoured target is set, because the member
   // function is not asked.
   return party ? idOf(object->getAITargetSelection(party)) : 0;
}

PlayerMethod(setReturnMarker, void)
{
   if (Marker* marker = findArgument<Marker>(argv[2]))
      object->setReturnMarker(marker);
}

PlayerMethod(getReturnMarker, S32) { return idOf(object->getReturnMarker()); }

PlayerMethod(setIsBlockedFromAttack, void) { object->setProtected(strToBool(argv[2])); }

PlayerMethod(setBlockingStateOff, void) { object->setBlockingState(0); }

PlayerMethod(setBlockingStatePartial, void) { object->setBlockingState(1); }

PlayerMethod(setBlockingStateOn, void) { object->setBlockingState(2); }

PlayerMethod(setCannotAttack, void)
{
   // argv[2] is the first real argument, so a call without one has argc below 3 and means true.
   object->setCannotAttack(argc < 3 || strToBool(argv[2]));
}

// Registered without argument limits, as scripts call it with any count.
PlayerMethod(getCannotAttack, bool) { return object->getCannotAttack(); }

void Player::onEndCombat()
{
   // Not every character has a navigator; one that exists is reset with no target before the
   // opponent is dropped.
   if (mNavigator)
      mNavigator->reinitialize(nullptr);
   mOpponent = nullptr;
}

PlayerMethod(onEndCombat, void) { object->onEndCombat(); }

PlayerMethod(isStunned, bool) { return object->isStunned(); }

PlayerMethod(incrementHitCounter, bool) { return object->incrementHitCounter(); }

PlayerMethod(resetHitCounter, void) { object->resetHitCounter(); }

PlayerMethod(getHitCounterMultiplier, F32) { return object->getHitCounterMultiplier(); }

PlayerMethod(getHitCounter, S32) { return object->getHitCounter(); }

PlayerMethod(loadHitCounter, void) { object->loadHitCounter(strToInt(argv[2])); }

namespace {

/// Makes the first timer of each type ready, in the order given, on the
/// character's bank; a type the bank lacks is skipped.
void fillInitiative(Player* player, std::initializer_list<S32> types)
{
   auto* bank = dynamic_cast<InitiativeTimerBank*>(player->findTimerBank());
   if (!bank)
      return;
   for (S32 type : types)
   {
      const S32 handle = bank->getTimerHandle(type);
      // A negative handle means the bank has no timer of that type, and the remaining types are
      // still handled.
      if (handle >= 0)
         bank->setTimePercentage(0.0f, handle);
   }
}

} // namespace

PlayerMethod(fillAttackInitiative, void)
{
   fillInitiative(object, {InitiativeTimer::TimerItem, InitiativeTimer::TimerAttack});
}

PlayerMethod(fillCriticalInitiative, void)
{
   // The same as fillAttackInitiative with the special attack timer added last.
   fillInitiative(object, {InitiativeTimer::TimerItem, InitiativeTimer::TimerAttack,
                           InitiativeTimer::TimerSpecialAttack});
}
