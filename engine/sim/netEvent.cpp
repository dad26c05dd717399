// The event layer of a connection: posting, the event part of each data
// packet, delivery and loss, and the memory events are made in.
#include "sim/netEvent.h"

#include "core/bitStream.h"
#include "platform/platform.h"

#include <cstddef>
#include <new>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

IMPLEMENT_CO_NETEVENT(ConnectionMessageEvent, 0);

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

namespace {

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

   event->incRef();
   if (event->getGuaranteeType() != NetEvent::GuaranteedOrdered)
      mUnorderedEvents.pushBack(event);
   else
   {
      mOrderedEvents.pushBack({event, EventInFlight});
      mNextSendEventSeq++;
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
         mCount(AbstractClassRep::getNetClassCount(group, AbstractClassRep::NetClassTypeEvent)),
         mPlain(mKnown && mBits >= 1 && mBits <= 32)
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
      return named(U32(stream->readInt(mBits)));
   }
   /// Whether an id is a plain integer of 1 to 32 bits, which a roomy
   /// writer or reader moves as the stream would.
   bool plain() const { return mPlain; }
   S32 bits() const { return mBits; }
   /// The id read, or -1 for none of the group's.
   S32 named(U32 id) const { return id < mCount ? S32(id) : -1; }

private:
   bool mKnown;
   S32 mBits;
   U32 mCount;
   bool mPlain;
};

} // namespace

namespace {

/// The most bits before an ordered event's class id: its flag, the
/// next-in-sequence flag and the number where that is clear.
constexpr S32 OrderedHeadBits = 1 + 1 + 7;

/// An ordered event's flag, number and class id, in one write where they
/// fit inside the packet: they end in the class id, an integer.
[[gnu::always_inline]] inline void writeOrderedHead(BitStream* stream, const EventClassIds& classIds,
                                                    S32 seq, S32 prevSeq, U32 classId)
{
   const bool next = seq == prevSeq + 1;
   const S32 numberBits = next ? 0 : 7;
   BitStream::RoomyWriter out(stream, 2 + numberBits + classIds.bits());
   if (out.fits() && classIds.plain()) [[likely]]
   {
      const U64 number = next ? 0 : U64(U32(seq) & 0x7F) << 2;
      out.writeBits(1 | U64(next) << 1 | number | U64(classId) << (2 + numberBits),
                    2 + numberBits + classIds.bits());
      out.done();
      return;
   }
   stream->writeFlag(true);
   if (!stream->writeFlag(seq == prevSeq + 1))
      stream->writeInt(seq, 7);
   classIds.write(stream, classId);
}

} // namespace

