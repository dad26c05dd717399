// Object lookup by id, name and path; the timed event queue with its clock
// and queries; the script functions that schedule and query events.
//
// The queue is a singly linked list sorted by due time; events with equal
// times keep their posting order, so posting walks past every event due at
// or before the new one.  The head is always the next due event.

#include "console/sim.h"

#include "console/console.h"
#include "console/simEvents.h"
#include "console/simSet.h"
#include "console/sim_local.h"
#include "core/stringTable.h"
#include "platform/platform.h"
#include "platform/platformMutex.h"
#include "platform/tVector.h"

#include <atomic>
#include <cstdlib>

namespace Sim {

SimState gState;

bool isActive() { return state().active; }

// --- lookup -------------------------------------------------------------------------------

SimObject* findObjectById(SimObjectId id) { return lookUpObjectById(id); }

SimObject* findObject(SimObjectId id) { return findObjectById(id); }

SimObject* findObject(const char* text)
{
   SimState& s = state();
   if (!text || !s.idDictionary || !StringTable)
      return nullptr;

   if (text[0] == '/')
      return s.rootGroup ? s.rootGroup->findObject(text + 1) : nullptr;

   if (isDigitChar(text[0]))
   {
      // Reading stops at the first character that is not a digit: 4099abc is 4099.
      SimObjectId id = 0;
      const char* c = text;
      for (; isDigitChar(*c); ++c)
         id = id * 10 + SimObjectId(*c - '0');
      SimObject* object = findObjectById(id);
      // An id alone (the usual text) has no path after it.
      const char* slash = *c ? strFindCharConst(c, '/') : nullptr;
      if (!slash || !object)
         return object;
      return object->findObject(slash + 1);
   }
   const char* slash = strFindCharConst(text, '/');

   S32 length = slash ? S32(slash - text) : S32(strLength(text));
   // A name the string table never saw belongs to no object.
   StringTableEntry name = StringTable->lookupn(text, length);
   if (!name)
      return nullptr;
   SimObject* object = s.nameDictionary->find(name);
   if (!slash || !object)
      return object;
   return object->findObject(slash + 1);
}

SimObjectId getNextObjectId() { return state().nextObjectId; }

// --- the event queue ---------------------------------------------------------------------------

namespace {

struct EventQueue
{
   PlatformMutex* lock = nullptr;
   SimEvent* head = nullptr;
   /// Whether head is set, readable without the lock: an object's removal
   /// skips the lock and the walk when nothing at all is queued.
   std::atomic<bool> anyQueued{false};
   U32 nextSequence = 1;
   SimTime currentTime = 0;
   SimTime targetTime = 0;
};

EventQueue& queue()
{
   static EventQueue q;
   return q;
}

/// After every change of the queue, under its lock.
void noteQueueChanged(EventQueue& q) { q.anyQueued.store(q.head != nullptr, std::memory_order_release); }

/// Holds the queue lock for a scope (recursive: events may post and cancel).
class QueueLock
{
public:
   QueueLock() { mutexLock(queue().lock); }
   ~QueueLock() { mutexUnlock(queue().lock); }
   QueueLock(const QueueLock&) = delete;
   QueueLock& operator=(const QueueLock&) = delete;
};

SimEvent* findQueued(U32 sequence)
{
   for (SimEvent* walk = queue().head; walk; walk = walk->nextEvent)
      if (walk->sequenceCount == sequence)
         return walk;
   return nullptr;
}

/// Unlinks and deletes every queued event; none runs.
void dropAllEvents()
{
   EventQueue& q = queue();
   while (SimEvent* event = q.head)
   {
      q.head = event->nextEvent;
      delete event;
   }
   noteQueueChanged(q);
}

} // namespace

void initEventQueue()
{
   EventQueue& q = queue();
   if (!q.lock)
      q.lock = mutexCreate();
   QueueLock lock;
   dropAllEvents();
   q.nextSequence = 1;
   q.currentTime = 0;
   q.targetTime = 0;
}

void shutdownEventQueue()
{
   EventQueue& q = queue();
   {
      QueueLock lock;
      dropAllEvents();
   }
   mutexDestroy(q.lock);
   q.lock = nullptr;
}

U32 postEvent(SimObject* destination, SimEvent* event, SimTime time)
{
   EventQueue& q = queue();
   QueueLock lock;
   event->destObject = destination;
   event->time = time;
   event->startTime = q.currentTime;
   if (!destination)
   {
      delete event;
      return 0;
   }
   event->sequenceCount = q.nextSequence++;
   if (q.nextSequence == 0)
      q.nextSequence = 1;

   SimEvent** walk = &q.head;
   while (*walk && (*walk)->time <= time)
      walk = &(*walk)->nextEvent;
   event->nextEvent = *walk;
   *walk = event;
   noteQueueChanged(q);
   return event->sequenceCount;
}

U32 postToRootGroupNow(SimEvent* event)
{
   QueueLock lock;
   return postEvent(state().rootGroup, event, queue().currentTime);
}

void cancelEvent(U32 sequence)
{
   QueueLock lock;
   for (SimEvent** walk = &queue().head; *walk; walk = &(*walk)->nextEvent)
   {
      if ((*walk)->sequenceCount == sequence)
      {
         SimEvent* gone = *walk;
         *walk = gone->nextEvent;
         delete gone;
         noteQueueChanged(queue());
         return;
      }
   }
}

void cancelPendingEvents(SimObject* object)
{
   if (!queue().anyQueued.load(std::memory_order_acquire))
      return;
   QueueLock lock;
   for (SimEvent** walk = &queue().head; *walk;)
   {
      SimEvent* event = *walk;
      if (event->destObject != object)
      {
         walk = &event->nextEvent;
         continue;
      }
      *walk = event->nextEvent;
      delete event;
   }
   noteQueueChanged(queue());
}

bool isEventPending(U32 sequence)
{
   QueueLock lock;
   return findQueued(sequence) != nullptr;
}

S32 getEventTimeLeft(U32 sequence)
{
   QueueLock lock;
   SimEvent* event = findQueued(sequence);
   return event ? S32(event->time - queue().currentTime) : 0;
}

S32 getScheduleDuration(U32 sequence)
{
   QueueLock lock;
   SimEvent* event = findQueued(sequence);
   return event ? S32(event->time - event->startTime) : 0;
}

S32 getTimeSinceStart(U32 sequence)
{
   QueueLock lock;
   SimEvent* event = findQueued(sequence);
   return event ? S32(queue().currentTime - event->startTime) : 0;
}

SimTime getCurrentTime()
{
   QueueLock lock;
   return queue().currentTime;
}

bool getNextEventTime(SimTime& time)
{
   QueueLock lock;
   if (!queue().head)
      return false;
   time = queue().head->time;
   return true;
}

SimTime getTargetTime()
{
   QueueLock lock;
   return queue().targetTime;
}

void advanceToTime(SimTime time)
{
   EventQueue& q = queue();
   QueueLock lock;
   q.targetTime = time;
   while (q.head && q.head->time <= q.targetTime)
   {
      SimEvent* event = q.head;
      q.head = event->nextEvent;
      noteQueueChanged(q);
      q.currentTime = event->time;
      SimObject* object = event->destObject;
      if (!object->isDeleted())
         event->process(object);
      delete event;
   }
   q.currentTime = q.targetTime;
}

void advanceTime(SimTime delta) { advanceToTime(getCurrentTime() + delta); }

} // namespace Sim

