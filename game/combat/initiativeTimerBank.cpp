// Initiative timer banks: the records, building them from an inventory,
// charging and moving them, the tick and the client copy's countdown.
#include "game/combat/initiativeTimerBank.h"

#include "console/console.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "game/combat/attack.h"
#include "game/combat/combatDirector.h"
#include "game/combat/inventory.h"
#include "game/combat/levelStats.h"
#include "game/combatHooks.h"
#include "game/player.h"
#include "math/mRandom.h"
#include "sim/netConnection.h"

#include <algorithm>
#include <climits>
#include <cstring>

// Decides when a fighter may act, by keeping a countdown for each of its abilities and telling
// script when one runs out. attachToInventory must come before any counting: it derives the
// lengths from the statistics and speed, then syncToInventory turns proxies into records. From
// then on processTick lowers the records on the server, while the charging methods push them back
// up after an action. Changes reach clients through the mask bit and packUpdate; unpackUpdate
// replaces the client's records and interpolateTick runs them on between updates. Several calls
// can run script that deletes the bank, hence the self pointers tested after them.
IMPLEMENT_CO_NETOBJECT(InitiativeTimerBank);

// Shared by every bank in the process, so handles are not numbered per bank.
S32 InitiativeTimerBank::smNextHandle = 0;

namespace {

constexpr const char* BankSetName = "InitiativeTimerGroup";
// Must match the tick interval of 32 ms, since both the server's step and the client's countdown
// are built from it.
constexpr F32 TickSeconds = 0.032f;
/// Left on a zeroed timer so that the next tick takes it to 0 and calls back.
constexpr F32 ZeroedRemaining = 0.001f;
constexpr F32 TeamUpSeconds = 15.0f;

// Depth-first search in set order. The group itself is depth 0; a set at depth MaxSetDepth still
// has its own banks tested, but the sets inside it are not entered, which ends a cycle.
InitiativeTimerBank* findInSet(SimSet* set, U32 depth, const std::function<bool(InitiativeTimerBank&)>& test)
{
   for (U32 i = 0; i < set->size(); ++i)
   {
      SimObject* member = (*set)[i];
      if (auto* bank = dynamic_cast<InitiativeTimerBank*>(member))
      {
         if (test(*bank))
            return bank;
      }
      else if (auto* subset = dynamic_cast<SimSet*>(member); subset && depth < InitiativeTimerBank::MaxSetDepth)
      {
         if (InitiativeTimerBank* bank = findInSet(subset, depth + 1, test))
            return bank;
      }
   }
   return nullptr;
}

// Gives the hook table a function that returns a plain SimObject, so users of the hook need not
// know the bank type.
SimObject* findBank(SimObject* owner) { return InitiativeTimerBank::findForPlayer(owner); }

} // namespace

InitiativeTimerBank::InitiativeTimerBank()
{
   // Room for the usual number of records up front; beyond it push_back moves the list, and any
   // InitiativeTimer pointer or reference held across addTimer goes stale.
   mTimers.reserve(ReservedTimers);
   // A new bank does not tick until setProcessTicks is called with true.
   ITickable::setProcessTicks(false);
}

InitiativeTimerBank::~InitiativeTimerBank() = default;

void InitiativeTimerBank::consoleInit()
{
   CombatHooks::Table hooks;
   hooks.findTimerBank = findBank;
   CombatHooks::registerHooks(hooks);
}

InitiativeTimerBank* InitiativeTimerBank::findInGroup(const std::function<bool(InitiativeTimerBank&)>& test)
{
   auto* set = dynamic_cast<SimSet*>(Sim::findObject(BankSetName));
   // A missing group, or an object of that name that is not a set, counts as no match.
   return set ? findInSet(set, 0, test) : nullptr;
}

InitiativeTimerBank* InitiativeTimerBank::findForPlayer(SimObject* owner)
{
   // Without this test a null owner would match the first bank that has no player.
   if (!owner)
      return nullptr;
   return findInGroup([owner](InitiativeTimerBank& bank) { return bank.getPlayer() == owner; });
}

S32 InitiativeTimerBank::takeHandle()
{
   // Wraps from INT_MAX to 0 instead of overflowing into negative numbers, because -1 means no
   // timer to the lookups and setTimePercentage reads a negative handle as every record.
   const S32 handle = smNextHandle;
   smNextHandle = handle == INT_MAX ? 0 : handle + 1;
   return handle;
}

