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
// Objects are stepped in the order they joined their list.  A pass moves the
// list onto a head on its stack and takes objects off it one by one, so an
// object deleted during a pass (it unlinks itself) or added during it (it
// joins the end, after the pass) never disturbs the walk.

#include "platform/types.h"

#include "game/gameBase.h"

class ProcessList
{
public:
   enum : U32
   {
      TickMs = 32,
      TickMask = TickMs - 1,
   };

   ProcessList() = default;
   ProcessList(const ProcessList&) = delete;
   ProcessList& operator=(const ProcessList&) = delete;

   /// Runs the whole ticks the elapsed time completes; true when one ran.
   bool advanceServerTime(U32 milliseconds);
   /// Ticks up to the next tick boundary, interpolates and advances the
   /// objects; true when a tick ran.
   bool advanceClientTime(U32 milliseconds);

   /// Appends an object (GameBase::onAdd).
   void addObject(GameBase* object);
   /// How far the next tick lies ahead of the list's time, 0 to 31 ms
   /// (client list).
   U32 getLastDelta() const { return mLastDelta; }
   U32 getLastTick() const { return mLastTick; }
   U32 getLastTime() const { return mLastTime; }

   /// Set by the script function "ProcessListPause": the server pass stops
   /// and, unless simulation events are kept running, so does the
   /// simulation's event queue.
   static bool smPaused;
   static bool smKeepSimEventsRunning;

private:
   /// One tick: every object steps, control objects with their moves.
   void tickObjects();
   /// Calls fn on every object of the list, safe against deletions.
   template <class Fn>
   void forEachObject(Fn fn);

   ProcessLink mHead;
   U32 mLastTick = 0;
   U32 mLastTime = 0;
   U32 mLastDelta = 0;
};

extern ProcessList gServerProcessList;
extern ProcessList gClientProcessList;
