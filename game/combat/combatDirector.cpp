// The combat director: beginning and ending combats, the two parties, the
// pacing of the queue and the initiative switches.
#include "game/combat/combatDirector.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "game/combatHooks.h"
#include "game/controlPlayer.h"
#include "game/combat/initiativeTimerBank.h"
#include "game/combat/party.h"
#include "game/npcSpawnMarker.h"
#include "game/player.h"
#include "platform/platform.h"

#include <vector>

// Holds the state of a fight and its queue of requests. beginCombat enrols the enemies of a group
// and tells script of each fighter, processTick then announces one request at a time and idles
// while waitingForNextAttack is set, and endCombat empties the queue and releases both parties.
// Other code reaches the current director through one static pointer, which the hooks also use.
// Callbacks may delete the director or a fighter, so the code after them checks weak pointers or
// touches no member.
IMPLEMENT_CONOBJECT(CombatDirector);

CombatDirector* CombatDirector::smCurrent = nullptr;

namespace {

bool buffsCountDown()
{
   const CombatDirector* director = CombatDirector::getCurrent();
   // Buffs stand still without a director, while the initiative is off, and during any pause of
   // all banks.
   return director && director->initiativeRunning && director->initiativePauseCount == 0;
}

const char* boolText(bool value) { return value ? "true" : "false"; }

/// The ring under a fighter while it fights.
constexpr S32 FightingRing = 2;

} // namespace

CombatDirector::CombatDirector()
{
   DefaultSupportCharacter = StringTable->insert("");
   // Ticks arrive from construction on, also outside a combat; an empty queue makes them do
   // nothing.
   setProcessTicks(true);
   smCurrent = this;
}

CombatDirector::~CombatDirector()
{
   CombatQueueRules::clear(mQueue);
   // The spare record is outside the queue, so clearing the queue does not free it. It may be
   // null.
   delete mSpareItem;
   smCurrent = nullptr;
}

void CombatDirector::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("DefaultSupportCharacter", TypeString, Offset(DefaultSupportCharacter, CombatDirector));
   addField("MinTimeBetweenAttacks", TypeF32, Offset(MinTimeBetweenAttacks, CombatDirector));
   addField("opponent", TypeSimObjectSmartPtr, Offset(opponent, CombatDirector));
   addField("restorePartyHitpoints", TypeBool, Offset(restorePartyHitpoints, CombatDirector));
   addField("isFullDamageSpecialAttack", TypeBool, Offset(isFullDamageSpecialAttack, CombatDirector));
}

void CombatDirector::consoleInit()
{
   // The hooks capture nothing and ask for the current director at each call, so one registration
   // serves directors that come and go.
   CombatHooks::Table hooks;
   hooks.buffClockRunning = buffsCountDown;
   // What the characters' ticks and contacts read of the director.
   hooks.directorState = [] {
      CombatDirector* director = getCurrent();
      if (!director)
         return S32(CombatHooks::NoDirector);
      return S32(director->combatActive ? CombatHooks::InCombat : CombatHooks::OutOfCombat);
   };
   hooks.partyMember = [](U32 index) -> SimObject* {
      CombatDirector* director = getCurrent();
      // The party meant is that of the player under control; without a director or both parties
      // the hook answers null.
      Party* party = director ? director->getParty(dynamic_cast<Player*>(getControlPlayer())) : nullptr;
      return party && index < party->getMemberCount() ? party->getMember(S32(index)) : nullptr;
   };
   hooks.partyAverageOffset = [](SimObject* object, SimObject* leader, Point3F* offset) {
      CombatDirector* director = getCurrent();
      Party* party = director ? director->getParty(dynamic_cast<Player*>(object)) : nullptr;
      auto* leaderPlayer = dynamic_cast<Player*>(leader);
      // On false the caller's offset is left unwritten.
      if (!party || party->getMemberCount() == 0 || !leaderPlayer)
         return false;
      *offset = party->getAverageOffset(leaderPlayer);
      return true;
   };
   hooks.renderDirectorDebug = [] {
      if (CombatDirector* director = getCurrent())
         director->renderDebug();
   };
   hooks.enemyBeingTargeted = [] { return getCurrent() && getCurrent()->enemyBeingTargeted; };
   hooks.playerAttackQueued = [](SimObject* player) {
      return getCurrent() && getCurrent()->isPlayerAttackQueued(S32(player->getId()));
   };
   hooks.testForCombatProximity = [](SimObject* object) {
      if (auto* player = dynamic_cast<Player*>(object))
         player->testForCombatProximity();
   };
   CombatHooks::registerHooks(hooks);
}