// --- owner and inventory ---------------------------------------------------------------

void InitiativeTimerBank::setPlayer(Player* player) { mPlayer = player; }

Player* InitiativeTimerBank::getPlayer() const
{
   // The cast is unchecked; it holds because mPlayer is only ever assigned from a Player pointer
   // or null.
   return static_cast<Player*>(mPlayer.getObject());
}

S32 InitiativeTimerBank::getPlayerId() const
{
   return mPlayer ? S32(mPlayer->getId()) : 0;
}

Inventory* InitiativeTimerBank::getInventory() const
{
   return static_cast<Inventory*>(mInventory.getObject());
}

S32 InitiativeTimerBank::speedRating() const
{
   ShapeBase* source = getPlayer();
   if (!source)
      source = static_cast<ShapeBase*>(mStatsCharacter.getObject());
   const S32 speed = source ? source->getSpeed() : 1;
   // The result is used as a divisor, so 0 and negative ratings become 1 and leave the points
   // undivided.
   return speed > 0 ? speed : 1;
}

LevelStats* InitiativeTimerBank::findLevelStats() const
{
   ShapeBase* source = getPlayer();
   if (!source)
      source = static_cast<ShapeBase*>(mStatsCharacter.getObject());
   return source ? dynamic_cast<LevelStats*>(source->getLevelStatObject()) : nullptr;
}

void InitiativeTimerBank::attachToInventory(Inventory* inventory, Player* player,
                                            ShapeBase* statsCharacter)
{
   if (!inventory || (!player && !statsCharacter))
      return;
   mInventory = inventory;
   mPlayer = player;
   // Only one source is kept: with a player present the stats character is dropped, in line with
   // speedRating and findLevelStats, which ask the player first.
   mStatsCharacter = player ? nullptr : statsCharacter;
   // Pauses counted for an earlier inventory do not carry over to the new one.
   pauseCount = 0;

   SimObjectPtr<InitiativeTimerBank> self = this;
   // Finding the entry may print through script; the bank may go with it.
   LevelStats* stats = findLevelStats();
   if (!self)
      return;
   if (stats)
   {
      const F32 speed = F32(speedRating());
      // The statistics' own attack length wins only when it is above one second after the
      // division; otherwise the general points are used. With speed 4, a length of 12 gives 3
      // seconds and is taken, while a length of 2 gives 0.5 and falls back to
      // attackInitiativePoints / 4.
      const F32 attack1 = stats->attackInitiative[0] / speed;
      const F32 attack2 = stats->attackInitiative[1] / speed;
      attackPoints = attack1 > 1.0f ? attack1 : stats->attackInitiativePoints / speed;
      specialAttackPoints = attack2 > 1.0f ? attack2 : stats->specialAttackInitiativePoints / speed;
      itemPoints = stats->itemInitiativePoints / speed;
      summonPoints = stats->summonInitiativePoints / speed;
   }
   else
      Con::errorf("Stats not found for character");
   // Runs without statistics too; the records then take whatever lengths the bank already holds, 1
   // second each in a new bank.
   syncToInventory();
}

// Adds what is missing and frees what is orphaned, leaving the countdowns of surviving timers
// alone, so it can be repeated after an inventory change without restarting anything.
void InitiativeTimerBank::syncToInventory()
{
   InventoryIterator walk;
   walk.start(getInventory());
   for (InventoryProxy* proxy = walk.current(); proxy; proxy = walk.next())
   {
      // Special attacks and items find the shared timer of their kind here, so only the first
      // proxy of each adds a record.
      if (!findTimerForProxy(proxy))
         addTimerForProxy(proxy);
   }
   for (InitiativeTimer& timer : mTimers)
   {
      // A null object here means the proxy has been deleted. Button timers lie outside this range
      // of types because they never have a proxy and would otherwise be freed at once. The freed
      // record stays in the list for addTimer to reuse.
      if (timer.type >= InitiativeTimer::TimerAttack && timer.type <= InitiativeTimer::TimerSummon &&
          !timer.object)
         timer.type = InitiativeTimer::TimerFree;
   }
   markForUpdate();
}

