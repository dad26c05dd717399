#pragma once
// The process lists of ticked game objects, one for the server's objects and
// one for the client's ghosts, advanced by the frame loop in 32 ms ticks.
//
// The server list runs whole ticks: each tick every object is stepped, the
// control object of a client connection once per move the connection
// hands out (within its credit); after the ticks every connection of
// "ClientGroup" gains that many ticks of credit.  The client list collects
// one move per tick for the connection to the server, steps its objects
// (the control object with the moves it has not run), runs pending moves
// at once when no tick is due, and finally puts every object at its place
// between the last tick and the next (interpolateTick) and advances it by
// the frame time.  While the connection to the server is backlogged (30
// moves sent and none acknowledged) the client skips its ticks.
//
// Objects are stepped in the order they joined their list, except that an
// object with a process-after link (GameBase::setProcessAfter) is stepped
// after the object it names: a change of a link marks the list dirty, and
// the next advance reorders it first (orderList), appending each chain
// deepest prerequisite first.  Unlinked objects keep their relative order;
// a cycle ends at the first object already placed.  A pass walks an array
// of the list's objects in list order, made again from the list when it
// changed (an array that has room allocates nothing): an object deleted
// during a pass leaves an empty slot and is skipped, and an object added
// during it is not in the array and waits for the next pass.
//
// One global pause (processListPause, the script function
// "ProcessListPause") freezes both lists: an advance while paused does
// nothing and its time is dropped, so the lists resume where they stopped.
// The frame glue skips the physics step too; state props, particles, lights
// and characters read isProcessListPaused.  The second flag the pause
// takes keeps the simulation's timed events running meanwhile (the time
// event reads it).

#include "platform/types.h"

#include "game/gameBase.h"

#include <vector>

class ProcessList
{
public:
   enum : U32
   {
      TickMs = 32,
      TickMask = TickMs - 1,
   };

   ProcessList() = default;
   /// Objects still in the list are let go (they point at it no longer).
   ~ProcessList();
   ProcessList(const ProcessList&) = delete;
   ProcessList& operator=(const ProcessList&) = delete;

   /// Runs the whole ticks the elapsed time completes; true when one ran.
   bool advanceServerTime(U32 milliseconds);
   /// Ticks up to the next tick boundary, interpolates and advances the
   /// objects; true when a tick ran.
   bool advanceClientTime(U32 milliseconds);

   /// Appends an object (GameBase::onAdd), taking it from any list it is in.
   void addObject(GameBase* object);
   /// Takes the object out of the walk order (GameBase, as it leaves).
   void removeObject(GameBase* object);
   /// Reorders the list by the process-after links.
   void orderList();
   /// One tick: every object steps, control objects with their moves.
   void tickObjects();
   /// Asks for a reorder before the next advance.
   void markDirty() { mDirty = true; }
   bool isDirty() const { return mDirty; }
   /// How far the next tick lies ahead of the list's time, 0 to 31 ms
   /// (client list).
   U32 getLastDelta() const { return mLastDelta; }
   U32 getLastTick() const { return mLastTick; }
   U32 getLastTime() const { return mLastTime; }

   /// Set by processListPause: both lists and the physics step stop and,
   /// unless simulation events are kept running, so does the simulation's
   /// event queue.
   static bool smPaused;
   static bool smKeepSimEventsRunning;

private:
   /// Calls fn on every object of the list, safe against deletions.
   template <class Fn>
   void forEachObject(Fn fn);

   /// Makes the walk order from the list.
   void makeWalkOrder();

   ProcessLink mHead;
   /// The objects in list order as the last walk order was made; a slot is
   /// null once its object left.  Stale after any change of the list.
   std::vector<GameBase*> mWalkOrder;
   bool mWalkOrderStale = false;
   /// Walks in progress (a walk order is not remade under one).
   U32 mWalking = 0;
   /// Stamp of the latest ordering pass; never 0 after the first.
   U32 mCurrentTag = 0;
   bool mDirty = false;
   U32 mLastTick = 0;
   U32 mLastTime = 0;
   U32 mLastDelta = 0;
};

extern ProcessList gServerProcessList;
extern ProcessList gClientProcessList;

/// Pauses both lists; keepSimEventsRunning lets timed events run meanwhile.
void processListPause(bool keepSimEventsRunning);
/// Clears both flags.
void processListResume();
bool isProcessListPaused();
