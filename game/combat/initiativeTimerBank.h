#pragma once
// InitiativeTimerBank: the initiative timers of one fighter.  Scripts keep
// every bank in the SimSet named "InitiativeTimerGroup", where the combat
// director, the parties and ShapeBase::findTimerBank find them.
//
// A bank holds one countdown per thing its fighter can do, built from the
// fighter's combat inventory (inventory.h): every special-attack proxy
// shares the first special-attack timer and every item proxy the first
// item timer; every other proxy has its own.  Lengths come from the
// fighter's level statistics divided by its speed rating.  A timer is
// ready when its remaining seconds are at or below 0.
//
// The tick (32 ms, only after activate) counts every used timer down by
// the director's comrade multiplier (1.0 without a director) times the
// tick, scaled by the fighter's initiative buff, and raises
// "onTimerExpiration"(object id, menu id, handle) on the bank when a timer
// with a proxy reaches 0.  A dead fighter's timers are held at their
// maximum.  The walk is by index with the count read anew after every
// callback: a callback may charge, reset, add or clear timers (the list may
// move) or delete the bank.
//
// Ghost update (mask bit TimerMask only; numbers little-endian):
//   flag mask set (nothing else follows when clear)
//   flag processing ticks, flag restarted, flag zeroed,
//   flag adjusted [F32 postCombatAmount], U32 pauseCount,
//   S32 record count, per record: S32 menuId, S32 handle, F32 remaining,
//   F32 maximum, U8 type (low byte).
// Every record goes, free ones too; the one-shot flags clear after packing.
// The client copy counts down by itself at the plain tick rate between
// updates and keeps its own button timers (TimerButton) across updates,
// after the received records.

#include "console/simObject.h"
#include "core/iTickable.h"
#include "sim/netObject.h"

#include <functional>
#include <vector>

class Attack;
class Inventory;
class InventoryProxy;
class LevelStats;
class Player;
class ShapeBase;

struct InitiativeTimer
{
   enum Type : S32
   {
      TimerFree = 0,
      TimerAttack = 1,
      TimerSpecialAttack = 2,
      TimerItem = 3,
      TimerTeamUp = 4,
      TimerSummon = 5,
      TimerButton = 11,
   };

   /// The inventory proxy; none for button timers and on a client copy.
   SimObjectPtr<SimObject> object;
   /// The GUI datablock id of the proxy's combat menu entry (not interpreted).
   S32 menuId = 0;
   S32 type = TimerFree;
   F32 remaining = 0.0f;
   /// Client copy: the countdown at the last tick boundary.
   F32 previous = 0.0f;
   F32 maximum = 0.0f;
   S32 handle = 0;
   /// Client copy: the record came in an update (not one of its own).
   bool received = false;

   bool isUsed() const { return type > 0; }
   bool isReady() const { return remaining <= 0.0f; }
};

class InitiativeTimerBank : public NetObject, public virtual ITickable
{
   typedef NetObject Parent;

public:
   enum : U32
   {
      TimerMask = 1 << 0,
   };
   /// Records a client copy accepts in one update.
   static constexpr S32 MaxUpdateRecords = 256;
   /// Bytes of one record in an update.
   static constexpr U32 UpdateRecordBytes = 17;
   static constexpr U32 ReservedTimers = 21;

   InitiativeTimerBank();
   ~InitiativeTimerBank() override;

   // --- ticking ------------------------------------------------------------------------

   void setProcessTicks(bool tick = true) override;
   void interpolateTick(F32 delta) override;
   void processTick() override;
   void advanceTime(F32) override {}

   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;

   // --- owner and inventory ------------------------------------------------------------

   void setPlayer(Player* player);
   Player* getPlayer() const;
   /// The fighter's id, 0 without one.
   S32 getPlayerId() const;
   Inventory* getInventory() const;
   bool isInUse() const { return getInventory() != nullptr; }

   /// Needs an inventory and at least one of player and stats character;
   /// takes the points from the statistics and syncs.
   void attachToInventory(Inventory* inventory, Player* player, ShapeBase* statsCharacter);
   void syncToInventory();
   /// Rebuilds the bank as the one timer of the attack's proxy.
   void syncToAttackObject(Attack* attack);

