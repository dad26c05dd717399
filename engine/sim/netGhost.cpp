// Ghosting on a connection: the ghost tables and their zones, scoping,
// detaching, ghosting rounds, the connection messages of a round, and the
// scope-always objects that reach the client as events.
#include "sim/netGhost.h"

#include "console/console.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "core/bitStream.h"
#include "platform/platform.h"

IMPLEMENT_CO_NETEVENT(GhostAlwaysObjectEvent, 0);

bool NetConnection::smFileRequestsAllowed = false;

// --- the tables ------------------------------------------------------------------------

void NetConnection::setGhostFrom(bool ghostFrom)
{
   if (ghostFrom == sendsGhosts())
      return;
   if (!ghostFrom)
   {
      clearGhostRecords();
      delete[] mGhostRecords;
      delete[] mGhostArray;
      delete[] mGhostLookupTable;
      delete mGhostRanking;
      mGhostRanking = nullptr;
      mGhostRecords = nullptr;
      mGhostArray = mGhostLookupTable = nullptr;
      mScoping = mGhostingActive = false;
      return;
   }
   mGhostRecords = new GhostRecord[MaxGhostCount];
   mGhostArray = new GhostRecord*[MaxGhostCount];
   mGhostLookupTable = new GhostRecord*[MaxGhostCount];
   mGhostRanking = new GhostRanking;
   for (U32 i = 0; i < MaxGhostCount; ++i)
   {
      GhostRecord& record = mGhostRecords[i];
      record = {};
      record.index = i;
      record.arrayIndex = i;
      record.scopeSlot = GhostRanking::NoSlot;
      mGhostArray[i] = &record;
      mGhostLookupTable[i] = nullptr;
   }
   mGhostZeroUpdateIndex = mGhostFreeIndex = 0;
}

void NetConnection::setGhostTo(bool ghostTo)
{
   if (ghostTo == receivesGhosts())
      return;
   if (ghostTo)
   {
      mLocalGhosts = new NetObject*[MaxGhostCount]();
      return;
   }
   DeletionWatch watch(this);
   deleteLocalGhosts();
   if (watch.isGone())
      return;
   delete[] mLocalGhosts;
   mLocalGhosts = nullptr;
}

// Zone moves.  The ghost array is a permutation of the records in three
// zones: [0, zero update index) have something to send, [zero update
// index, free index) are in use with nothing to send, the rest are free.
// A record moves by swapping places with the record at a zone boundary;
// entering and leaving the update zone files it for ranking and takes it
// out again.

void NetConnection::swapGhostPositions(GhostRecord* record, U32 position)
{
   GhostRecord* other = mGhostArray[position];
   mGhostArray[record->arrayIndex] = other;
   other->arrayIndex = record->arrayIndex;
   mGhostArray[position] = record;
   record->arrayIndex = position;
}

void NetConnection::ghostPushNonZero(GhostRecord* record)
{
   swapGhostPositions(record, mGhostZeroUpdateIndex);
   mGhostZeroUpdateIndex++;
   record->skipsFrom = mGhostRanking->packets;
   fileGhostRecord(record);
}

void NetConnection::ghostPushToZero(GhostRecord* record)
{
   mGhostZeroUpdateIndex--;
   swapGhostPositions(record, mGhostZeroUpdateIndex);
   unfileGhostRecord(record);
}

void NetConnection::ghostPushZeroToFree(GhostRecord* record)
{
   mGhostFreeIndex--;
   swapGhostPositions(record, mGhostFreeIndex);
}

void NetConnection::freeGhostRecord(GhostRecord* record)
{
   if (record->arrayIndex < mGhostZeroUpdateIndex)
      ghostPushToZero(record);
   ghostPushZeroToFree(record);
   U32 index = record->index;
   U32 arrayIndex = record->arrayIndex;
   *record = {};
   record->index = index;
   record->arrayIndex = arrayIndex;
   record->scopeSlot = GhostRanking::NoSlot;
}

void NetConnection::addUpdateBits(GhostRecord* record, U32 bits)
{
   if (!record->updateMask)
   {
      record->updateMask = bits;
      ghostPushNonZero(record);
   }
   else
      record->updateMask |= bits;
}

