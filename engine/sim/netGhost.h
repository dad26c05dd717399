#pragma once
// The records of ghosting (netConnection.h describes how a connection uses
// them) and the event that carries a scope-always object to a client.

#include "sim/netConnection.h"
#include "sim/netEvent.h"
#include "sim/netObject.h"

#include <vector>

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

   /// How the ghost writer ranks a record of the update zone (netGhostRank.cpp).
   enum RankKind : U8
   {
      Unranked,  ///< outside the update zone
      Plain,     ///< by the base rule: in the plain run or heap
      Own,       ///< by its object's getUpdatePriority: in the own list
      Watched,   ///< in flight or to be deleted: in the watched list
   };

   NetObject* object;  ///< null when free
   U32 updateMask;     ///< bits still to send
   /// The connection's packet count when the record's skip count (packets
   /// written since its last update) was 0.  Records outside the update zone
   /// are updated or new, so their skip count is 0.
   U64 skipsFrom;
   U32 flags;
   F32 priority;
   GhostRef* lastUpdateChain;  ///< references of packets in flight, newest first
   GhostRecord* nextObjectRef;  ///< the object's records on other connections
   GhostRecord* prevObjectRef;
   NetConnection* connection;
   GhostRecord* nextLookup;
   U32 index;       ///< ghost index, fixed
   U32 arrayIndex;  ///< position in the connection's ghost array
   U32 rankStamp;   ///< the stamp of its live plain entry
   U32 rankSlot;    ///< position in the own or the watched list
   U32 scopeSlot;   ///< position in the scoped list, or NoSlot
   U8 rankKind;
   bool ownPriority;  ///< the object's class overrides getUpdatePriority
};

/// What a connection that sends ghosts keeps beside its update zone so that
/// a packet costs what it writes, not a visit to every pending record:
///
/// - Plain records rank by their skip counts alone.  Every record of the
///   zone waits one packet more with each packet, so their order never
///   changes while they wait: they are filed once, when they enter the zone
///   or are written and stay, by (skip count, index).  A batch (a round's
///   updates) is sorted into a run taken from the front; stragglers go to a
///   heap.  A record that leaves the zone or changes kind leaves a stale
///   entry behind, known by its stamp and dropped when it comes up.
/// - Own records are asked for their priority every packet (their camera
///   may have moved): a list, and a heap of this packet's answers.
/// - Watched records (a creation or deletion in flight, or a deletion to
///   write) are looked at every packet until they change kind.
/// - Scoped records (in the zone and not kept in scope always) are the only
///   ones that can leave scope.
///
/// Equal priorities go the lower ghost index first.
struct GhostRanking
{
   static constexpr U32 NoSlot = 0xFFFFFFFFu;

   /// Ordered by `key`, the record's skipsFrom and index: the smaller
   /// waited longer, or as long with the lower index.
   struct PlainEntry
   {
      U64 key;
      U32 stamp;
   };
   static constexpr U32 IndexBits = 12;
   static_assert(NetConnection::MaxGhostCount == 1u << IndexBits);
   struct Ranked
   {
      F32 priority;
      U32 index;
      GhostRecord* record;
   };

   U64 packets = 0;  ///< packets written with ghosting active (never wraps)
   U32 stamps = 0;
   std::vector<PlainEntry> plainRun;  ///< sorted, taken from plainRunNext on
   size_t plainRunNext = 0;
   std::vector<PlainEntry> plainHeap;
   /// Filed since the last packet was ranked: they wait, so that no record
   /// is written twice in one packet.
   std::vector<PlainEntry> plainIncoming;
   std::vector<GhostRecord*> own;
   std::vector<GhostRecord*> watched;
   std::vector<GhostRecord*> scoped;
   /// The ghost indexes of the update zone, a bit each.
   U64 pendingIndexes[NetConnection::MaxGhostCount / 64] = {};

   // This packet's candidates.
   std::vector<Ranked> ranked;  ///< own records, a heap
   std::vector<GhostRecord*> deletions;  ///< by index
   U32 nextDeletion = 0;
   std::vector<GhostRecord*> leaving;  ///< records leaving scope

   U32 skipCount(const GhostRecord* record) const { return U32(packets - record->skipsFrom); }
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
