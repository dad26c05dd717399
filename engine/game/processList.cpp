// The server's and the client's process lists.
#include "game/processList.h"

#include "console/console.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "sim/gameConnection.h"
#include "sim/moveManager.h"

ProcessList gServerProcessList;
ProcessList gClientProcessList;
bool ProcessList::smPaused = false;
bool ProcessList::smKeepSimEventsRunning = false;

namespace {

/// The connection's packet writer asks where the client list stands.
U32 clientTickOffset() { return gClientProcessList.getLastDelta(); }

[[maybe_unused]] const bool sTickOffsetRegistered = (GameConnection::setTickOffsetQuery(clientTickOffset), true);

} // namespace

ProcessList::~ProcessList()
{
   while (mHead.isLinked())
   {
      GameBase* object = mHead.next->object;
      object->mProcessList = nullptr;
      object->mOrderSlot = -1;
      object->mProcessLink.unlink();
   }
}

void ProcessList::addObject(GameBase* object)
{
   if (object->mProcessList)
      object->mProcessList->removeObject(object);
   object->mProcessLink.linkBefore(&mHead);
   object->mProcessList = this;
   mWalkOrderStale = true;
}

void ProcessList::removeObject(GameBase* object)
{
   if (object->mOrderSlot >= 0 && size_t(object->mOrderSlot) < mWalkOrder.size() &&
       mWalkOrder[size_t(object->mOrderSlot)] == object)
      mWalkOrder[size_t(object->mOrderSlot)] = nullptr;
   object->mOrderSlot = -1;
   object->mProcessList = nullptr;
   mWalkOrderStale = true;
}

void ProcessList::makeWalkOrder()
{
   for (GameBase* object : mWalkOrder)
      if (object)
         object->mOrderSlot = -1;
   mWalkOrder.clear();
   for (ProcessLink* link = mHead.next; link != &mHead; link = link->next)
   {
      link->object->mOrderSlot = S32(mWalkOrder.size());
      mWalkOrder.push_back(link->object);
   }
   mWalkOrderStale = false;
}

void processListPause(bool keepSimEventsRunning)
{
   ProcessList::smPaused = true;
   ProcessList::smKeepSimEventsRunning = keepSimEventsRunning;
}

void processListResume()
{
   ProcessList::smPaused = false;
   ProcessList::smKeepSimEventsRunning = false;
}

bool isProcessListPaused() { return ProcessList::smPaused; }

ConsoleFunction(ProcessListPause, void, 1, 2, "([bool keepSimEventsRunning])")
{
   processListPause(argc > 1 && strToBool(argv[1]));
}

ConsoleFunction(ProcessListResume, void, 1, 1, "()") { processListResume(); }

void ProcessList::orderList()
{
   if (++mCurrentTag == 0)
      mCurrentTag = 1;
   ProcessLink pending;
   if (mHead.isLinked())
   {
      pending.linkBefore(mHead.next);
      mHead.unlink();
   }
   while (pending.isLinked())
   {
      ProcessLink* link = pending.next;
      GameBase* object = link->object;
      object->mProcessTag = mCurrentTag;
      link->unlink();
      // The chain of prerequisites gathers in a ring before the object,
      // deepest first; an object placed in this pass ends it (a cycle, or a
      // chain already appended), and so does one in no list or another.
      GameBase* walk = object;
      while (GameBase* after = walk->mAfterObject)
      {
         if (after->mProcessTag == mCurrentTag || after->mProcessList != this)
            break;
         after->mProcessTag = mCurrentTag;
         after->mProcessLink.linkBefore(&walk->mProcessLink);
         walk = after;
      }
      walk->mProcessLink.join(&mHead);
   }
   mDirty = false;
   mWalkOrderStale = true;
}

template <class Fn>
void ProcessList::forEachObject(Fn fn)
{
   if (mWalkOrderStale && !mWalking)
      makeWalkOrder();
   ++mWalking;
   // The slots are read afresh each step: an object leaving empties its own.
   // No object is asked for ahead: the slots' loads do not wait for one
   // another, so the processor runs ahead through them by itself, and the
   // asking cost the pass more than it won.
   const size_t count = mWalkOrder.size();
   for (size_t i = 0; i < count; ++i)
   {
      if (GameBase* object = mWalkOrder[i])
         fn(object);
   }
   --mWalking;
}