// --- script functions ------------------------------------------------------------------------

namespace {

/// Delay text: read as a number, negative (or not a number) is 0, and
/// anything from 2^32 up is the longest delay there is.
SimTime parseDelay(const char* text)
{
   F64 delay = std::strtod(text, nullptr);
   if (!(delay > 0))
      return 0;
   if (delay >= 4294967296.0)
      return U32_MAX;
   return SimTime(delay);
}

/// The due time of a delay from now.  It saturates instead of wrapping: a
/// call meant for the far future must not come due at once.
SimTime dueTime(const char* delayText)
{
   U64 due = U64(Sim::getCurrentTime()) + parseDelay(delayText);
   return due > U32_MAX ? U32_MAX : SimTime(due);
}

U32 sequenceArg(const char* text) { return U32(strToInt(text)); }

} // namespace

ConsoleFunction(schedule, S32, 4, 0, "")
{
   SimObject* reference = Sim::findObject(argv[2]);
   if (!reference)
   {
      if (argv[2][0] != '0')
         return 0;
      reference = Sim::getRootGroup();
   }
   SimTime due = dueTime(argv[1]);
   auto* event = new SimConsoleEvent(argc - 3, argv + 3, false);
   return S32(Sim::postEvent(reference, event, due));
}

S32 Sim::scheduleMethod(SimObject* object, S32 argc, const char** argv)
{
   // The call's texts: the method name, the id slot, then the arguments.
   Vector<const char*> callArgv;
   callArgv.push_back(argv[3]);
   callArgv.push_back(argv[1]);
   for (S32 i = 4; i < argc; ++i)
      callArgv.push_back(argv[i]);
   SimTime due = dueTime(argv[2]);
   auto* event = new SimConsoleEvent(S32(callArgv.size()), callArgv.address(), true);
   return S32(Sim::postEvent(object, event, due));
}

ConsoleFunction(cancel, void, 2, 2, "")
{
   Sim::cancelEvent(sequenceArg(argv[1]));
}

ConsoleFunction(isEventPending, bool, 2, 2, "")
{
   return Sim::isEventPending(sequenceArg(argv[1]));
}

ConsoleFunction(getEventTimeLeft, S32, 2, 2, "")
{
   return Sim::getEventTimeLeft(sequenceArg(argv[1]));
}

ConsoleFunction(getScheduleDuration, S32, 2, 2, "")
{
   return Sim::getScheduleDuration(sequenceArg(argv[1]));
}

ConsoleFunction(getTimeSinceStart, S32, 2, 2, "")
{
   return Sim::getTimeSinceStart(sequenceArg(argv[1]));
}
