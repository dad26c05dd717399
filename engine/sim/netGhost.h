#pragma once
// The records of ghosting (netConnection.h describes how a connection uses
// them) and the event that carries a scope-always object to a client.

#include "sim/netConnection.h"
#include "sim/netEvent.h"
#include "sim/netObject.h"

/// One object on one connection that sends ghosts: what the client has of
/// it and what is still to send.
struct GhostRecord
{
   enum Flags : U32
   {
      InScope = 1 << 1,             ///< in scope for the packet being written
      ScopeAlwaysRecord = 1 << 2,   ///< the object is scope-always
      NotYetGhosted = 1 << 3,       ///< the client has no ghost: the next update creates it
      Ghosting = 1 << 4,            ///< a creation is on its way
      KillGhost = 1 << 5,           ///< the ghost must be deleted on the client
      KillingGhost = 1 << 6,        ///< a deletion is on its way
      GhostAlwaysPending = 1 << 7,  ///< sent as an event, the client's answer awaited
      ScopeLocalAlways = 1 << 8,    ///< kept in scope on this connection
   };

   NetObject* object;  ///< null when free
   U32 updateMask;     ///< bits still to send
   U32 updateSkipCount;  ///< packets written since its last update
   U32 flags;
   F32 priority;
   GhostRef* lastUpdateChain;  ///< references of packets in flight, newest first
   GhostRecord* nextObjectRef;  ///< the object's records on other connections
   GhostRecord* prevObjectRef;
   NetConnection* connection;
   GhostRecord* nextLookup;
   U32 index;       ///< ghost index, fixed
   U32 arrayIndex;  ///< position in the connection's ghost array
};

/// One record's part of one packet.
struct GhostRef
{
   enum RefFlags : U32
   {
      Creation = GhostRecord::Ghosting,
      Deletion = GhostRecord::KillingGhost,
   };

   U32 mask;      ///< state bits this packet carried
   U32 refFlags;  ///< Creation, Deletion or 0
   GhostRecord* record;
   GhostRef* nextInPacket;
   GhostRef* nextInChain;

   /// References handed out and not yet freed.
   static U32 getPoolCount();
};

/// A scope-always object, whole, sent before ordinary ghosting starts.
/// Wire form: the ghost index in 12 bits, a flag (the object still exists),
/// then its class id and its update with every state bit.
class GhostAlwaysObjectEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   GhostAlwaysObjectEvent() = default;
   GhostAlwaysObjectEvent(NetObject* object, U32 index);
   ~GhostAlwaysObjectEvent() override;

   void write(NetConnection* connection, BitStream* stream) override;
   void pack(NetConnection* connection, BitStream* stream) override;
   void unpack(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;

   DECLARE_CONOBJECT(GhostAlwaysObjectEvent);

private:
   void writeObject(NetConnection* connection, BitStream* stream, NetObject* object);

   SimObjectId mObjectId = 0;
   U32 mGhostIndex = 0;
   /// The received object until the connection takes it.
   NetObject* mObject = nullptr;
   bool mValidObject = false;
};