void InitiativeTimerBank::syncToAttackObject(Attack* attack)
{
   // Comes before the null test, so a null attack simply empties the bank.
   clearTimers();
   if (!attack)
      return;
   SimObjectPtr<InitiativeTimerBank> self = this;
   // Only a player will do here; a bank that has just a stats character ends in the error below.
   LevelStats* stats = getPlayer() ? findLevelStats() : nullptr;
   if (!self)
      return;
   if (!stats)
   {
      Con::errorf("Stats not found for character");
      return;
   }
   const F32 speed = F32(speedRating());
   InventoryIterator walk;
   walk.start(getInventory());
   for (InventoryProxy* proxy = walk.current(); proxy; proxy = walk.next())
   {
      if (proxy->getObjectId() != S32(attack->getId()))
         continue;
      // Enemies' attacks take the length of the slot of the statistics
      // that names them; the fifth and sixth slots are not consulted.
      F32 points = 1.0f;
      const char* name = attack->getName();
      for (U32 i = 0; i < LevelStatValues::CountedAttacks; ++i)
      {
         if (name && stats->attack[i] && std::strcmp(name, stats->attack[i]) == 0)
         {
            points = stats->attackInitiative[i] / speed;
            break;
         }
      }
      // All four lengths are set because addTimerForProxy picks one by the kind of proxy. A
      // team-up proxy still gets its fixed length, and one with its own initiative keeps that.
      attackPoints = specialAttackPoints = itemPoints = summonPoints = points;
      addTimerForProxy(proxy);
      return;
   }
}

// --- the records ---------------------------------------------------------------------

S32 InitiativeTimerBank::addTimer(const InitiativeTimer& record)
{
   // Every added record starts at its full length with a new handle, whatever the caller put in
   // remaining, previous or handle.
   markForUpdate();
   InitiativeTimer timer = record;
   timer.previous = 0.0f;
   timer.remaining = timer.maximum;
   timer.handle = takeHandle();
   // Filling a free record keeps the list from growing, but means that list order is not order of
   // age.
   for (InitiativeTimer& slot : mTimers)
   {
      if (slot.type == InitiativeTimer::TimerFree)
      {
         slot = timer;
         return timer.handle;
      }
   }
   mTimers.push_back(timer);
   return timer.handle;
}

void InitiativeTimerBank::addTimerForProxy(InventoryProxy* proxy)
{
   if (!proxy)
      return;
   // The proxy kinds are tested in a fixed order and the first that fits wins;
   // getTimerHandleForProxy tests in the same order, so that a proxy is looked up under the type
   // it was stored with.
   InitiativeTimer timer;
   timer.object = proxy;
   timer.menuId = proxy->menuId;
   if (proxy->isItem())
   {
      timer.type = InitiativeTimer::TimerItem;
      timer.maximum = itemPoints;
   }
   else if (proxy->isSpecialAttack())
   {
      timer.type = InitiativeTimer::TimerSpecialAttack;
      timer.maximum = specialAttackPoints;
   }
   else if (proxy->isTeamUpAttack())
   {
      timer.type = InitiativeTimer::TimerTeamUp;
      timer.maximum = TeamUpSeconds;
   }
   else if (proxy->isCharacter())
   {
      SimObjectPtr<SimObject> self = this;
      // A character proxy asks its datablock in script.
      const S32 points = proxy->getInitiative();
      if (!self)
         return;
      timer.type = InitiativeTimer::TimerSummon;
      // A summon's own initiative is taken as seconds, undivided by speed; the fallback
      // summonPoints was divided when the bank was attached.
      timer.maximum = points > 0 ? F32(points) : summonPoints;
   }
   else
   {
      const S32 points = proxy->getInitiative();
      timer.type = InitiativeTimer::TimerAttack;
      // The division is in whole numbers: 17 points at speed 4 give 4 seconds, not 4.25. The
      // fallback attackPoints is already divided and may have a fraction.
      timer.maximum = points > 0 ? F32(points / speedRating()) : attackPoints;
   }
   addTimer(timer);
}

S32 InitiativeTimerBank::addButtonTimer(F32 seconds, S32 id)
{
   InitiativeTimer timer;
   timer.type = InitiativeTimer::TimerButton;
   timer.menuId = id;
   timer.maximum = seconds;
   return addTimer(timer);
}

