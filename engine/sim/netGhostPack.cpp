// The ghost part of a data packet: the server end ranks and writes
// creations, updates and deletions; the client end reads them; the verdict
// on each packet settles or repeats what it carried.
#include "sim/netGhost.h"

#include "core/bitStream.h"
#include "core/dataChunker.h"

namespace {

/// References are small and many (one per record per packet): they come
/// from one free list shared by every connection.
FreeListChunker& ghostRefPool()
{
   static FreeListChunker pool(sizeof(GhostRef));
   return pool;
}

GhostRef* allocGhostRef() { return static_cast<GhostRef*>(ghostRefPool().alloc()); }

void freeGhostRef(GhostRef* ref) { ghostRefPool().free(ref); }

/// Unlinks a reference from its record's chain; gives the OR of the masks of
/// the references sent after it (those in front of it in the chain).
U32 unlinkFromChain(GhostRef* ref)
{
   U32 newer = 0;
   GhostRef** walk = &ref->record->lastUpdateChain;
   while (*walk && *walk != ref)
   {
      newer |= (*walk)->mask;
      walk = &(*walk)->nextInChain;
   }
   if (*walk)
      *walk = ref->nextInChain;
   return newer;
}

/// Bits needed for the highest index written, at least 3.
U32 indexBitSize(U32 highest)
{
   U32 bits = 3;
   while (bits < 32 && (highest >> bits))
      bits++;
   return bits;
}

} // namespace

U32 GhostRef::getPoolCount() { return ghostRefPool().getItemCount(); }

void NetConnection::releaseGhostRefs(GhostRef* list)
{
   while (GhostRef* ref = list)
   {
      list = ref->nextInPacket;
      GhostRecord* record = ref->record;
      unlinkFromChain(ref);
      // Settled as if it arrived: the creation is done, and a record whose
      // deletion was on its way is free again.
      if (ref->refFlags & GhostRef::Creation)
         record->flags &= ~U32(GhostRecord::Ghosting);
      if ((ref->refFlags & GhostRef::Deletion) && !record->lastUpdateChain)
         freeGhostRecord(record);
      freeGhostRef(ref);
   }
}

// --- writing -------------------------------------------------------------------------

void NetConnection::ghostWritePacket(BitStream* stream, PacketNotify* note)
{
   note->ghostList = nullptr;
   if (!sendsGhosts() || !stream->writeFlag(mGhostingActive))
      return;

   // The ranking (netGhostRank.cpp) keeps the update zone filed by kind, so
   // that these steps visit only the records they concern: those that may
   // leave scope, those in flight or leaving, those that rank by a priority
   // of their own, and those written.
   startGhostPacket();
   CameraScopeQuery query;
   if (NetObject* scope = mScopeObject)
      scope->onCameraScopeQuery(this, &query);
   // What the camera no longer sees leaves; records never made on the
   // client go without a word, after their indexes count for the width.
   detachLeavingGhosts();
   const U32 indexBits = indexBitSize(highestPendingIndex());
   freeUnsentGhosts();
   stream->writeInt(S32(indexBits - 3), GhostIndexBitSize);

   // Highest priority first; equal ones the lower index first.
   rankGhostRecords(&query);
   GhostRef* packetList = nullptr;
   while (hasRoomFor(stream))
   {
      GhostRecord* record = takeBestGhostRecord();
      if (!record)
         break;
      // The entry's flag, index and deletion flag in one write.
      const bool deletion = (record->flags & GhostRecord::KillGhost) != 0;
      stream->writeInt(S32(1u | record->index << 1 | U32(deletion) << (indexBits + 1)),
                       S32(indexBits + 2));

      GhostRef* ref = allocGhostRef();
      ref->record = record;
      ref->refFlags = 0;
      ref->nextInChain = record->lastUpdateChain;
      record->lastUpdateChain = ref;
      ref->nextInPacket = packetList;
      packetList = ref;

      if (deletion)
      {
         record->flags &= ~U32(GhostRecord::KillGhost);
         record->flags |= GhostRecord::KillingGhost;
         ref->mask = record->updateMask;
         ref->refFlags = GhostRef::Deletion;
         record->updateMask = 0;
         ghostPushToZero(record);
         continue;
      }
      if (record->flags & GhostRecord::NotYetGhosted)
      {
         AbstractClassRep::writeClassId(
             stream, U32(record->object->getClassRep()->getClassId(mNetClassGroup)),
             AbstractClassRep::NetClassTypeObject, mNetClassGroup);
         record->flags &= ~U32(GhostRecord::NotYetGhosted);
         record->flags |= GhostRecord::Ghosting;
         ref->refFlags = GhostRef::Creation;
      }
      U32 sent = record->updateMask;
      U32 left = record->object->packUpdate(this, sent, stream);
      ref->mask = sent & ~left;
      record->updateMask = left;
      if (left)
         rankWrittenGhost(record);
      else
         ghostPushToZero(record);
   }
   finishGhostRanking();
   stream->writeFlag(false);
   note->ghostList = packetList;
}