namespace {

/// Runs the moves the connection hands out on its control object, in
/// order, while the object is still that connection's; then tells the
/// connection how many ran.
void runMoves(GameConnection* connection, GameBase* object)
{
   Move* moves;
   U32 count;
   connection->getMoveList(&moves, &count);
   SimObjectPtr<GameConnection> owner = connection;
   SimObjectPtr<GameBase> self = object;
   U32 used = 0;
   // A move may hand the object to another connection, or end either.
   while (used < count && self && owner && object->getControllingClient() == owner)
      object->processTick(&moves[used++]);
   if (owner)
      owner->clearMoves(used);
}

} // namespace

void ProcessList::tickObjects()
{
   forEachObject([](GameBase* object) {
      if (object->mPlainTick)
      {
         object->processTick(nullptr);
         return;
      }
      // Read without a virtual call.
      GameConnection* client = object->mControllingClient;
      if (client && (object->getType() & GameBaseObjectType) && client->getControlObject() == object)
         runMoves(client, object);
      else if (object->isProcessingEnabled())
         object->processTick(nullptr);
   });
}

bool ProcessList::advanceServerTime(U32 milliseconds)
{
   if (smPaused)
      return false;
   if (mDirty)
      orderList();
   U32 targetTime = mLastTime + milliseconds;
   U32 targetTick = targetTime & ~U32(TickMask);
   U32 ticks = (targetTick - mLastTick) / TickMs;
   while (mLastTick != targetTick)
   {
      tickObjects();
      mLastTick += TickMs;
   }
   // Every client may have as many moves run as ticks went by (and no
   // more than its credit allows).
   if (SimGroup* clients = Sim::getClientGroup())
      for (SimObject* member : *clients)
         if (GameConnection* connection = dynamic_cast<GameConnection*>(member))
            connection->incMoveCredit(ticks);
   mLastTime = targetTime;
   return ticks > 0;
}

bool ProcessList::advanceClientTime(U32 milliseconds)
{
   if (smPaused)
      return false;
   if (mDirty)
      orderList();
   U32 targetTime = mLastTime + milliseconds;
   U32 targetTick = (targetTime + TickMask) & ~U32(TickMask);
   U32 ticks = (targetTick - mLastTick) / TickMs;

   GameConnection* connection = GameConnection::getConnectionToServer();
   if (connection && connection->isBacklogged())
   {
      // Nothing runs until the server acknowledges: these ticks are lost.
      mLastTime = targetTime;
      mLastTick = targetTick;
      return false;
   }
   GameBase* control = nullptr;
   if (connection && connection->areMovesPending())
      control = dynamic_cast<GameBase*>(connection->getControlObject());

   if (mLastDelta && (ticks || control))
      forEachObject([](GameBase* object) {
         if (object->isProcessingEnabled())
            object->interpolateTick(0.0f);
      });

   if (ticks)
   {
      while (mLastTick != targetTick)
      {
         if (GameConnection* current = GameConnection::getConnectionToServer())
         {
            // A demo being played gives each tick its recorded move; at its
            // end the connection is gone.
            if (current->isPlayingBack() && !current->playDemoTick())
               return true;
            current->collectMove();
         }
         tickObjects();
         mLastTick += TickMs;
      }
   }
   else if (control)
   {
      // No tick is due: the moves not yet run run now, so the player sees
      // them at once.
      runMoves(connection, control);
   }

   mLastDelta = (0u - targetTime) & TickMask;
   F32 delta = F32(mLastDelta) / F32(TickMs);
   forEachObject([delta](GameBase* object) {
      if (object->isProcessingEnabled())
         object->interpolateTick(delta);
   });
   F32 seconds = F32(milliseconds) * 0.001f;
   forEachObject([seconds](GameBase* object) { object->advanceTime(seconds); });

   mLastTime = targetTime;
   return ticks > 0;
}