void NetConnection::eventWritePacket(BitStream* stream, PacketNotify* note)
{
   const U32 carriedBefore = mCarriedEvents.size();
   const EventClassIds classIds(mNetClassGroup);

   while (!mUnorderedEvents.empty() && roomFor(this, stream))
   {
      NetEvent* event = mUnorderedEvents.popFront();
      stream->writeFlag(true);
      classIds.write(stream, U32(event->getClassRep()->getClassId(mNetClassGroup)));
      event->pack(this, stream);
      mCarriedEvents.pushBack({event, -1, 1});
   }
   stream->writeFlag(false);

   // The queued ordered events by number: the lost ones first (all below
   // the first one never sent), while fewer than 126 are in flight.  The
   // packet keeps them as runs of consecutive numbers.
   S32 prevSeq = -2;
   auto carry = [&](S32 first, U32 count) {
      if (mCarriedEvents.size() > carriedBefore)
      {
         CarriedEvent& last = mCarriedEvents.back();
         if (!last.event && last.seq + S32(last.count) == first)
         {
            last.count += count;
            return;
         }
      }
      mCarriedEvents.pushBack({nullptr, first, count});
   };
   if (mResendCount)
   {
      S32 seq = mResendFrom > mLastAckedEventSeq ? mResendFrom : mLastAckedEventSeq + 1;
      while (mResendCount && roomFor(this, stream))
      {
         while (orderedSlot(seq).state != EventQueued)
            seq++;
         mResendCount--;
         OrderedSlot& slot = orderedSlot(seq);
         slot.state = EventInFlight;
         NetEvent* event = slot.event;
         carry(seq, 1);
         writeOrderedHead(stream, classIds, seq, prevSeq,
                          U32(event->getClassRep()->getClassId(mNetClassGroup)));
         prevSeq = seq++;
         event->pack(this, stream);
      }
      mResendFrom = seq;
   }
   if (!mResendCount)
   {
      const S32 firstFresh = mFreshEventSeq;
      while (mFreshEventSeq < mNextSendEventSeq && roomFor(this, stream) &&
             mFreshEventSeq <= mLastAckedEventSeq + 126)
      {
         const S32 seq = mFreshEventSeq++;
         NetEvent* event = orderedSlot(seq).event;
         writeOrderedHead(stream, classIds, seq, prevSeq,
                          U32(event->getClassRep()->getClassId(mNetClassGroup)));
         prevSeq = seq;
         event->pack(this, stream);
      }
      if (mFreshEventSeq != firstFresh)
         carry(firstFresh, U32(mFreshEventSeq - firstFresh));
   }

   for (U32 i = carriedBefore; i < mCarriedEvents.size(); ++i)
   {
      const CarriedEvent carried = mCarriedEvents[i];
      if (carried.event)
         carried.event->notifySent(this);
      else
         for (U32 n = 0; n < carried.count; ++n)
            orderedSlot(carried.seq + S32(n)).event->notifySent(this);
   }
   note->eventCount = mCarriedEvents.size() - carriedBefore;
   stream->writeFlag(false);
}

// --- reading -------------------------------------------------------------------------

void NetConnection::eventReadPacket(BitStream* stream)
{
   // Script run by an event may delete this connection.
   DeletionWatch watch(this);
   S32 prevSeq = -2;
   bool unorderedPhase = true;
   const EventClassIds classIds(mNetClassGroup);

   for (;;)
   {
      S32 seq = -1;
      S32 classId;
      // An event's flags, number and class id in one step where they lie
      // inside the packet (then none of them can fail).
      const S32 headBits = 1 + OrderedHeadBits + classIds.bits();
      BitStream::RoomyReader in(stream, headBits);
      if (in.fits() && classIds.plain() && stream->isValid()) [[likely]]
      {
         const U64 head = in.peekBits(headBits);
         S32 used = 1;
         bool more = head & 1;
         if (unorderedPhase && !more)
         {
            unorderedPhase = false;
            more = (head >> 1) & 1;
            used = 2;
         }
         if (!more)
         {
            in.skip(used);
            in.done();
            break;
         }
         if (!unorderedPhase)
         {
            if ((head >> used) & 1)
            {
               seq = (prevSeq + 1) & 0x7F;
               used += 1;
            }
            else
            {
               seq = S32((head >> (used + 1)) & 0x7F);
               used += 8;
            }
            prevSeq = seq;
         }
         classId = classIds.named(U32((head >> used) & ((U64(1) << classIds.bits()) - 1)));
         in.skip(used + classIds.bits());
         in.done();
      }
      else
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

         if (!unorderedPhase)
         {
            if (stream->readFlag())
               seq = (prevSeq + 1) & 0x7F;
            else
               seq = stream->readInt(7);
            prevSeq = seq;
         }
         classId = classIds.read(stream);
      }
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
         continue;
      }

      // The number widened against the next one expected: it lies within the
      // 128 numbers from there.
      S32 wide = (mNextRecvEventSeq & ~0x7F) | seq;
      if (wide < mNextRecvEventSeq)
         wide += 128;
      NetEvent*& waiting = mWaitingEvents[U32(wide) % WaitingEventSlots];
      if (waiting)
      {
         // A second copy of a number already waiting: each waits once.
         delete event;
         continue;
      }
      event->incRef();
      waiting = event;
   }

   while (NetEvent* event = mWaitingEvents[U32(mNextRecvEventSeq) % WaitingEventSlots])
   {
      mWaitingEvents[U32(mNextRecvEventSeq) % WaitingEventSlots] = nullptr;
      mNextRecvEventSeq++;
      event->process(this);
      event->decRef();
      if (watch.isGone() || hasLastError())
         return;
   }
}

