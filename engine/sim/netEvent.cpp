// The event layer of a connection: posting, the event part of each data
// packet, delivery and loss, the record pool the queues share, and the memory
// events are made in.
#include "sim/netEvent.h"

#include "core/bitStream.h"
#include "platform/platform.h"

#include <cstddef>
#include <new>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

IMPLEMENT_CO_NETEVENT(ConnectionMessageEvent, 0);

// --- the record pool -----------------------------------------------------------------

/// A chunk: a link to the previous chunk, then records.
struct EventNoteAllocator::Chunk
{
   Chunk* previous;
   EventNote notes[(4096 - sizeof(Chunk*)) / sizeof(EventNote)];
};
static_assert(sizeof(EventNoteAllocator::Chunk) <= 4096);

EventNoteAllocator::Pool EventNoteAllocator::gPool;

EventNote* EventNoteAllocator::allocChunk()
{
   Pool& pool = gPool;
   Chunk* chunk = static_cast<Chunk*>(memAlloc(sizeof(Chunk)));
   chunk->previous = pool.chunks;
   pool.chunks = chunk;
   pool.chunkCount++;
   for (EventNote& note : chunk->notes)
   {
      note.nextEvent = pool.freeList;
      pool.freeList = &note;
   }
   return alloc();
}

void EventNoteAllocator::releaseChunks()
{
   // The last record in use takes every chunk with it.
   Pool& pool = gPool;
   while (Chunk* chunk = pool.chunks)
   {
      pool.chunks = chunk->previous;
      memFree(chunk);
   }
   pool.chunkCount = 0;
   pool.freeList = nullptr;
}

// --- event memory --------------------------------------------------------------------

NetEventMemory::Pool NetEventMemory::gPool;

namespace {

using NetEventMemory::FreeBlock;

void poisonKept(FreeBlock* block, std::size_t sizeClass)
{
#if defined(__SANITIZE_ADDRESS__)
   __asan_poison_memory_region(block + 1, sizeClass * NetEventMemory::Step - sizeof(FreeBlock));
#else
   (void)block;
   (void)sizeClass;
#endif
}

void unpoisonKept(FreeBlock* block, std::size_t sizeClass)
{
#if defined(__SANITIZE_ADDRESS__)
   __asan_unpoison_memory_region(block, sizeClass * NetEventMemory::Step);
#else
   (void)block;
   (void)sizeClass;
#endif
}

} // namespace

void* NetEventMemory::allocSlow(std::size_t size)
{
   Pool& pool = gPool;
   const std::size_t sizeClass = NetEventMemory::sizeClass(size);
   void* block;
   if (sizeClass == 0 || sizeClass > Sizes)
      block = ::operator new(size);
   else if (FreeBlock* kept = pool.kept[sizeClass - 1])
   {
      pool.kept[sizeClass - 1] = kept->next;
      unpoisonKept(kept, sizeClass);
      block = kept;
   }
   else
      block = ::operator new(sizeClass * Step);
   pool.live++;
   return block;
}

void NetEventMemory::freeSlow(void* block, std::size_t size)
{
   if (!block)
      return;
   Pool& pool = gPool;
   const std::size_t sizeClass = NetEventMemory::sizeClass(size);
   if (sizeClass == 0 || sizeClass > Sizes)
      ::operator delete(block);
   else
   {
      FreeBlock* freed = static_cast<FreeBlock*>(block);
      freed->next = pool.kept[sizeClass - 1];
      pool.kept[sizeClass - 1] = freed;
      poisonKept(freed, sizeClass);
   }
   if (--pool.live == 0)
      releaseKept();
}

void NetEventMemory::releaseKept()
{
   Pool& pool = gPool;
   for (std::size_t i = 0; i < Sizes; ++i)
      while (FreeBlock* kept = pool.kept[i])
      {
         pool.kept[i] = kept->next;
         unpoisonKept(kept, i + 1);
         ::operator delete(kept);
      }
}

U32 EventNoteAllocator::getInUse() { return gPool.inUse; }

U32 EventNoteAllocator::getChunkCount() { return gPool.chunkCount; }