// --- reading -------------------------------------------------------------------------

void NetConnection::ghostReadPacket(BitStream* stream)
{
   if (!receivesGhosts() || !stream->readFlag())
      return;
   // A ghost's reading and registration may run script that deletes this
   // connection.
   DeletionWatch watch(this);
   const S32 indexBits = stream->readInt(GhostIndexBitSize) + 3;

   while (stream->readFlag())
   {
      gNetStats.ghostUpdates++;
      // The index and the deletion flag in one read.
      U32 entry = U32(stream->readInt(indexBits + 1));
      U32 index = entry & ((1u << indexBits) - 1);
      bool deletion = (entry >> indexBits) != 0;
      // Wide codes allow indexes past the table: refused before any slot is touched.
      if (!stream->isValid() || index >= MaxGhostCount)
      {
         setLastError("Invalid packet.");
         return;
      }

      if (deletion)
      {
         // A deletion for an empty slot changes nothing.
         if (!deleteLocalGhost(index))
            return;
         continue;
      }

      if (NetObject* ghost = mLocalGhosts[index])
      {
         ghost->unpackUpdate(this, stream);
         if (watch.isGone())
            return;
      }
      else if (!readGhostCreation(stream, index) || watch.isGone())
         return;

      if (!hasLastError() && !stream->isValid())
         setLastError("Invalid packet.");
      if (hasLastError())
         return;
   }
   if (!stream->isValid())
      setLastError("Invalid packet.");
}

NetObject* NetConnection::createGhost(BitStream* stream, U32 index)
{
   S32 classId = AbstractClassRep::readClassId(stream, AbstractClassRep::NetClassTypeObject,
                                               mNetClassGroup);
   ConsoleObject* made = classId < 0 || !stream->isValid()
                             ? nullptr
                             : AbstractClassRep::createByClassId(
                                   mNetClassGroup, AbstractClassRep::NetClassTypeObject, U32(classId));
   NetObject* ghost = dynamic_cast<NetObject*>(made);
   if (!ghost)
   {
      delete made;
      setLastError("Invalid packet.");
      return nullptr;
   }
   ghost->mNetFlags = NetObject::IsGhost;
   ghost->mNetIndex = S32(index);
   return ghost;
}

bool NetConnection::readGhostCreation(BitStream* stream, U32 index)
{
   NetObject* ghost = createGhost(stream, index);
   if (!ghost)
      return false;
   ghost->unpackUpdate(this, stream);
   // A creation cut short makes no ghost.
   if (hasLastError() || !stream->isValid())
   {
      delete ghost;
      if (!hasLastError())
         setLastError("Invalid packet.");
      return false;
   }
   if (NetConnection* peer = getRemoteConnection())
      ghost->mServerObject = peer->resolveGhostParent(S32(index));

   DeletionWatch watch(this);
   if (!ghost->registerObject())
   {
      delete ghost;
      if (!watch.isGone() && !hasLastError())
         setLastError("Invalid packet.");
      return false;
   }
   if (watch.isGone())
      return false;
   adoptGhost(ghost, index);
   return true;
}

void NetConnection::adoptGhost(NetObject* ghost, U32 index)
{
   addObject(ghost);
   ghost->mGhostOwner = this;
   mLocalGhosts[index] = ghost;
   mGhostsActive++;
}

// --- verdicts ------------------------------------------------------------------------

void NetConnection::ghostPacketReceived(PacketNotify* note)
{
   GhostRef* list = note->ghostList;
   note->ghostList = nullptr;
   releaseGhostRefs(list);
}

void NetConnection::ghostPacketDropped(PacketNotify* note)
{
   GhostRef* list = note->ghostList;
   note->ghostList = nullptr;
   while (GhostRef* ref = list)
   {
      list = ref->nextInPacket;
      GhostRecord* record = ref->record;
      // What a later packet carried again is not lost.
      U32 lost = ref->mask & ~unlinkFromChain(ref);
      if (ref->refFlags & GhostRef::Creation)
      {
         record->flags |= GhostRecord::NotYetGhosted;
         record->flags &= ~U32(GhostRecord::Ghosting);
      }
      if (ref->refFlags & GhostRef::Deletion)
      {
         record->flags |= GhostRecord::KillGhost;
         record->flags &= ~U32(GhostRecord::KillingGhost);
         // A deletion is repeated whatever it carried.
         if (!lost && !record->updateMask)
            lost = 0xFFFFFFFF;
      }
      if (lost)
         addUpdateBits(record, lost);
      freeGhostRef(ref);
   }
}