GhostRecord* NetConnection::findGhostRecord(NetObject* object) const
{
   for (GhostRecord* walk = mGhostLookupTable[object->getId() & (MaxGhostCount - 1)]; walk;
        walk = walk->nextLookup)
      if (walk->object == object)
         return walk;
   return nullptr;
}

// --- scoping -------------------------------------------------------------------------

bool NetConnection::canGhost(NetObject* object) const
{
   if (object->isScopeLocal() && !isLocalConnection())
      return false;
   // Only an object of a network class of this connection's group can be
   // made again on the other side.
   AbstractClassRep* rep = object->getClassRep();
   return rep && rep->mClassType == AbstractClassRep::NetClassTypeObject &&
          rep->getClassId(mNetClassGroup) >= 0;
}

void NetConnection::objectInScope(NetObject* object)
{
   if (!mScoping || !sendsGhosts() || !canGhost(object))
      return;
   if (GhostRecord* record = findGhostRecord(object))
   {
      record->flags |= GhostRecord::InScope;
      return;
   }
   // A full table leaves the object unghosted.
   if (mGhostFreeIndex == MaxGhostCount)
      return;

   GhostRecord* record = mGhostArray[mGhostFreeIndex++];
   record->updateMask = 0xFFFFFFFF;
   record->flags = GhostRecord::NotYetGhosted | GhostRecord::InScope;
   if (object->isScopeAlways())
      record->flags |= GhostRecord::ScopeAlwaysRecord;
   record->object = object;
   record->ownPriority = !(object->getClassRep()->mClassTraits & NetObject::KeepsBasePriority);
   record->lastUpdateChain = nullptr;
   record->connection = this;
   ghostPushNonZero(record);

   record->prevObjectRef = nullptr;
   record->nextObjectRef = object->mFirstObjectRef;
   if (object->mFirstObjectRef)
      object->mFirstObjectRef->prevObjectRef = record;
   object->mFirstObjectRef = record;

   GhostRecord*& bucket = mGhostLookupTable[object->getId() & (MaxGhostCount - 1)];
   record->nextLookup = bucket;
   bucket = record;
}

void NetConnection::objectLocalScopeAlways(NetObject* object)
{
   if (!sendsGhosts())
      return;
   objectInScope(object);
   if (GhostRecord* record = findGhostRecord(object))
      record->flags |= GhostRecord::ScopeLocalAlways;
}

void NetConnection::objectLocalClearAlways(NetObject* object)
{
   if (!sendsGhosts())
      return;
   if (GhostRecord* record = findGhostRecord(object))
   {
      record->flags &= ~U32(GhostRecord::ScopeLocalAlways);
      watchGhostScope(record);
   }
}

void NetConnection::unlinkGhostRecord(GhostRecord* record)
{
   NetObject* object = record->object;
   if (record->prevObjectRef)
      record->prevObjectRef->nextObjectRef = record->nextObjectRef;
   else
      object->mFirstObjectRef = record->nextObjectRef;
   if (record->nextObjectRef)
      record->nextObjectRef->prevObjectRef = record->prevObjectRef;
   record->prevObjectRef = record->nextObjectRef = nullptr;

   for (GhostRecord** walk = &mGhostLookupTable[object->getId() & (MaxGhostCount - 1)]; *walk;
        walk = &(*walk)->nextLookup)
   {
      if (*walk == record)
      {
         *walk = record->nextLookup;
         break;
      }
   }
   record->nextLookup = nullptr;
   record->object = nullptr;
}

void NetConnection::detachObject(GhostRecord* record)
{
   record->flags |= GhostRecord::KillGhost;
   if (!record->updateMask)
   {
      record->updateMask = 0xFFFFFFFF;
      ghostPushNonZero(record);
   }
   else
      refileGhostRecord(record);
   unlinkGhostRecord(record);
}

S32 NetConnection::getGhostIndex(NetObject* object) const
{
   if (!sendsGhosts())
      return object->getGhostIndex();
   GhostRecord* record = findGhostRecord(object);
   const U32 notThere = GhostRecord::NotYetGhosted | GhostRecord::Ghosting |
                        GhostRecord::KillGhost | GhostRecord::KillingGhost;
   if (!record || (record->flags & notThere))
      return -1;
   return S32(record->index);
}

