#pragma once
// The process lists of ticked game objects, one for the server and one for
// the client, advanced by the frame loop in 32 ms ticks.  Until game objects
// exist the lists are empty and never tick anything.

#include "platform/types.h"

class ProcessList
{
public:
   /// Ticks the server's objects through the elapsed milliseconds.
   void advanceServerTime(U32 milliseconds);
   /// Ticks and interpolates the client's objects; true when a tick ran.
   bool advanceClientTime(U32 milliseconds);

   /// Set by the script function "ProcessListPause": the server pass stops
   /// and, unless simulation events are kept running, so does the
   /// simulation's event queue.
   static bool smPaused;
   static bool smKeepSimEventsRunning;
};

extern ProcessList gServerProcessList;
extern ProcessList gClientProcessList;
