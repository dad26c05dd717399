#include "platform/gameInterface.h"

#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "platform/platformMutex.h"
#include "platform/platformTime.h"

GameInterface* Game = nullptr;

namespace {
// Guards both event vectors and the choice of the current one.  Made by the
// first game interface and never destroyed: posts may come from any thread.
PlatformMutex* gEventMutex = nullptr;
} // namespace

bool isValidEventSize(const GameEvent& header)
{
   U32 size = header.size;
   switch (header.type)
   {
   case InputEventType: return size == sizeof(InputEvent);
   case MouseMoveEventType: return size == sizeof(MouseMoveEvent);
   case PacketReceiveEventType: return size >= PacketReceiveEvent::PacketHeadSize;
   case TimeEventType: return size == sizeof(TimeEvent);
   case QuitEventType: return size == sizeof(QuitEvent);
   case ConsoleEventType: return size > offsetof(ConsoleEvent, data);
   case ScriptEventType: return size == sizeof(ScriptEvent);
   case TCPReceiveEventType: return size >= offsetof(TCPReceiveEvent, data);
   case TCPAcceptEventType: return size == sizeof(TCPAcceptEvent);
   case TCPNotifyEventType: return size == sizeof(TCPNotifyEvent);
   default: return size >= sizeof(GameEvent);
   }
}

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

void GameInterface::queueEvent(const GameEvent* event)
{
   GameEvent* copy = static_cast<GameEvent*>(memAlloc(event->size));
   if (!copy)
      return;
   memCopy(copy, event, event->size);
   mutexLock(gEventMutex, true);
   mEvents[mCurrent].push_back(copy);
   mutexUnlock(gEventMutex);
}

void GameInterface::postEvent(const GameEvent* event)
{
   if (event->size < sizeof(GameEvent))
      return;

   if (mJournalMode == JournalPlay)
   {
      // A handler's post was recorded right where it happened, between the
      // values the handlers around it journaled: take that record now, so
      // that later reads stay in step with the recorded run.
      if (mProcessing && getCurrentThreadId() == mProcessingThread)
      {
         alignas(GameEvent) static U8 recorded[MaxEventSize];
         GameEvent* record = reinterpret_cast<GameEvent*>(recorded);
         if (readJournalRecord(record, event->type))
         {
            queueEvent(record);
            return;
         }
         // Past the end of the journal normal play has resumed and the post
         // goes on as a live one, unless the failure ended the game.
         if (mJournalMode == JournalPlay)
            return;
      }
      else if (event->type != QuitEventType)
         return;
   }

   mutexLock(gEventMutex, true);
   // Written under the lock, so the journal keeps the posting order.
   if (mJournalMode == JournalSave)
      journalWrite(event->size, event);
   queueEvent(event);
   mutexUnlock(gEventMutex);
}

void GameInterface::processEvents()
{
   mutexLock(gEventMutex, true);
   Vector<GameEvent*>& pending = mEvents[mCurrent];
   mCurrent ^= 1;
   mutexUnlock(gEventMutex);

   // The thread first: a post that sees the flag set compares with it.
   mProcessingThread = getCurrentThreadId();
   mProcessing = true;
   for (GameEvent* event : pending)
   {
      dispatchEvent(event);
      memFree(event);
   }
   pending.clear();
   mProcessing = false;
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
