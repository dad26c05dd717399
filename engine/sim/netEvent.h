#pragma once
// NetEvent: a small message one end of a connection posts and the other end
// rebuilds as an object of the same class and processes.  Three guarantees:
//
//   GuaranteedOrdered  arrives, and is processed in posting order: a lost one
//                      goes out again with its old number before newer ones
//   Guaranteed         arrives, in any order: a lost one goes out again first
//   Unguaranteed       sent once: a lost one is told so and forgotten
//
// The event part of a data packet, in bit order:
//
//   per unordered event:  1, class id, the event's pack
//   end of unordered:     0
//   per ordered event:    1, next-in-sequence flag, [7-bit number when the
//                         flag is 0], class id, the event's pack
//   end of ordered:       0
//
// A packet carries ordered events only while fewer than 126 are in flight
// (sent and not yet reported delivered in order), so the 7-bit numbers are
// never ambiguous.  Each event hears notifyDelivered once: true when it is
// known to have arrived (or its connection goes), false when an unguaranteed
// event was lost.
//
// Events are reference counted: a connection holds one reference to each
// event it keeps (queued, on its way or waiting), and the last release
// frees the event.  Event classes are
// network classes of the event type (IMPLEMENT_CO_NETEVENT) with a
// direction: 0 either way, 1 only from the server to a client, 2 only from a
// client to the server.
//
// The callbacks run inside a connection's packet processing; process may run
// script, which may even delete the connection (the reader notices).  The
// notify callbacks must leave the connection alone.

#include "console/consoleObject.h"
#include "sim/netConnection.h"

#include <cstddef>

class NetEvent : public ConsoleObject
{
   typedef ConsoleObject Parent;

public:
   enum GuaranteeType : U32
   {
      GuaranteedOrdered = 0,
      Guaranteed = 1,
      Unguaranteed = 2,
   };

   NetEvent() = default;
   ~NetEvent() override = default;
   /// An event is made and freed for every message sent and received: the
   /// memory of freed events is kept for the next ones while any event
   /// lives (netEvent.cpp).  Taking and giving back a kept block is inline:
   /// the size is known where an event class is made and freed.
   static void* operator new(std::size_t size);
   static void operator delete(void* block, std::size_t size);
   NetEvent(const NetEvent&) = delete;
   NetEvent& operator=(const NetEvent&) = delete;

   void incRef() { mRefCount++; }
   /// Drops a reference; the last one frees the event.
   void decRef()
   {
      if (--mRefCount == 0)
         delete this;
   }
   /// Frees an event nobody holds a reference to.
   void freeIfUnreferenced()
   {
      if (mRefCount == 0)
         delete this;
   }
   U32 getRefCount() const { return mRefCount; }

   U32 getGuaranteeType() const { return mGuaranteeType; }
   /// The id of the connection that received the event (receiving side).
   SimObjectId getSourceConnectionId() const { return mSourceConnectionId; }
   void setSourceConnectionId(SimObjectId id) { mSourceConnectionId = id; }

   /// The event into a demo recording: the same bits as pack.
   virtual void write(NetConnection* connection, BitStream* stream) = 0;
   virtual void pack(NetConnection* connection, BitStream* stream) = 0;
   virtual void unpack(NetConnection* connection, BitStream* stream) = 0;
   virtual void process(NetConnection* connection) = 0;
   /// Each time the event is put into a packet.
   virtual void notifySent(NetConnection* connection) {}
   virtual void notifyDelivered(NetConnection* connection, bool madeIt) {}

protected:
   U32 mRefCount = 0;
   U32 mGuaranteeType = GuaranteedOrdered;
   SimObjectId mSourceConnectionId = 0;
};

/// The memory events are made in: freed events' blocks by size in steps of
/// 16 bytes, up to 512 (larger events come from the heap each time); the
/// last event to go returns them all.  With the address sanitizer a kept
/// block is poisoned past its link, which so still finds a freed event
/// used again (out of line there).
namespace NetEventMemory {
constexpr std::size_t Step = 16;
constexpr std::size_t Sizes = 32;
struct FreeBlock
{
   FreeBlock* next;
};
struct Pool
{
   FreeBlock* kept[Sizes] = {};
   U32 live = 0;
};
extern Pool gPool;
void* allocSlow(std::size_t size);
void freeSlow(void* block, std::size_t size);
/// Gives every kept block back to the heap (no event lives).
void releaseKept();
constexpr std::size_t sizeClass(std::size_t size) { return (size + Step - 1) / Step; }
} // namespace NetEventMemory

inline void* NetEvent::operator new(std::size_t size)
{
#if !defined(__SANITIZE_ADDRESS__)
   const std::size_t sizeClass = NetEventMemory::sizeClass(size);
   if (sizeClass != 0 && sizeClass <= NetEventMemory::Sizes)
   {
      NetEventMemory::Pool& pool = NetEventMemory::gPool;
      if (NetEventMemory::FreeBlock* kept = pool.kept[sizeClass - 1]) [[likely]]
      {
         pool.kept[sizeClass - 1] = kept->next;
         pool.live++;
         return kept;
      }
   }
#endif
   return NetEventMemory::allocSlow(size);
}

inline void NetEvent::operator delete(void* block, std::size_t size)
{
#if !defined(__SANITIZE_ADDRESS__)
   const std::size_t sizeClass = NetEventMemory::sizeClass(size);
   if (block && sizeClass != 0 && sizeClass <= NetEventMemory::Sizes) [[likely]]
   {
      NetEventMemory::Pool& pool = NetEventMemory::gPool;
      NetEventMemory::FreeBlock* freed = static_cast<NetEventMemory::FreeBlock*>(block);
      freed->next = pool.kept[sizeClass - 1];
      pool.kept[sizeClass - 1] = freed;
      if (--pool.live == 0) [[unlikely]]
         NetEventMemory::releaseKept();
      return;
   }
#endif
   NetEventMemory::freeSlow(block, size);
}

/// A control message between the two ends of a connection (ghosting rounds,
/// file transfer, datablock transmission), posted guaranteed-ordered.  Wire
/// form: the sequence as 4 little-endian bytes, the message in 3 bits, the
/// ghost count in 13.
class ConnectionMessageEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   enum : U32
   {
      MessageBits = 3,
      GhostCountBits = 13,
   };

   ConnectionMessageEvent(U32 message = 0, U32 sequence = 0, U32 ghostCount = 0)
       : mSequence(sequence), mMessage(message), mGhostCount(ghostCount)
   {
   }

   void write(NetConnection* connection, BitStream* stream) override { pack(connection, stream); }
   void pack(NetConnection* connection, BitStream* stream) override;
   void unpack(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;

   DECLARE_CONOBJECT(ConnectionMessageEvent);

private:
   U32 mSequence;
   U32 mMessage;
   U32 mGhostCount;
};
