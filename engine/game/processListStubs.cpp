// The process lists before game objects exist: nothing to tick.
#include "game/processList.h"

ProcessList gServerProcessList;
ProcessList gClientProcessList;
bool ProcessList::smPaused = false;
bool ProcessList::smKeepSimEventsRunning = false;

void ProcessList::advanceServerTime(U32) {}

bool ProcessList::advanceClientTime(U32) { return false; }