// --- combats -------------------------------------------------------------------------------

void CombatDirector::setPartyInCombat(Party* party, bool inCombat)
{
   // Either party may be unset when endCombat calls this for both.
   if (!party)
      return;
   for (U32 i = 0; i < party->getMemberCount(); ++i)
   {
      Player* member = party->getMember(S32(i));
      member->setInCombat(inCombat);
      member->setRingMode(inCombat ? FightingRing : 0);
   }
}

// False means only that no group was given. A director deleted by script on the way still counts
// as a start and returns true.
bool CombatDirector::beginCombat(SimGroup* group)
{
   if (!group)
      return false;
   SimObjectPtr<CombatDirector> self = this;
   // Done before anybody is enrolled, because addToEnemyParty passes over fighters already in the
   // party.
   if (mEnemyParty)
      mEnemyParty->flush();
   comradeInitiativeMultiplier = 1.0f;

   // Script runs for every enemy and may change the group: walk the ids of
   // its members, each found again before use.
   Vector<SimObjectId> members;
   for (U32 i = 0; i < group->size(); ++i)
      members.push_back((*group)[i]->getId());
   for (U32 i = 0; i < members.size() && self; ++i)
   {
      // A member deleted meanwhile is found as null and fails both casts. A spawn marker without a
      // character passes null on, which addToEnemyParty ignores.
      SimObject* member = Sim::findObject(members[i]);
      if (auto* player = dynamic_cast<Player*>(member))
         addToEnemyParty(player, true);
      else if (auto* marker = dynamic_cast<NPCSpawnMarker*>(member))
         addToEnemyParty(marker->getSpawnedNPC(), true);
   }
   if (!self)
      return true;

   // Switching this off spares the hit points for one start only, since it is switched on again
   // below.
   if (restorePartyHitpoints)
   {
      if (mEnemyParty)
         mEnemyParty->refreshMemberHitPoints();
      if (mPlayerParty)
         mPlayerParty->refreshMemberHitPoints();
   }

   // The weak pointer and the count are tested on every round, as the callback may delete the
   // party or change its members.
   SimObjectPtr<Party> heroes = mPlayerParty.getObject();
   for (U32 i = 0; heroes && i < heroes->getMemberCount(); ++i)
   {
      Player* member = heroes->getMember(S32(i));
      member->setInCombat(true);
      member->setRingMode(FightingRing);
      char id[16], index[16];
      strFormat(id, sizeof(id), "%d", S32(member->getId()));
      strFormat(index, sizeof(index), "%d", S32(i));
      // Heroes pass their index, counted from 0, where an enemy passes the size of its party after
      // joining. The fourth value is true for a hero fighting alone.
      if (!callScript("onPlayerCombatStart", id, index, "false", boolText(heroes->getMemberCount() == 1), "1"))
         return true;
   }

   // No delay is left over from an earlier fight, so the first request can go out on the next
   // tick.
   attackDelay = 0.0f;
   // Set after the fighters' callbacks: script sees no running combat in onPlayerCombatStart but
   // does in onCombatStart.
   combatActive = true;
   restorePartyHitpoints = true;
   callScript("onCombatStart");
   return true;
}

void CombatDirector::endCombat()
{
   combatActive = false;
   // Without this a fight that ended in the middle of an attack would leave processTick blocked in
   // the next one.
   waitingForNextAttack = false;
   enemyBeingTargeted = false;
   preparingSpecialAttack = false;
   CombatQueueRules::clear(mQueue);
   setPartyInCombat(mEnemyParty, false);
   setPartyInCombat(mPlayerParty, false);
   // Comes last because script may delete the director or begin another combat here, and the state
   // is already that of no combat.
   callScript("onCombatEnd");
}

void CombatDirector::setParties(Party* players, Party* enemies)
{
   // Both parties are replaced or neither, so a call with one null changes nothing.
   if (!players || !enemies)
      return;
   mPlayerParty = players;
   mEnemyParty = enemies;
}