namespace {

EventNote* makeNote(NetEvent* event, S32 seqCount)
{
   EventNote* note = EventNoteAllocator::alloc();
   note->event = event;
   note->seqCount = seqCount;
   note->nextEvent = nullptr;
   event->incRef();
   return note;
}

/// Lets go of a record and its reference to the event.
void releaseNote(EventNote* note)
{
   NetEvent* event = note->event;
   EventNoteAllocator::free(note);
   event->decRef();
}

/// The link a record of that number goes in front of, in a list sorted by
/// number: the first record with an equal or higher number.  Records of one
/// packet come in rising order, so the search starts at the record placed
/// last (hint) when that lies before the number.
EventNote** findSequenceLink(EventNote** list, S32 seqCount, EventNote* hint)
{
   EventNote** walk = hint && hint->seqCount < seqCount ? &hint->nextEvent : list;
   while (*walk && (*walk)->seqCount < seqCount)
      walk = &(*walk)->nextEvent;
   return walk;
}

/// The event an object made by its class id is, or null for an object of
/// a class that is no event.  Objects made from one class representation
/// are all of its one class, so the event lies at the same place in each:
/// the type check runs once per class in a row, not once per event.
NetEvent* asNetEvent(ConsoleObject* made, const AbstractClassRep*& rep)
{
   static const AbstractClassRep* lastRep = nullptr;
   static std::ptrdiff_t lastOffset = 0;
   static bool lastIsEvent = false;
   if (!made)
      return nullptr;
   rep = made->getClassRep();
   if (rep != lastRep)
   {
      NetEvent* event = dynamic_cast<NetEvent*>(made);
      lastRep = rep;
      lastIsEvent = event != nullptr;
      lastOffset = event ? reinterpret_cast<char*>(event) - reinterpret_cast<char*>(made) : 0;
      return event;
   }
   return lastIsEvent ? reinterpret_cast<NetEvent*>(reinterpret_cast<char*>(made) + lastOffset) : nullptr;
}

/// Puts a record into a list sorted by number, before the first record with
/// an equal or higher number.
void insertBySequence(EventNote** list, EventNote* note, EventNote* hint = nullptr)
{
   EventNote** walk = findSequenceLink(list, note->seqCount, hint);
   note->nextEvent = *walk;
   *walk = note;
}

} // namespace

// --- posting -------------------------------------------------------------------------

bool NetConnection::postNetEvent(NetEvent* event)
{
   if (!mSendingEvents)
   {
      event->freeIfUnreferenced();
      return false;
   }
   // An event whose class has no id in this group could not be told apart
   // on the wire.
   AbstractClassRep* rep = event->getClassRep();
   if (!rep || rep->getClassId(mNetClassGroup) < 0)
   {
      Con::errorf("NetConnection::postNetEvent - %s is no event class of this connection.",
                  event->getClassName());
      event->freeIfUnreferenced();
      return false;
   }

   if (event->getGuaranteeType() != NetEvent::GuaranteedOrdered)
   {
      EventNote* note = makeNote(event, -1);
      if (mUnorderedSendEventQueueTail)
         mUnorderedSendEventQueueTail->nextEvent = note;
      else
         mUnorderedSendEventQueueHead = note;
      mUnorderedSendEventQueueTail = note;
   }
   else
   {
      EventNote* note = makeNote(event, mNextSendEventSeq++);
      if (mSendEventQueueTail)
         mSendEventQueueTail->nextEvent = note;
      else
         mSendEventQueueHead = note;
      mSendEventQueueTail = note;
   }
   return true;
}

void NetConnection::postConnectionMessage(U32 message, U32 sequence, U32 ghostCount)
{
   postNetEvent(new ConnectionMessageEvent(message, sequence, ghostCount));
}

// --- writing -------------------------------------------------------------------------

namespace {

/// hasRoomFor, inline for each event of a packet.
bool roomFor(const NetConnection* connection, const BitStream* stream)
{
   return U64(stream->getCurPos()) <= U64(connection->getCurRate().packetSize) * 8;
}

/// The event class ids of one connection's group as AbstractClassRep
/// writes and reads them, their width and count looked up once a packet.
class EventClassIds
{
public:
   explicit EventClassIds(U32 group)
       : mKnown(group < AbstractClassRep::NetClassGroupsCount),
         mBits(S32(AbstractClassRep::getNetClassBitSize(group, AbstractClassRep::NetClassTypeEvent))),
         mCount(AbstractClassRep::getNetClassCount(group, AbstractClassRep::NetClassTypeEvent))
   {
   }
   void write(BitStream* stream, U32 classId) const
   {
      if (mKnown)
         stream->writeInt(S32(classId), mBits);
   }
   /// The id, or -1 for none of the group's.
   S32 read(BitStream* stream) const
   {
      if (!mKnown)
         return -1;
      const U32 id = U32(stream->readInt(mBits));
      return id < mCount ? S32(id) : -1;
   }

private:
   bool mKnown;
   S32 mBits;
   U32 mCount;
};

} // namespace