// The pointer leads into the record list and is good only until records are added or cleared.
InitiativeTimer* InitiativeTimerBank::findTimerForProxy(InventoryProxy* proxy)
{
   if (!proxy)
      return nullptr;
   for (InitiativeTimer& timer : mTimers)
   {
      if (!timer.isUsed())
         continue;
      if (timer.object == proxy ||
          (proxy->isSpecialAttack() && timer.type == InitiativeTimer::TimerSpecialAttack) ||
          (proxy->isItem() && timer.type == InitiativeTimer::TimerItem))
         return &timer;
   }
   return nullptr;
}

S32 InitiativeTimerBank::getTimerHandleForProxy(InventoryProxy* proxy) const
{
   if (!proxy)
      return -1;
   S32 type = InitiativeTimer::TimerAttack;
   if (proxy->isItem())
      type = InitiativeTimer::TimerItem;
   else if (proxy->isSpecialAttack())
      type = InitiativeTimer::TimerSpecialAttack;
   else if (proxy->isTeamUpAttack())
      type = InitiativeTimer::TimerTeamUp;
   else if (proxy->isCharacter())
      type = InitiativeTimer::TimerSummon;
   // Attacks and summons must match the very proxy; for the other kinds the first timer of the
   // type answers, whichever proxy it was made for.
   const bool ownTimer = type == InitiativeTimer::TimerAttack || type == InitiativeTimer::TimerSummon;
   for (const InitiativeTimer& timer : mTimers)
   {
      if (timer.type == type && (!ownTimer || timer.object == proxy))
         return timer.handle;
   }
   return -1;
}

S32 InitiativeTimerBank::getTimerHandle(S32 type) const
{
   for (const InitiativeTimer& timer : mTimers)
      if (timer.type == type)
         return timer.handle;
   return -1;
}

S32 InitiativeTimerBank::getTimerType(S32 handle) const
{
   for (const InitiativeTimer& timer : mTimers)
      if (timer.type != InitiativeTimer::TimerFree && timer.handle == handle)
         return timer.type;
   // The same value as TimerFree, so an unknown handle reads as a free record.
   return 0;
}

InitiativeTimer* InitiativeTimerBank::findUsed(S32 handle)
{
   for (InitiativeTimer& timer : mTimers)
      if (timer.isUsed() && timer.handle == handle)
         return &timer;
   return nullptr;
}

// Handles are not given back: timers added later go on from smNextHandle, so an old handle does
// not soon point at a new timer.
void InitiativeTimerBank::clearTimers() { mTimers.clear(); }

// Dropping the inventory is what makes isInUse false. The pause count and the lengths stay until
// the next attachToInventory.
void InitiativeTimerBank::clear()
{
   clearTimers();
   mInventory = nullptr;
   mPlayer = nullptr;
   mStatsCharacter = nullptr;
   setProcessTicks(false);
   markForUpdate();
}

// --- setting timers ------------------------------------------------------------------

void InitiativeTimerBank::setOneShot(bool isRestarted, bool isZeroed, bool isAdjusted)
{
   restarted = isRestarted;
   zeroed = isZeroed;
   adjusted = isAdjusted;
}

// Pauses are counted, so two of them need two unpauses before processTick runs the timers again.
void InitiativeTimerBank::pause()
{
   // A bank not in use gives a pause back instead (the director pauses
   // every bank of the group, used or not).
   if (isInUse())
      ++pauseCount;
   else if (pauseCount > 0)
      --pauseCount;
   markForUpdate();
}

void InitiativeTimerBank::unpause()
{
   // The count is unsigned; going below 0 would wrap to a huge number and leave the bank paused.
   if (pauseCount > 0)
      --pauseCount;
   markForUpdate();
}

void InitiativeTimerBank::zeroAllTimers()
{
   for (InitiativeTimer& timer : mTimers)
      if (timer.isUsed())
         timer.remaining = ZeroedRemaining;
   setOneShot(false, true, false);
   markForUpdate();
}

void InitiativeTimerBank::restartTimers()
{
   resetAllTimers();
   setOneShot(true, false, false);
}

void InitiativeTimerBank::resetAllTimers()
{
   for (InitiativeTimer& timer : mTimers)
      if (timer.isUsed())
         timer.remaining = timer.maximum;
   markForUpdate();
}