   // --- the records --------------------------------------------------------------------

   /// Takes the next handle; the record fills the first free one or is appended.
   S32 addTimer(const InitiativeTimer& record);
   void addTimerForProxy(InventoryProxy* proxy);
   S32 addButtonTimer(F32 seconds, S32 id);
   InitiativeTimer* findTimerForProxy(InventoryProxy* proxy);
   S32 getTimerHandleForProxy(InventoryProxy* proxy) const;
   /// First record of the type (used or not), -1 when none.
   S32 getTimerHandle(S32 type) const;
   /// First record with the handle and a type other than 0.
   S32 getTimerType(S32 handle) const;
   void clearTimers();
   void clear();

   const std::vector<InitiativeTimer>& getTimers() const { return mTimers; }
   InitiativeTimer* findUsed(S32 handle);

   // --- setting timers -----------------------------------------------------------------

   void pause();
   void unpause();
   void zeroAllTimers();
   void restartTimers();
   void resetAllTimers();
   void resetToItemInitiative();
   void resetInitiative(S32 handle);
   void resetTeamUpInitiative();
   void resetSingleTimerInitiative(S32 handle);
   void setTimerMax(S32 handle, F32 seconds);
   /// handle below 0: every record.
   void setTimePercentage(F32 fraction, S32 handle);
   void subtractInitiative(F32 fraction);
   void subtractRandomInitiative(F32 largest, F32 smallest);
   void calculatePostCombatInitiative(F32 amount);

   // --- reading ------------------------------------------------------------------------

   /// remaining / maximum of the first used timer of the handle with a
   /// maximum above 0; -1 when none.
   F32 getTimeFraction(S32 handle) const;
   F32 getTeamUpFraction() const;
   bool isSpecialAttackReady() const;
   bool hasReadyTeamUpTimer() const;
   bool anyTimerRunning() const;
   S32 getItemTimer() const { return getTimerHandle(InitiativeTimer::TimerItem); }

   /// The first bank of "InitiativeTimerGroup" (subsets included) whose
   /// player is the object.
   static InitiativeTimerBank* findForPlayer(SimObject* owner);
   /// Shows every bank of "InitiativeTimerGroup" and of the sets inside it
   /// (followed MaxSetDepth deep, so a set that holds itself ends), in
   /// order, to the test until it answers true; gives that bank, none at the
   /// end or without the group.  The sets are read as they stand: a caller
   /// that may run script collects the banks first.
   static InitiativeTimerBank* findInGroup(const std::function<bool(InitiativeTimerBank&)>& test);
   static constexpr U32 MaxSetDepth = 16;
   /// The handle the next timer takes (tests set it near the wrap).
   static void setNextHandle(S32 handle) { smNextHandle = handle; }
   static S32 getNextHandle() { return smNextHandle; }

   static void consoleInit();
   DECLARE_CONOBJECT(InitiativeTimerBank);

   bool timerCallbackEnabled = true;
   bool restarted = false;
   bool zeroed = false;
   bool adjusted = false;
   U32 pauseCount = 0;
   F32 postCombatAmount = 0.0f;
   F32 attackPoints = 1.0f;
   F32 specialAttackPoints = 1.0f;
   F32 itemPoints = 1.0f;
   F32 summonPoints = 1.0f;

private:
   /// Sets the one-shot flags to one of them (or none).
   void setOneShot(bool isRestarted, bool isZeroed, bool isAdjusted);
   void markForUpdate() { setMaskBits(TimerMask); }
   /// Adds the seconds to every used timer, each capped at its maximum.
   void chargeAll(F32 seconds);
   /// The seconds of one tick on the server: multiplier and buff applied.
   F32 tickStep() const;
   /// The speed rating that divides the points: the player's, else the
   /// stats character's; 1 when it is 0 or less.
   S32 speedRating() const;
   LevelStats* findLevelStats() const;
   static S32 takeHandle();

   std::vector<InitiativeTimer> mTimers;
   SimObjectPtr<SimObject> mInventory;
   SimObjectPtr<SimObject> mPlayer;
   SimObjectPtr<SimObject> mStatsCharacter;

   static S32 smNextHandle;
};