void NetConnection::eventWritePacket(BitStream* stream, PacketNotify* note)
{
   EventNote* packetHead = nullptr;
   EventNote** packetTail = &packetHead;
   const EventClassIds classIds(mNetClassGroup);

   while (mUnorderedSendEventQueueHead && roomFor(this, stream))
   {
      EventNote* event = mUnorderedSendEventQueueHead;
      mUnorderedSendEventQueueHead = event->nextEvent;
      stream->writeFlag(true);
      classIds.write(stream, U32(event->event->getClassRep()->getClassId(mNetClassGroup)));
      event->event->pack(this, stream);
      event->nextEvent = nullptr;
      *packetTail = event;
      packetTail = &event->nextEvent;
   }
   if (!mUnorderedSendEventQueueHead)
      mUnorderedSendEventQueueTail = nullptr;
   stream->writeFlag(false);

   S32 prevSeq = -2;
   while (mSendEventQueueHead && roomFor(this, stream) &&
          mSendEventQueueHead->seqCount <= mLastAckedEventSeq + 126)
   {
      EventNote* event = mSendEventQueueHead;
      mSendEventQueueHead = event->nextEvent;
      stream->writeFlag(true);
      event->nextEvent = nullptr;
      *packetTail = event;
      packetTail = &event->nextEvent;
      if (!stream->writeFlag(event->seqCount == prevSeq + 1))
         stream->writeInt(event->seqCount, 7);
      prevSeq = event->seqCount;
      classIds.write(stream, U32(event->event->getClassRep()->getClassId(mNetClassGroup)));
      event->event->pack(this, stream);
   }
   if (!mSendEventQueueHead)
      mSendEventQueueTail = nullptr;

   for (EventNote* walk = packetHead; walk; walk = walk->nextEvent)
      walk->event->notifySent(this);
   note->eventList = packetHead;
   stream->writeFlag(false);
}

// --- reading -------------------------------------------------------------------------

void NetConnection::eventReadPacket(BitStream* stream)
{
   // Script run by an event may delete this connection.
   DeletionWatch watch(this);
   S32 prevSeq = -2;
   bool unorderedPhase = true;
   EventNote* lastWaiting = nullptr;  // the record this packet placed last
   const EventClassIds classIds(mNetClassGroup);

   for (;;)
   {
      bool more = stream->readFlag();
      if (unorderedPhase && !more)
      {
         unorderedPhase = false;
         more = stream->readFlag();
      }
      if (!stream->isValid())
      {
         setLastError("Invalid packet.");
         return;
      }
      if (!more)
         break;

      S32 seq = -1;
      if (!unorderedPhase)
      {
         if (stream->readFlag())
            seq = (prevSeq + 1) & 0x7F;
         else
            seq = stream->readInt(7);
         prevSeq = seq;
      }

      S32 classId = classIds.read(stream);
      ConsoleObject* made =
          classId < 0 || !stream->isValid()
              ? nullptr
              : AbstractClassRep::createByClassId(mNetClassGroup,
                                                  AbstractClassRep::NetClassTypeEvent, U32(classId));
      const AbstractClassRep* rep = nullptr;
      NetEvent* event = asNetEvent(made, rep);
      if (!event)
      {
         delete made;
         setLastError("Invalid packet.");
         return;
      }

      S32 direction = rep->mNetEventDir;
      if ((direction == 1 && !isConnectionToServer()) || (direction == 2 && isConnectionToServer()))
      {
         delete event;
         setLastError("Invalid Packet.");
         return;
      }

      event->setSourceConnectionId(getId());
      event->unpack(this, stream);
      if (!hasLastError() && !stream->isValid())
         setLastError("Invalid packet.");
      if (hasLastError())
      {
         delete event;
         return;
      }

      if (unorderedPhase)
      {
         event->incRef();
         event->process(this);
         event->decRef();
         if (watch.isGone() || hasLastError())
            return;
         lastWaiting = nullptr;  // what the event ran may have changed the list
         continue;
      }

      // The number widened against the next one expected: it lies within the
      // 128 numbers from there.
      S32 wide = (mNextRecvEventSeq & ~0x7F) | seq;
      if (wide < mNextRecvEventSeq)
         wide += 128;
      EventNote** link = findSequenceLink(&mWaitSeqEvents, wide, lastWaiting);
      if (*link && (*link)->seqCount == wide)
      {
         // A second copy of a number already waiting: the list holds each once.
         delete event;
         continue;
      }
      EventNote* note = makeNote(event, wide);
      note->nextEvent = *link;
      *link = note;
      lastWaiting = note;
   }

   while (mWaitSeqEvents && mWaitSeqEvents->seqCount == mNextRecvEventSeq)
   {
      mNextRecvEventSeq++;
      EventNote* note = mWaitSeqEvents;
      mWaitSeqEvents = note->nextEvent;
      NetEvent* event = note->event;
      EventNoteAllocator::free(note);
      event->process(this);
      event->decRef();
      if (watch.isGone() || hasLastError())
         return;
   }
}