// Leaves the bank as if one item's length had passed since a restart. With itemPoints 4, a 10
// second timer has 6 left and a 3 second one stands at -1, which isReady accepts as ready.
void InitiativeTimerBank::resetToItemInitiative()
{
   restartTimers();
   for (InitiativeTimer& timer : mTimers)
      if (timer.type != InitiativeTimer::TimerFree)
         timer.remaining -= itemPoints;
}

void InitiativeTimerBank::chargeAll(F32 seconds)
{
   markForUpdate();
   // Written as a negated comparison so that a NaN is turned away along with 0 and negative
   // amounts.
   if (!(seconds > 0.0f))
      return;
   for (InitiativeTimer& timer : mTimers)
      if (timer.isUsed())
         timer.remaining = std::min(timer.remaining + seconds, timer.maximum);
}

// Using one ability holds back all of them by its length. If a 5 second attack at 0 is used, it
// goes to 5, and an 8 second item with 1 second left goes to 6.
void InitiativeTimerBank::resetInitiative(S32 handle)
{
   if (InitiativeTimer* timer = findUsed(handle))
      chargeAll(timer->maximum);
}

// Does nothing when the bank has no special-attack timer.
void InitiativeTimerBank::resetTeamUpInitiative()
{
   // The team-up charge is the special attack's length.
   for (const InitiativeTimer& timer : mTimers)
   {
      if (timer.type == InitiativeTimer::TimerSpecialAttack)
      {
         chargeAll(timer.maximum);
         return;
      }
   }
}

void InitiativeTimerBank::resetSingleTimerInitiative(S32 handle)
{
   if (InitiativeTimer* timer = findUsed(handle))
   {
      timer->remaining = timer->maximum;
      markForUpdate();
   }
}

// The running countdown is left as it is, so after shortening a timer remaining can exceed maximum
// until a charge caps it or it counts down.
void InitiativeTimerBank::setTimerMax(S32 handle, F32 seconds)
{
   if (InitiativeTimer* timer = findUsed(handle))
   {
      timer->maximum = seconds;
      markForUpdate();
   }
}

// The fraction is a share of one, not of a hundred: 0.25 on an 8 second timer leaves 2 seconds.
void InitiativeTimerBank::setTimePercentage(F32 fraction, S32 handle)
{
   for (InitiativeTimer& timer : mTimers)
      if (timer.type != InitiativeTimer::TimerFree && (handle < 0 || timer.handle == handle))
         timer.remaining = fraction * timer.maximum;
   setOneShot(false, false, true);
}

void InitiativeTimerBank::subtractInitiative(F32 fraction)
{
   for (InitiativeTimer& timer : mTimers)
   {
      if (timer.type == InitiativeTimer::TimerFree)
         continue;
      // The share is taken from the full length, not from what is left. At 4 of 10 seconds, a
      // fraction of 0.25 leaves 1.5, and 0.5 would give -1 and is held at 0.
      timer.remaining -= fraction * timer.maximum;
      if (timer.remaining < 0.0f)
         timer.remaining = 0.0f;
   }
   setOneShot(false, false, true);
}

void InitiativeTimerBank::subtractRandomInitiative(F32 largest, F32 smallest)
{
   // The bounds change places here: this method takes the largest first, getRandomFloat the
   // smallest.
   subtractInitiative(getRandomFloat(smallest, largest));
}

void InitiativeTimerBank::calculatePostCombatInitiative(F32 amount)
{
   if (!(amount > 0.0f))
      return;
   for (InitiativeTimer& timer : mTimers)
      if (timer.type != InitiativeTimer::TimerFree)
         timer.remaining = std::min(timer.remaining + amount, timer.maximum);
   // Kept because packUpdate sends it with the adjusted flag, and the client then adds the same
   // amount, with the same cap, to its own button timers.
   postCombatAmount = amount;
   setOneShot(false, false, true);
}

// --- reading -------------------------------------------------------------------------

F32 InitiativeTimerBank::getTimeFraction(S32 handle) const
{
   // The test of maximum guards the division. A result of -1 means no such timer, while 0 means a
   // timer that is ready.
   for (const InitiativeTimer& timer : mTimers)
      if (timer.isUsed() && timer.handle == handle && timer.maximum > 0.0f)
         return timer.remaining / timer.maximum;
   return -1.0f;
}

