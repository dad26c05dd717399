#pragma once
// CombatDirector: the one controller of the timed battles.  Construction
// makes the new director the current one (getCurrent), destruction of any
// director clears it.  Other code reads its state through getCurrent and
// keeps no pointer of its own.
//
// The director decides nothing about the rules.  Script begins a combat
// with a group of enemies (beginCombat fills the enemy party and readies
// both parties), queues attack requests (combatQueue.h), is handed one
// request at a time by the tick and calls doNextAttack when its attack is
// over; endCombat empties the queue and resets the fighters.
//
// Pacing, every 32 ms tick: nothing happens while an attack is under way
// (waitingForNextAttack) or the combat is paused; otherwise the pause
// between attacks counts down, and once it has run out the front request
// is dequeued and the pause starts again ("MinTimeBetweenAttacks", unless
// eraseAttackDelay asked to skip it once).  The tick does not look at
// combatActive: requests queued outside a combat are handed back too.
//
// Initiative switches: stopInitiative / restartInitiative clear and set
// initiativeRunning, pauseInitiative counts initiativePauseCount up and
// unpauseInitiative down (an unmatched unpause changes nothing); the
// director's own flags change only when no player id is given.  The
// fighters' timed buffs count down only while the initiative runs
// unpaused.  Each switch also acts on the timer banks of
// "InitiativeTimerGroup" whose player id is the one given (every bank
// without one; a name reads as 0, the banks without a player);
// maxInitiative restarts and zeroInitiative zeroes their timers.
//
// Parties that setParties has not named count as empty: adding to or
// removing from the enemy party then does nothing.

#include "console/simObject.h"
#include "core/iTickable.h"
#include "game/combat/combatQueue.h"
#include "game/combat/party.h"

class Player;
class SimGroup;

class CombatDirector : public SimObject, public virtual ITickable
{
   typedef SimObject Parent;

public:
   CombatDirector();
   ~CombatDirector() override;

   static CombatDirector* getCurrent() { return smCurrent; }

   /// The player id that names every bank (and the director's own flags).
   static constexpr S32 AllBanks = -1;

   void interpolateTick(F32) override {}
   void processTick() override;
   void advanceTime(F32) override {}

   /// False when the group is none.
   bool beginCombat(SimGroup* group);
   void endCombat();
   void setParties(Party* players, Party* enemies);
   void addToEnemyParty(Player* player, bool atCombatStart);
   void removeFromEnemyParty(Player* player);

   /// The player party when it holds the player, else the enemy party;
   /// none for no player or while either party is unset.
   Party* getParty(Player* player) const;
   /// The enemy party when it holds the player, else the player party.
   Party* getOpposingParty(Player* player) const;
   /// The other of the two parties.
   Party* getOtherParty(Party* party) const;
   Party* getPlayerParty() const { return mPlayerParty; }
   Party* getEnemyParty() const { return mEnemyParty; }

   // --- the queue ----------------------------------------------------------------------

   /// A cleared record for an add method to fill and insert: the one the
   /// last dequeue was done with when there is one, else a new one.
   CombatQueueItem* newQueueItem();
   /// Takes the record (placed by the rules of combatQueue.h).
   void insertQueueItem(CombatQueueItem* item);
   /// Takes the record to the front, due without the pause.
   void insertCounterattack(CombatQueueItem* item);
   void flushCombatQueue();
   /// Takes out the requests of the player and tells script which
   /// attackers lost theirs ("onAttackRemovedFromQueue").
   void removePlayerAttacks(Player* player);
   /// Some record of any kind lists the attacker; opponentId -1 matches
   /// any opponent.
   bool isAttackInQueue(S32 attackerId, S32 opponentId) const;
   /// Some record that is not an effect lists the player.
   bool isPlayerAttackQueued(S32 playerId) const;
   const CombatQueue& getQueue() const { return mQueue; }

   // --- initiative ---------------------------------------------------------------------

   /// stopInitiative (false) and restartInitiative (true); the director's
   /// flag changes only for AllBanks.
   void setInitiativeActive(bool active, S32 playerId);
   /// pauseInitiative (true) and unpauseInitiative (false), likewise.
   void setInitiativePaused(bool paused, S32 playerId);
   void maxInitiative(S32 playerId);
   void zeroInitiative(S32 playerId);
   /// AllBanks: the director's own count; an id: the pause count of the
   /// first bank of that fighter (false without one).
   bool isInitiativePaused(S32 playerId) const;
   /// Rises once from 1.0 to 1.2 and stays there until the next combat.
   void incrementComradeInitiativeMultiplier();

   /// The debug overlay: the queue and every timer bank as lines of text,
   /// drawn in the canvas's 2-D state while debugEnabled is set in combat
   /// (combatDebugOverlay.cpp).
   void renderDebug();

   static void initPersistFields();
   static void consoleInit();
   DECLARE_CONOBJECT(CombatDirector);

   SimObjectPtr<SimObject> opponent;
   StringTableEntry DefaultSupportCharacter;
   bool combatActive = false;
   bool waitingForNextAttack = false;
   bool itemBeingThrown = false;
   bool enemyBeingTargeted = false;
   bool preparingSpecialAttack = false;
   bool initiativeRunning = true;
   U32 initiativePauseCount = 0;
   bool debugEnabled = false;
   bool restorePartyHitpoints = true;
   bool combatPaused = false;
   bool isFullDamageSpecialAttack = false;
   bool skipNextAttackDelay = false;
   F32 MinTimeBetweenAttacks = 0.5f;
   /// Seconds left of the pause before the next dequeue.
   F32 attackDelay = 0.0f;
   F32 comradeInitiativeMultiplier = 1.0f;

private:
   /// Every member of a party: in combat or out of it, with its ring.
   static void setPartyInCombat(Party* party, bool inCombat);

   static CombatDirector* smCurrent;

   SimObjectPtr<Party> mEnemyParty;
   SimObjectPtr<Party> mPlayerParty;
   CombatQueue mQueue;
   /// The record of the last dequeue, cleared, kept for the next add: a
   /// combat that queues one request per dequeue allocates no record.
   CombatQueueItem* mSpareItem = nullptr;
};
