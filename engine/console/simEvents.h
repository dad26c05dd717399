#pragma once
// Timed events: each is aimed at one object and runs when simulation time
// reaches its due time (Sim::postEvent, Sim::advanceToTime).  The queue owns
// every posted event and deletes it after it ran, was cancelled, lost its
// object or was dropped at shutdown.
//
// SimConsoleEvent calls a script function or method by name; the
// thread-exec form carries a call made on another thread to the main
// thread and hands the result back through a SimThreadExecReturn.

#include "console/sim.h"
#include "platform/types.h"

struct PlatformSemaphore;

class SimEvent
{
public:
   SimEvent* nextEvent = nullptr;
   SimTime startTime = 0;
   SimTime time = 0;
   U32 sequenceCount = 0;
   SimObject* destObject = nullptr;

   SimEvent() = default;
   virtual ~SimEvent() = default;
   SimEvent(const SimEvent&) = delete;
   SimEvent& operator=(const SimEvent&) = delete;

   /// Runs the event on its destination (never called once that is deleted).
   virtual void process(SimObject* object) = 0;
};

/// A script call: argv[0] is the function or method name; for a method call
/// argv[1] is the slot that receives the object's id.
class SimConsoleEvent : public SimEvent
{
public:
   /// Copies the texts into one block owned by the event.
   SimConsoleEvent(S32 argc, const char** argv, bool onObject);
   ~SimConsoleEvent() override;

   void process(SimObject* object) override;

protected:
   /// Makes the call and gives its result.
   const char* call(SimObject* object);

   S32 mArgc;
   char** mArgv;
   bool mOnObject;
};

/// The record a thread waiting for a handed-over call shares with the main
/// thread.  The result is a copy the record owns, so the waiting thread
/// never reads the main thread's buffers.
class SimThreadExecReturn
{
public:
   SimThreadExecReturn();
   ~SimThreadExecReturn();
   SimThreadExecReturn(const SimThreadExecReturn&) = delete;
   SimThreadExecReturn& operator=(const SimThreadExecReturn&) = delete;

   /// Blocks until the main thread has run the call (or dropped it); the
   /// result text, nullptr when the call never ran.  Valid while the record lives.
   const char* waitForResult();

   /// Main thread: stores a copy of the result (nullptr: the call was
   /// dropped) and wakes the waiting thread.
   void post(const char* result);

private:
   PlatformSemaphore* mSemaphore;
   char* mResult = nullptr;
};

class SimConsoleThreadExecEvent : public SimConsoleEvent
{
public:
   SimConsoleThreadExecEvent(S32 argc, const char** argv, bool onObject,
                             SimThreadExecReturn* record);
   /// An event dropped without running still wakes its waiting thread.
   ~SimConsoleThreadExecEvent() override;

   void process(SimObject* object) override;

private:
   SimThreadExecReturn* mRecord;
};