void CombatDirector::addToEnemyParty(Player* player, bool atCombatStart)
{
   Party* enemies = mEnemyParty;
   if (!player || !enemies || enemies->isInParty(player))
      return;
   const bool joined = enemies->addMember(player);
   player->setInCombat(true);
   player->setRingMode(FightingRing);

   // Refreshing hit points and picking an attack may run script, so both the director and the
   // fighter are checked again after each.
   SimObjectPtr<CombatDirector> self = this;
   SimObjectPtr<Player> fighter = player;
   player->refreshHitPoints();
   if (!self || !fighter)
      return;
   if (!joined)
      Con::errorf("Too many enemy combatants, increase max size of parties or remove a dead combatant.");
   fighter->pickNextAttack(fighter->findTimerBank());
   if (!self || !fighter || !mEnemyParty)
      return;

   char id[16], count[16];
   strFormat(id, sizeof(id), "%d", S32(fighter->getId()));
   // Counted after joining: the third enemy passes "3".
   strFormat(count, sizeof(count), "%d", S32(mEnemyParty->getMemberCount()));
   callScript("onPlayerCombatStart", id, count, "true", "false", atCombatStart ? "1" : "0");
}

void CombatDirector::removeFromEnemyParty(Player* player)
{
   // A player that is not in the enemy party is left untouched, its combat state and ring
   // included.
   if (!player || !mEnemyParty || !mEnemyParty->removeMember(player))
      return;
   player->setInCombat(false);
   player->setRingMode(0);
   if (InitiativeTimerBank* bank = InitiativeTimerBank::findForPlayer(player))
      bank->clear();
}

Party* CombatDirector::getParty(Player* player) const
{
   if (!player || !mPlayerParty || !mEnemyParty)
      return nullptr;
   // Only the heroes' party is searched, so a player in neither party is counted with the enemies.
   return mPlayerParty->isInParty(player) ? mPlayerParty : mEnemyParty;
}

Party* CombatDirector::getOpposingParty(Player* player) const
{
   if (!player || !mPlayerParty || !mEnemyParty)
      return nullptr;
   // Here the enemies are searched instead; a player in neither party gets the enemy party from
   // this method and from getParty alike.
   return mEnemyParty->isInParty(player) ? mPlayerParty : mEnemyParty;
}

Party* CombatDirector::getOtherParty(Party* party) const
{
   if (!party || !mPlayerParty || !mEnemyParty)
      return nullptr;
   return party == mEnemyParty ? mPlayerParty : mEnemyParty;
}

// --- the tick and the queue ------------------------------------------------------------------

void CombatDirector::processTick()
{
   // Waiting and pausing also freeze the delay, so its remainder is still to be served afterwards.
   if (waitingForNextAttack || combatPaused)
      return;
   // Runs down with an empty queue too, so a request that comes late enough goes out at once. With
   // a tick of 0.032 seconds a delay of 0.1 lasts four ticks: 0.068, 0.036, 0.004, then below
   // zero.
   if (attackDelay > 0.0f)
      attackDelay -= TickSec;
   if (mQueue.empty() || attackDelay > 0.0f)
      return;

   // Set before the announcement, so that a callback which clears it is not overruled afterwards.
   waitingForNextAttack = true;
   CombatQueueItem* item = mQueue.first();
   // A combat that queues one request per dequeue holds one: nothing to move.
   if (mQueue.size() == 1)
      mQueue.pop_back();
   else
      mQueue.erase(U32(0));
   // The record is this tick's alone now.  Script may delete the director,
   // and an eraseAttackDelay in the callback already counts for this pause.
   const bool alive = Sim::survives(this, [item] { CombatQueueRules::announce(*item); });
   if (!alive)
   {
      // The record had left the queue, so the director's destructor did not free it. No member may
      // be touched here.
      delete item;
      return;
   }
   // One spare is enough. If the callback queued a request through newQueueItem it took the old
   // spare, and this record replaces it.
   if (mSpareItem)
      delete item;
   else
   {
      item->clear();
      mSpareItem = item;
   }
   // The skip is used up by one request; the next gets the normal delay.
   if (skipNextAttackDelay)
      skipNextAttackDelay = false;
   else
      attackDelay = MinTimeBetweenAttacks;
}

CombatQueueItem* CombatDirector::newQueueItem()
{
   // The caller owns the record until it is inserted. A spare was cleared before it was kept, so
   // it carries nothing over from its last use.
   CombatQueueItem* item = mSpareItem;
   mSpareItem = nullptr;
   return item ? item : new CombatQueueItem;
}

void CombatDirector::insertQueueItem(CombatQueueItem* item) { CombatQueueRules::insert(mQueue, item); }

void CombatDirector::insertCounterattack(CombatQueueItem* item)
{
   // Goes ahead of everything queued, bypassing the queue's insertion rules, and with no delay
   // left it is announced on the next tick that is neither waiting nor paused.
   mQueue.insert(U32(0), item);
   attackDelay = 0.0f;
}