// --- verdicts ------------------------------------------------------------------------

void NetConnection::eventPacketReceived(PacketNotify* note)
{
   const U32 count = note->eventCount;
   note->eventCount = 0;
   for (U32 i = 0; i < count; ++i)
   {
      const CarriedEvent carried = mCarriedEvents.popFront();
      if (carried.event)
      {
         carried.event->notifyDelivered(this, true);
         carried.event->decRef();
         continue;
      }
      for (S32 seq = carried.seq; seq < carried.seq + S32(carried.count); ++seq)
      {
         if (!mArrivedCount && seq == mLastAckedEventSeq + 1)
         {
            // The next one to report with none waiting before it: reported
            // at once, as the walk below would take it first.
            NetEvent* event = mOrderedEvents.popFront().event;
            mLastAckedEventSeq = seq;
            event->notifyDelivered(this, true);
            event->decRef();
         }
         else
         {
            orderedSlot(seq).state = EventArrived;
            mArrivedCount++;
         }
      }
   }

   while (mArrivedCount && mOrderedEvents.front().state == EventArrived)
   {
      const OrderedSlot delivered = mOrderedEvents.popFront();
      mArrivedCount--;
      mLastAckedEventSeq++;
      delivered.event->notifyDelivered(this, true);
      delivered.event->decRef();
   }
}

void NetConnection::eventPacketDropped(PacketNotify* note)
{
   const U32 count = note->eventCount;
   note->eventCount = 0;
   for (U32 i = 0; i < count; ++i)
   {
      const CarriedEvent carried = mCarriedEvents.popFront();
      if (!carried.event)
      {
         // Queued again under their numbers: resent before newer ones.
         for (U32 n = 0; n < carried.count; ++n)
            orderedSlot(carried.seq + S32(n)).state = EventQueued;
         if (!mResendCount || carried.seq < mResendFrom)
            mResendFrom = carried.seq;
         mResendCount += carried.count;
      }
      else if (carried.event->getGuaranteeType() == NetEvent::Unguaranteed)
      {
         carried.event->notifyDelivered(this, false);
         carried.event->decRef();
      }
      else
      {
         // Back to the front: it goes out again before the other unordered ones.
         mUnorderedEvents.pushFront(carried.event);
      }
   }
}

void NetConnection::releaseOrderedEvents(U32 state, bool report)
{
   for (U32 i = 0; i < mOrderedEvents.size(); ++i)
   {
      OrderedSlot& slot = mOrderedEvents[i];
      const bool fresh = mLastAckedEventSeq + 1 + S32(i) >= mFreshEventSeq;
      if (slot.event && (fresh ? state == EventQueued : slot.state == state))
      {
         NetEvent* event = slot.event;
         slot.event = nullptr;
         if (report)
            event->notifyDelivered(this, true);
         event->decRef();
      }
   }
}

void NetConnection::eventOnRemove()
{
   // The arrived ones in order, the unordered queue, then the queued ones
   // in order: each is told it arrived and let go.  Events still on their
   // way (none once every packet has had its verdict) go with the queues.
   releaseOrderedEvents(EventArrived, true);
   mArrivedCount = 0;
   while (!mUnorderedEvents.empty())
   {
      NetEvent* event = mUnorderedEvents.popFront();
      event->notifyDelivered(this, true);
      event->decRef();
   }
   releaseOrderedEvents(EventQueued, true);
   mResendCount = 0;
   mFreshEventSeq = mNextSendEventSeq;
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
