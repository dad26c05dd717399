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
// Events are reference counted: a queue or packet record holds one
// reference each, and the last release frees the event.  Event classes are
// network classes of the event type (IMPLEMENT_CO_NETEVENT) with a
// direction: 0 either way, 1 only from the server to a client, 2 only from a
// client to the server.
//
// The callbacks run inside a connection's packet processing; process may run
// script, which may even delete the connection (the reader notices).  The
// notify callbacks must leave the connection alone.

#include "console/consoleObject.h"
#include "sim/netConnection.h"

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
   /// lives (netEvent.cpp).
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

/// The queue records of every connection come from here: a free list over
/// 4096-byte chunks, all released when the last record in use goes.
namespace EventNoteAllocator {
EventNote* alloc();
void free(EventNote* note);
/// Records handed out and not yet freed.
U32 getInUse();
/// Chunks held.
U32 getChunkCount();
} // namespace EventNoteAllocator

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