void CombatDirector::flushCombatQueue() { CombatQueueRules::clear(mQueue); }

void CombatDirector::removePlayerAttacks(Player* player)
{
   if (!player)
      return;
   S32 ids[CombatQueueRules::MaxIds];
   // All removals are finished before script hears of the first, and the ids are local, so a
   // callback may change the queue or delete the director.
   const U32 count = CombatQueueRules::removeAttacker(mQueue, S32(player->getId()), ids);
   for (U32 i = 0; i < count; ++i)
   {
      char id[16];
      strFormat(id, sizeof(id), "%d", ids[i]);
      Con::executef("onAttackRemovedFromQueue", id);
   }
}

bool CombatDirector::isAttackInQueue(S32 attackerId, S32 opponentId) const
{
   // An opponent id of -1 accepts any opponent; otherwise the request's text is compared as a
   // number.
   for (const CombatQueueItem* item : mQueue)
      if (CombatQueueRules::listsAttacker(item->attackerNames, attackerId) &&
          (opponentId == -1 || strToInt(item->opponentName) == opponentId))
         return true;
   return false;
}

bool CombatDirector::isPlayerAttackQueued(S32 playerId) const
{
   // Requests marked as effects are passed over here, while isAttackInQueue counts them.
   for (const CombatQueueItem* item : mQueue)
      if (!item->effect && CombatQueueRules::listsAttacker(item->attackerNames, playerId))
         return true;
   return false;
}

// --- initiative ----------------------------------------------------------------------------

namespace {

/// Every bank of "InitiativeTimerGroup" and its subsets whose player id is
/// the one given (any for AllBanks; a name reads as 0, the banks without a
/// player).  Each is marked for its next update after the action.
template <class Action> void forEachBank(S32 playerId, Action action)
{
   // Walk a copy: a bank may go while others are still to be told.
   std::vector<SimObjectPtr<InitiativeTimerBank>> banks;
   InitiativeTimerBank::findInGroup([&banks, playerId](InitiativeTimerBank& bank) {
      if (playerId == CombatDirector::AllBanks || bank.getPlayerId() == playerId)
         banks.push_back(&bank);
      return false;
   });
   for (const SimObjectPtr<InitiativeTimerBank>& bank : banks)
      if (bank)
      {
         action(*bank);
         bank->setMaskBits(InitiativeTimerBank::TimerMask);
      }
}

} // namespace

void CombatDirector::setInitiativeActive(bool active, S32 playerId)
{
   // Switching a single bank leaves this flag alone, so the buff clock follows only the switch for
   // all banks.
   if (playerId == AllBanks)
      initiativeRunning = active;
   forEachBank(playerId, [active](InitiativeTimerBank& bank) { bank.setProcessTicks(active); });
}

void CombatDirector::setInitiativePaused(bool paused, S32 playerId)
{
   // Pauses of all banks nest: after two, one unpause brings the count to 1 and the buffs stay
   // frozen until the second. Pausing one player changes only that player's banks.
   if (playerId == AllBanks)
   {
      // An unpause without a matching pause changes nothing, no bank either.
      if (paused)
         ++initiativePauseCount;
      else if (initiativePauseCount == 0)
         return;
      else
         --initiativePauseCount;
   }
   forEachBank(playerId, [paused](InitiativeTimerBank& bank) {
      if (paused)
         bank.pause();
      else
         bank.unpause();
   });
}

void CombatDirector::maxInitiative(S32 playerId)
{
   forEachBank(playerId, [](InitiativeTimerBank& bank) { bank.restartTimers(); });
}

void CombatDirector::zeroInitiative(S32 playerId)
{
   forEachBank(playerId, [](InitiativeTimerBank& bank) { bank.zeroAllTimers(); });
}

bool CombatDirector::isInitiativePaused(S32 playerId) const
{
   // For all banks the director's own count answers, without looking at any bank. For one player
   // the first bank with that id answers, and no such bank reads as not paused.
   if (playerId == AllBanks)
      return initiativePauseCount != 0;
   const InitiativeTimerBank* bank = InitiativeTimerBank::findInGroup(
      [playerId](InitiativeTimerBank& candidate) { return candidate.getPlayerId() == playerId; });
   return bank && bank->pauseCount != 0;
}

void CombatDirector::incrementComradeInitiativeMultiplier()
{
   // Tested before adding, so from 1.0 one call gives 1.2 and further calls change nothing until
   // beginCombat resets it.
   if (comradeInitiativeMultiplier <= 1.0f)
      comradeInitiativeMultiplier += 0.2f;
}