F32 InitiativeTimerBank::getTeamUpFraction() const
{
   for (const InitiativeTimer& timer : mTimers)
      if (timer.type == InitiativeTimer::TimerTeamUp && timer.maximum > 0.0f)
         return timer.remaining / timer.maximum;
   return -1.0f;
}

bool InitiativeTimerBank::isSpecialAttackReady() const
{
   for (const InitiativeTimer& timer : mTimers)
      if (timer.type == InitiativeTimer::TimerSpecialAttack && timer.isReady())
         return true;
   return false;
}

bool InitiativeTimerBank::hasReadyTeamUpTimer() const
{
   for (const InitiativeTimer& timer : mTimers)
      if (timer.type == InitiativeTimer::TimerTeamUp && timer.isReady())
         return true;
   return false;
}

bool InitiativeTimerBank::anyTimerRunning() const
{
   for (const InitiativeTimer& timer : mTimers)
      if (timer.type != InitiativeTimer::TimerFree && timer.remaining > 0.0f)
         return true;
   return false;
}

// --- ticking -------------------------------------------------------------------------

void InitiativeTimerBank::setProcessTicks(bool tick) { ITickable::setProcessTicks(tick); }

F32 InitiativeTimerBank::tickStep() const
{
   const CombatDirector* director = CombatDirector::getCurrent();
   F32 step = (director ? director->comradeInitiativeMultiplier : 1.0f) * TickSeconds;
   if (Player* player = getPlayer())
   {
      const S32 buff = player->getBuffAmount(ShapeBase::InitiativeBuff);
      if (buff != 0)
         step = F32(buff) * step * 0.01f + step;
   }
   return step;
}

void InitiativeTimerBank::processTick()
{
   if (!isInUse() || pauseCount != 0)
      return;
   SimObjectPtr<InitiativeTimerBank> self = this;
   if (Player* player = getPlayer())
   {
      // The fraction may ask script for a stat bonus.
      const F32 fraction = player->getHitPointFraction();
      if (!self)
         return;
      // At no hit points the timers go back to full on each tick, so a revived fighter starts with
      // a whole wait. The negated comparison treats a NaN as dead too.
      if (!(fraction > 0.0f))
      {
         for (InitiativeTimer& timer : mTimers)
            if (timer.isUsed())
               timer.remaining = timer.maximum;
         setOneShot(true, false, false);
         markForUpdate();
         return;
      }
   }
   const F32 step = tickStep();
   for (U32 i = 0; i < mTimers.size(); ++i)
   {
      InitiativeTimer& timer = mTimers[i];
      // Timers at or below 0 are passed over, which is why an expiration is raised once and not
      // again on every later tick.
      if (!timer.isUsed() || !(timer.remaining > 0.0f))
         continue;
      timer.remaining -= step;
      if (timer.remaining > 0.0f)
         continue;
      // Removes the overshoot of the last step, so an expired timer rests at exactly 0.
      timer.remaining = 0.0f;
      auto* proxy = dynamic_cast<InventoryProxy*>(timer.object.getObject());
      // With callbacks off, or for button timers, which have no proxy, the countdown still ends
      // but script is not told.
      if (!timerCallbackEnabled || !proxy)
         continue;
      // Sixteen characters hold any 32-bit number: at most eleven with the sign, plus the closing
      // null.
      char objectId[16], menuId[16], handle[16];
      strFormat(objectId, sizeof objectId, "%d", proxy->getObjectId());
      strFormat(menuId, sizeof menuId, "%d", proxy->menuId);
      strFormat(handle, sizeof handle, "%d", timer.handle);
      // The callback may change the records (or delete the bank): nothing
      // of the record is touched after it.
      Con::executefObject(this, "onTimerExpiration", objectId, menuId, handle);
      if (!self)
         return;
   }
}

void InitiativeTimerBank::interpolateTick(F32 delta)
{
   // On the server processTick alone moves the timers; running both would count the time twice.
   if (!isGhost())
      return;
   for (InitiativeTimer& timer : mTimers)
   {
      if (!timer.isUsed() || !(timer.remaining > 0.0f))
         continue;
      // Works from previous, not from remaining, so several frames within a tick do not add up.
      // With previous at 2.0, a delta of 0.25 shows 1.976 and a delta of 0 moves both values on to
      // 1.968.
      if (delta > 0.0f)
         timer.remaining = timer.previous - (1.0f - delta) * TickSeconds;
      else
      {
         timer.previous -= TickSeconds;
         timer.remaining = timer.previous;
      }
   }
}

