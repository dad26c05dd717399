#pragma once
// ITickable: objects that advance in fixed steps of 32 ms (ticks) whatever the
// frame rate, and are told every frame how far the present lies behind the
// last tick (to interpolate) and how much real time passed.
//
// One static routine, ITickable::advanceAllTime, drives every tickable; the
// client side of the frame loop calls it once per frame.  Three process-wide
// lists hold the objects:
//   - the new list: constructed since the last frame; they join the process
//     list at the start of the next advanceAllTime, so an object made during
//     a tick first ticks on the next call;
//   - the process list: every object that ticks, in joining order;
//   - the delete list: objects waiting for onDelete, which runs at the start
//     of the next advanceAllTime and must take the object out of the list
//     (normally by deleting it).
// Lists are walked by index and re-read at every step, so objects may be
// created or destroyed from inside the callbacks; an object destroyed during
// its own processTick lets the next one move into its slot, which is then
// skipped for that step.
//
// Derived classes take ITickable as a virtual base beside their main base.
// Main thread only.

#include "platform/tVector.h"
#include "platform/types.h"

class ITickable
{
public:
   enum : U32
   {
      TickMs = 32,
   };
   static const F32 TickSec;

   ITickable();
   virtual ~ITickable();

   /// delta (0 <= delta < 1): the fraction of a tick by which the present lies
   /// before the last processed tick boundary.
   virtual void interpolateTick(F32 delta) = 0;
   /// One 32 ms step.
   virtual void processTick() = 0;
   /// Seconds elapsed since the previous call.
   virtual void advanceTime(F32 timeDelta) = 0;
   /// Called while the object waits in the delete list.
   virtual void onDelete() {}

   virtual bool isProcessingTicks() const { return mProcessTicks; }
   virtual void setProcessTicks(bool tick = true) { mProcessTicks = tick; }

   /// One frame of timeDelta milliseconds; true when at least one tick ran.
   static bool advanceAllTime(U32 timeDelta);

   /// Queues the object for onDelete; it keeps ticking until it is destroyed.
   static void moveToDeleteList(ITickable* obj);
   /// Runs onDelete for every object waiting in the delete list: each frame
   /// does, and shutdown does once the simulation is gone, so nothing that
   /// waited for the next frame outlives the world it lives in.
   static void processDeleteList();
   static void removeFromAllLists(ITickable* obj);
   static void removeFromProcessList(ITickable* obj);
   static bool isRegistered(ITickable* obj);

   static Vector<ITickable*>& getNewList();
   static Vector<ITickable*>& getProcessList();
   static Vector<ITickable*>& getDeleteList();

private:
   bool mProcessTicks;
};