S32 NetConnection::getHeldGhostIndex(NetObject* object) const
{
   S32 index = getGhostIndex(object);
   if (index == -1 || !sendsGhosts())
      return index;
   return (findGhostRecord(object)->flags & GhostRecord::GhostAlwaysPending) ? -1 : index;
}

NetObject* NetConnection::resolveGhost(S32 index) const
{
   if (!mLocalGhosts || index < 0 || index >= S32(MaxGhostCount))
      return nullptr;
   return mLocalGhosts[index];
}

NetObject* NetConnection::resolveGhostParent(S32 index) const
{
   if (!sendsGhosts() || index < 0 || index >= S32(MaxGhostCount))
      return nullptr;
   return mGhostRecords[index].object;
}

// --- rounds --------------------------------------------------------------------------

void NetConnection::activateGhosting()
{
   if (!sendsGhosts())
      return;
   // A round still running ends first: rebuilding the tables under records
   // in use would lose them.
   if (mScoping || mGhostFreeIndex)
      resetGhosting();

   mGhostingSequence++;

   // The scope-always objects take the highest indexes, in the set's order.
   SimSet* ghostAlways = Sim::getGhostAlwaysSet();
   U32 count = 0;
   if (ghostAlways)
      for (SimObject* member : *ghostAlways)
      {
         NetObject* object = dynamic_cast<NetObject*>(member);
         if (object && object->isGhostable() && !object->isGhost() && canGhost(object))
            count++;
      }
   if (count > MaxGhostCount)
      count = MaxGhostCount;
   for (U32 i = 0; i < count; ++i)
      mGhostArray[i] = &mGhostRecords[MaxGhostCount - count + i];
   for (U32 i = count; i < MaxGhostCount; ++i)
      mGhostArray[i] = &mGhostRecords[i - count];
   for (U32 i = 0; i < MaxGhostCount; ++i)
      mGhostArray[i]->arrayIndex = i;
   mScoping = true;

   if (ghostAlways)
      for (SimObject* member : *ghostAlways)
      {
         NetObject* object = dynamic_cast<NetObject*>(member);
         if (object && object->isGhostable() && !object->isGhost())
            objectInScope(object);
      }

   postConnectionMessage(GhostAlwaysStarting, mGhostingSequence, count);

   for (S32 i = S32(mGhostZeroUpdateIndex) - 1; i >= 0; --i)
   {
      GhostRecord* record = mGhostArray[i];
      record->updateMask = 0;
      ghostPushToZero(record);
      record->flags &= ~U32(GhostRecord::NotYetGhosted);
      record->flags |= GhostRecord::GhostAlwaysPending;
      postNetEvent(new GhostAlwaysObjectEvent(record->object, record->index));
   }

   postConnectionMessage(SendGhostAlwaysDone, mGhostingSequence, 0);
}

void NetConnection::resetGhosting()
{
   if (!sendsGhosts())
      return;
   mGhostingActive = false;
   mScoping = false;
   postConnectionMessage(EndGhosting, mGhostingSequence, 0);
   mGhostingSequence++;
   clearGhostRecords();
}

void NetConnection::ghostOnRemove()
{
   if (sendsGhosts())
      clearGhostRecords();
}

void NetConnection::clearGhostRecords()
{
   if (!sendsGhosts())
      return;
   // What the packets in flight carried counts as arrived: nothing of it is
   // sent again.
   for (PacketNotify* note = mNotifyQueueHead; note; note = note->nextPacket)
   {
      releaseGhostRefs(note->ghostList);
      note->ghostList = nullptr;
   }
   for (U32 i = 0; i < mGhostFreeIndex; ++i)
   {
      GhostRecord* record = mGhostArray[i];
      if (record->object)
         unlinkGhostRecord(record);
      U32 index = record->index;
      *record = {};
      record->index = index;
      record->arrayIndex = i;
      record->scopeSlot = GhostRanking::NoSlot;
   }
   mGhostZeroUpdateIndex = mGhostFreeIndex = 0;
   clearGhostRanking();
}

// --- the connection messages of a round ----------------------------------------------