// --- ghost updates -------------------------------------------------------------------

U32 InitiativeTimerBank::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   Parent::packUpdate(connection, mask, stream);
   if (stream->writeFlag((mask & TimerMask) != 0))
   {
      stream->writeFlag(isProcessingTicks());
      stream->writeFlag(restarted);
      stream->writeFlag(zeroed);
      if (stream->writeFlag(adjusted))
         stream->write(postCombatAmount);
      // The casts fix the width of each number on the wire. A record comes to four times 4 bytes
      // plus 1, the 17 of UpdateRecordBytes, which must change along with this layout.
      stream->write(U32(pauseCount));
      stream->write(S32(mTimers.size()));
      for (const InitiativeTimer& timer : mTimers)
      {
         stream->write(S32(timer.menuId));
         stream->write(S32(timer.handle));
         stream->write(F32(timer.remaining));
         stream->write(F32(timer.maximum));
         stream->write(U8(timer.type & 0xff));
      }
   }
   // Cleared after writing, so that a restart or adjustment is not applied again to the client's
   // buttons by the next update.
   setOneShot(false, false, false);
   return 0;
}

void InitiativeTimerBank::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   if (!stream->readFlag())
      return;
   // The reads must follow packUpdate field by field; the stream carries no names or tags to
   // recover from a difference.
   const bool active = stream->readFlag();
   const bool gotRestarted = stream->readFlag();
   const bool gotZeroed = stream->readFlag();
   const bool gotAdjusted = stream->readFlag();
   F32 amount = 0.0f;
   if (gotAdjusted)
      stream->read(&amount);
   U32 count = 0;
   stream->read(&count);
   S32 records = 0;
   stream->read(&records);
   // Peer input: a count that the packet cannot hold leaves the bank as it was.
   if (!stream->isValid() || records < 0 || records > MaxUpdateRecords ||
       U32(records) * UpdateRecordBytes > stream->getReadByteSize())
   {
      NetConnection::setLastError("Invalid packet.");
      return;
   }
   // Records are read into a list of their own, and no member of the bank is assigned until the
   // second validity check has passed, so a packet that breaks off leaves the old timers running.
   std::vector<InitiativeTimer> received;
   received.resize(std::size_t(records));
   for (InitiativeTimer& timer : received)
   {
      U8 type = 0;
      stream->read(&timer.menuId);
      stream->read(&timer.handle);
      stream->read(&timer.remaining);
      stream->read(&timer.maximum);
      stream->read(&type);
      timer.type = type;
      // The starting point from which interpolateTick counts on.
      timer.previous = timer.remaining;
      timer.received = true;
   }
   if (!stream->isValid())
   {
      NetConnection::setLastError("Invalid packet.");
      return;
   }

   setProcessTicks(active);
   restarted = gotRestarted;
   zeroed = gotZeroed;
   adjusted = gotAdjusted;
   postCombatAmount = amount;
   pauseCount = count;
   // The client's own button timers follow the server's restarts, zeroings
   // and adjustments and stay after the received records.  Button timers
   // that came from the server are replaced like the others (kept aside too,
   // they would pile up with every update).
   std::vector<InitiativeTimer> buttons;
   for (InitiativeTimer& timer : mTimers)
   {
      if (timer.type != InitiativeTimer::TimerButton || timer.received)
         continue;
      // A restart outranks a zeroing, and a zeroing an adjustment. For the last, a button with 2
      // of 5 seconds left and an amount of 10 stops at 5.
      if (gotRestarted)
         timer.remaining = timer.previous = timer.maximum;
      else if (gotZeroed)
      {
         timer.remaining = ZeroedRemaining;
         timer.previous = 0.0f;
      }
      else if (gotAdjusted)
         timer.previous = timer.remaining = std::min(timer.remaining + amount, timer.maximum);
      buttons.push_back(timer);
   }
   // Must come after the loop above, which still reads the old list. With received records in
   // front, a lookup by handle finds the server's record first if a button has the same number.
   mTimers = std::move(received);
   mTimers.insert(mTimers.end(), buttons.begin(), buttons.end());
}
