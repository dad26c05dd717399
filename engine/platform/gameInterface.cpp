#include "platform/gameInterface.h"

#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "platform/platformMutex.h"

GameInterface* Game = nullptr;

namespace {
// Guards both event vectors and the choice of the current one.  Made by the
// first game interface and never destroyed: posts may come from any thread.
PlatformMutex* gEventMutex = nullptr;
} // namespace

GameInterface::GameInterface()
{
   Game = this;
   if (!gEventMutex)
      gEventMutex = mutexCreate();
}

GameInterface::~GameInterface()
{
   for (Vector<GameEvent*>& queue : mEvents)
      for (GameEvent* event : queue)
         memFree(event);
   if (Game == this)
      Game = nullptr;
}

int GameInterface::main(int, const char**) { return 0; }

void GameInterface::postEvent(const GameEvent* event)
{
   if (mJournalMode == JournalPlay && event->type != QuitEventType)
      return;
   if (event->size < sizeof(GameEvent))
      return;

   GameEvent* copy = static_cast<GameEvent*>(memAlloc(event->size));
   if (!copy)
      return;
   memCopy(copy, event, event->size);

   mutexLock(gEventMutex, true);
   if (mJournalMode == JournalSave)
      journalWriteBytes(event->size, event);
   mEvents[mCurrent].push_back(copy);
   mutexUnlock(gEventMutex);
}

void GameInterface::processEvents()
{
   mutexLock(gEventMutex, true);
   Vector<GameEvent*>& pending = mEvents[mCurrent];
   mCurrent ^= 1;
   mutexUnlock(gEventMutex);

   for (GameEvent* event : pending)
   {
      dispatchEvent(event);
      memFree(event);
   }
   pending.clear();
}

void GameInterface::dispatchEvent(const GameEvent* event)
{
   if (!mRunning || isAssertProcessing())
      return;
   switch (event->type)
   {
   case InputEventType: handleInputEvent(event); break;
   case MouseMoveEventType: handleMouseMoveEvent(event); break;
   case PacketReceiveEventType: handlePacketEvent(event); break;
   case TimeEventType: handleTimeEvent(event); break;
   case QuitEventType: handleQuitEvent(event); break;
   case ConsoleEventType: handleConsoleEvent(event); break;
   case ScriptEventType: handleScriptEvent(event); break;
   case TCPReceiveEventType: handleTCPReceiveEvent(event); break;
   case TCPAcceptEventType: handleTCPAcceptEvent(event); break;
   case TCPNotifyEventType: handleTCPNotifyEvent(event); break;
   default: break;
   }
}

// The journal's stream comes with the journal itself (recording and playback
// are started by the game program); until then nothing is written or read.
void journalWriteU32(U32 value) { journalWriteBytes(sizeof(value), &value); }

void journalWriteBytes(U32, const void*) {}

bool journalReadU32(U32* value) { return journalReadBytes(sizeof(*value), value); }

bool journalReadBytes(U32, void*) { return false; }