void NetConnection::handleConnectionMessage(U32 message, U32 sequence, U32 ghostCount)
{
   // The client's messages go to the end that sends ghosts; the server's to
   // the end that receives them.
   switch (message)
   {
   case ReadyForNormalGhosts:
   {
      if (!sendsGhosts() || sequence != mGhostingSequence)
         return;
      DeletionWatch watch(this);
      Con::executefObject(this, "onGhostAlwaysObjectsReceived");
      if (watch.isGone())
         return;
      Con::printf("Ghost Always objects received.");
      mGhostingActive = true;
      for (U32 i = 0; i < mGhostFreeIndex; ++i)
      {
         GhostRecord* record = mGhostArray[i];
         if (record->flags & GhostRecord::GhostAlwaysPending)
            record->flags &= ~U32(GhostRecord::GhostAlwaysPending | GhostRecord::Ghosting);
      }
      return;
   }
   case SendGhostAlwaysDone:
   case EndGhosting:
   case GhostAlwaysStarting:
   case SendNextDownloadRequest:
   case FileDownloadSizeMessage:
      if (!receivesGhosts())
      {
         setLastError("Invalid packet.");
         return;
      }
      break;
   default:
      return;
   }

   switch (message)
   {
   case SendGhostAlwaysDone:
      mGhostingSequence = sequence;
      mGhostAlwaysQueue.push_back({nullptr, 0});
      if (mGhostAlwaysQueue.size() == 1)
         processGhostAlwaysQueue(true);
      break;
   case EndGhosting:
      deleteLocalGhosts();
      clearGhostAlwaysQueue();
      break;
   case GhostAlwaysStarting:
   {
      char count[16];
      strFormat(count, sizeof(count), "%u", ghostCount);
      Con::executef("onGhostAlwaysStarted", count);
      break;
   }
   case SendNextDownloadRequest:
      sendNextFileDownloadRequest();
      break;
   case FileDownloadSizeMessage:
      fileSizeReceived(sequence);
      break;
   default:
      break;
   }
}

// --- the scope-always objects on the client ---------------------------------------------

bool NetConnection::acceptsGhostAlwaysObject(U32 index) const
{
   return receivesGhosts() && index < MaxGhostCount && !mLocalGhosts[index] &&
          !mGhostAlwaysQueued.test(index);
}

void NetConnection::ghostAlwaysReceived(NetObject* object, U32 index)
{
   // Each index arrives once per round: a second one for a queued or held
   // index, or one on an end without ghosts, is a damaged packet.  This also
   // bounds the queue by the number of indexes.
   if (!acceptsGhostAlwaysObject(index))
   {
      delete object;
      setLastError("Invalid packet.");
      return;
   }
   object->mNetFlags |= NetObject::IsGhost;
   object->mNetIndex = S32(index);
   if (NetConnection* peer = getRemoteConnection())
      object->mServerObject = peer->resolveGhostParent(S32(index));
   mGhostAlwaysQueue.push_back({object, index});
   mGhostAlwaysQueued.set(index);
   if (mGhostAlwaysQueue.size() == 1)
      processGhostAlwaysQueue(true);
}

void NetConnection::processGhostAlwaysQueue(bool retry)
{
   DeletionWatch watch(this);
   while (!mGhostAlwaysQueue.empty())
   {
      GhostSave entry = mGhostAlwaysQueue.front();
      if (!entry.object)
      {
         mGhostAlwaysQueue.pop_front();
         postConnectionMessage(ReadyForNormalGhosts, mGhostingSequence, 0);
         return;
      }

      // While it registers, loading code may ask for files it lacks.
      smFileRequestsAllowed = retry;
      bool registered = entry.object->registerObject();
      smFileRequestsAllowed = false;
      if (watch.isGone())
         return;

      if (!registered)
      {
         if (!hasLastError())
            setLastError("Invalid packet.");
         if (retry)
         {
            // Perhaps a missing file: fetch what is missing and try again.
            strCopyN(mLastFileError, getLastError(), sizeof(mLastFileError) - 1);
            mLastFileError[sizeof(mLastFileError) - 1] = 0;
            clearLastError();
            sendNextFileDownloadRequest();
         }
         else
            setLastError("%s", mLastFileError);
         return;
      }

      mGhostAlwaysQueue.pop_front();
      mGhostAlwaysQueued.reset(entry.index);
      adoptGhost(entry.object, entry.index);
      retry = true;
   }
}