// --- verdicts ------------------------------------------------------------------------

void NetConnection::eventPacketReceived(PacketNotify* note)
{
   EventNote* walk = note->eventList;
   note->eventList = nullptr;
   EventNote* lastPlaced = nullptr;
   while (walk)
   {
      EventNote* next = walk->nextEvent;
      if (walk->event->getGuaranteeType() != NetEvent::GuaranteedOrdered)
      {
         walk->event->notifyDelivered(this, true);
         releaseNote(walk);
      }
      else if (!mNotifyEventList && walk->seqCount == mLastAckedEventSeq + 1)
      {
         // The next one to report with none waiting before it: reported at
         // once, as the walk below would take it first.
         mLastAckedEventSeq = walk->seqCount;
         walk->event->notifyDelivered(this, true);
         releaseNote(walk);
      }
      else
      {
         insertBySequence(&mNotifyEventList, walk, lastPlaced);
         lastPlaced = walk;
      }
      walk = next;
   }

   while (mNotifyEventList && mNotifyEventList->seqCount == mLastAckedEventSeq + 1)
   {
      EventNote* delivered = mNotifyEventList;
      mNotifyEventList = delivered->nextEvent;
      mLastAckedEventSeq = delivered->seqCount;
      delivered->event->notifyDelivered(this, true);
      releaseNote(delivered);
   }
}

void NetConnection::eventPacketDropped(PacketNotify* note)
{
   EventNote* walk = note->eventList;
   note->eventList = nullptr;
   // A packet's ordered events come in rising order: each goes back after
   // the one put back before it, found from there.
   EventNote* lastPlaced = nullptr;
   while (walk)
   {
      EventNote* next = walk->nextEvent;
      switch (walk->event->getGuaranteeType())
      {
      case NetEvent::Guaranteed:
         // Back to the front: it goes out again before the other unordered ones.
         walk->nextEvent = mUnorderedSendEventQueueHead;
         mUnorderedSendEventQueueHead = walk;
         if (!mUnorderedSendEventQueueTail)
            mUnorderedSendEventQueueTail = walk;
         break;
      case NetEvent::Unguaranteed:
         walk->event->notifyDelivered(this, false);
         releaseNote(walk);
         break;
      default:
         // Back into the queue by number: resent with its old number before newer ones.
         insertBySequence(&mSendEventQueueHead, walk, lastPlaced);
         lastPlaced = walk;
         if (!walk->nextEvent)
            mSendEventQueueTail = walk;
         break;
      }
      walk = next;
   }
}

void NetConnection::eventOnRemove()
{
   EventNote** lists[] = {&mNotifyEventList, &mUnorderedSendEventQueueHead, &mSendEventQueueHead};
   for (EventNote** list : lists)
   {
      while (EventNote* note = *list)
      {
         *list = note->nextEvent;
         note->event->notifyDelivered(this, true);
         releaseNote(note);
      }
   }
   mUnorderedSendEventQueueTail = mSendEventQueueTail = nullptr;
}

// --- the connection message ----------------------------------------------------------

void ConnectionMessageEvent::pack(NetConnection*, BitStream* stream)
{
   stream->write(mSequence);
   stream->writeInt(S32(mMessage), MessageBits);
   stream->writeInt(S32(mGhostCount), GhostCountBits);
}

void ConnectionMessageEvent::unpack(NetConnection*, BitStream* stream)
{
   stream->read(&mSequence);
   mMessage = U32(stream->readInt(MessageBits));
   mGhostCount = U32(stream->readInt(GhostCountBits));
}

void ConnectionMessageEvent::process(NetConnection* connection)
{
   connection->handleConnectionMessage(mMessage, mSequence, mGhostCount);
}