void NetConnection::continueGhostAlwaysQueue()
{
   if (!mGhostAlwaysQueue.empty())
      processGhostAlwaysQueue(mNumDownloadedFiles != 0);
}

void NetConnection::clearGhostAlwaysQueue()
{
   for (GhostSave& entry : mGhostAlwaysQueue)
      delete entry.object;
   mGhostAlwaysQueue.clear();
   mGhostAlwaysQueued.reset();
}

void NetConnection::deleteLocalGhosts()
{
   if (!mLocalGhosts)
      return;
   for (U32 i = 0; i < MaxGhostCount; ++i)
      if (!deleteLocalGhost(i))
         return;
}

bool NetConnection::deleteLocalGhost(U32 index)
{
   NetObject* ghost = mLocalGhosts[index];
   if (!ghost)
      return true;
   mLocalGhosts[index] = nullptr;
   mGhostsActive--;
   // A ghost's removal may run script that deletes this connection.
   DeletionWatch watch(this);
   ghost->deleteObject();
   return !watch.isGone();
}

void NetConnection::ghostRemoved(NetObject* ghost)
{
   S32 index = ghost->getGhostIndex();
   if (mLocalGhosts && index >= 0 && index < S32(MaxGhostCount) && mLocalGhosts[index] == ghost)
   {
      mLocalGhosts[index] = nullptr;
      mGhostsActive--;
   }
}

// --- the scope-always event ------------------------------------------------------------

GhostAlwaysObjectEvent::GhostAlwaysObjectEvent(NetObject* object, U32 index)
    : mObjectId(object ? object->getId() : 0), mGhostIndex(index)
{
}

GhostAlwaysObjectEvent::~GhostAlwaysObjectEvent() { delete mObject; }

void GhostAlwaysObjectEvent::writeObject(NetConnection* connection, BitStream* stream,
                                         NetObject* object)
{
   stream->writeInt(S32(mGhostIndex), NetConnection::GhostIdBitSize);
   if (stream->writeFlag(object != nullptr))
   {
      U32 group = connection->getNetClassGroup();
      AbstractClassRep::writeClassId(stream, U32(object->getClassRep()->getClassId(group)),
                                     AbstractClassRep::NetClassTypeObject, group);
      object->packUpdate(connection, 0xFFFFFFFF, stream);
   }
}

void GhostAlwaysObjectEvent::pack(NetConnection* connection, BitStream* stream)
{
   // The object as it is now: a resent event carries its current state.
   NetObject* object;
   if (!Sim::findObject(mObjectId, object))
      object = nullptr;
   writeObject(connection, stream, object);
}

void GhostAlwaysObjectEvent::write(NetConnection* connection, BitStream* stream)
{
   writeObject(connection, stream, mValidObject ? mObject : nullptr);
}

void GhostAlwaysObjectEvent::unpack(NetConnection* connection, BitStream* stream)
{
   mGhostIndex = U32(stream->readInt(NetConnection::GhostIdBitSize));
   delete mObject;
   mObject = nullptr;
   mValidObject = false;
   if (!stream->readFlag())
   {
      // The server object went before its event was sent: a stand-in keeps
      // the index until the ghost is deleted.
      mObject = new NetObject;
      return;
   }
   mObject = connection->createGhost(stream, mGhostIndex);
   if (!mObject)
      return;
   mObject->unpackUpdate(connection, stream);
   mValidObject = true;
}

void GhostAlwaysObjectEvent::process(NetConnection* connection)
{
   if (!connection->acceptsGhostAlwaysObject(mGhostIndex))
   {
      NetConnection::setLastError("Invalid packet.");
      return;
   }
   SimObjectPtr<NetConnection> alive = connection;
   Con::executef("onGhostAlwaysObjectReceived");
   if (alive.isNull())
      return;
   NetObject* object = mObject;
   mObject = nullptr;
   connection->ghostAlwaysReceived(object, mGhostIndex);
}
