// Datablock transmission: the events, the server's side of a transmission
// and the client's preload queue, and the mission checksum event.
#include "sim/dataBlockEvents.h"

#include "console/console.h"
#include "console/sim.h"
#include "console/simDatablock.h"
#include "core/bitStream.h"
#include "sim/gameConnection.h"

// Carries datablocks from server to client and loads them there in arrival order.
// transmitDataBlocks posts the first window of events, and deliveries post later ones until the
// last index closes the transmission. On the client, process updates a block in place or registers
// a new one and queues it; preloadNextDataBlock works through that queue, pausing for file
// downloads after which continueGhostAlwaysQueue resumes it. An end marker in the same queue
// triggers the answer to the server. The sequence number ties deliveries and answers to the
// current transmission. A separate event copies the mission checksum to the client.
IMPLEMENT_CO_NETEVENT(SimDataBlockEvent, 1);
IMPLEMENT_CO_NETEVENT(SetMissionCRCEvent, 1);

namespace {

/// The group's block at a position, or null.
SimDataBlock* dataBlockAt(U32 index)
{
   SimDataBlockGroup* group = Sim::getDataBlockGroup();
   if (!group || index >= group->size())
      return nullptr;
   return dynamic_cast<SimDataBlock*>((*group)[index]);
}

U32 dataBlockCount()
{
   SimDataBlockGroup* group = Sim::getDataBlockGroup();
   return group ? group->size() : 0;
}

S32 keyOf(const SimDataBlock* block) { return S32(block->getModifiedKey()); }

} // namespace

// --- the event ---------------------------------------------------------------------------

SimDataBlockEvent::SimDataBlockEvent(SimDataBlock* block, U32 index, U32 total, U32 sequence)
    : mId(block ? block->getId() : 0), mIndex(index), mTotal(total), mSequence(sequence)
{
}

SimDataBlockEvent::~SimDataBlockEvent() { delete mDataBlock; }

// Shared by pack and write, so both produce the layout that unpack reads after the flag. The
// block's class must have an id in the connection's class group, because the id is converted to
// unsigned here; pack tests for that first, and the block write holds was created from such an id.
void SimDataBlockEvent::writeBlock(NetConnection* connection, BitStream* stream, SimDataBlock* block)
{
   U32 group = connection->getNetClassGroup();
   stream->writeInt(S32(mId - DataBlockObjectIdFirst), IdBits);
   AbstractClassRep::writeClassId(stream, U32(block->getClassRep()->getClassId(group)),
                                  AbstractClassRep::NetClassTypeDataBlock, group);
   stream->writeInt(S32(mIndex), IndexBits);
   stream->writeInt(S32(mTotal), TotalBits);
   block->packData(stream);
}

void SimDataBlockEvent::pack(NetConnection* connection, BitStream* stream)
{
   GameConnection* game = static_cast<GameConnection*>(connection);
   // A block deleted since the event was posted, or of a class the client
   // could not name, leaves nothing to send.
   SimDataBlock* block = dynamic_cast<SimDataBlock*>(Sim::findObject(mId));
   bool known = block && block->getClassRep()->getClassId(connection->getNetClassGroup()) >= 0;
   // The comparison uses the key reached by the last finished transmission: with 7 reached, a
   // block with key 7 costs one bit and a block with key 8 is sent in full.
   if (!stream->writeFlag(known && game->mDataBlockModifiedKey < keyOf(block)))
      return;
   // The highest key packed is kept apart until the last index is delivered, so a transmission
   // that breaks off does not count as received.
   if (game->mMaxDataBlockModifiedKey < keyOf(block))
      game->mMaxDataBlockModifiedKey = keyOf(block);
   writeBlock(connection, stream, block);
}

// Writes the received copy instead of looking a block up by id. Once process has handed a new
// block over, mDataBlock is null and only a 0 bit comes out, so a full copy needs this call before
// process.
void SimDataBlockEvent::write(NetConnection* connection, BitStream* stream)
{
   if (stream->writeFlag(mHasBlock && mDataBlock))
      writeBlock(connection, stream, mDataBlock);
}

void SimDataBlockEvent::unpack(NetConnection* connection, BitStream* stream)
{
   if (!stream->readFlag())
      return;
   mHasBlock = true;
   U32 group = connection->getNetClassGroup();
   mId = U32(stream->readInt(IdBits)) + DataBlockObjectIdFirst;
   S32 classId = AbstractClassRep::readClassId(stream, AbstractClassRep::NetClassTypeDataBlock, group);
   mIndex = U32(stream->readInt(IndexBits));
   mTotal = U32(stream->readInt(TotalBits));
   ConsoleObject* made =
       classId < 0 || !stream->isValid()
           ? nullptr
           : AbstractClassRep::createByClassId(group, AbstractClassRep::NetClassTypeDataBlock, U32(classId));
   mDataBlock = dynamic_cast<SimDataBlock*>(made);
   if (!mDataBlock)
   {
      // The object may exist but be of a type the cast refused. Only this local pointer holds it,
      // so it is deleted here; for null the delete does nothing.
      delete made;
      NetConnection::setLastError("Invalid packet in SimDataBlockEvent::unpack()");
      return;
   }
   mDataBlock->unpackData(stream);
}

void SimDataBlockEvent::process(NetConnection* connection)
{
   if (!mHasBlock || !mDataBlock)
      return;
   GameConnection* game = dynamic_cast<GameConnection*>(connection);
   if (!game)
      return;

   if (SimDataBlock* existing = dynamic_cast<SimDataBlock*>(Sim::findObject(mId)))
   {
      if (strCompare(existing->getClassName(), mDataBlock->getClassName()) == 0)
      {
         // The same block again: its new state goes into the block there is.
         U8 buffer[UpdateBufferSize];
         BitStream scratch(buffer, sizeof(buffer));
         mDataBlock->packData(&scratch);
         // Packing left the position behind the last bit written, and unpacking has to start at
         // the first.
         scratch.setPosition(0);
         existing->unpackData(&scratch);
         char error[SimDataBlock::PreloadErrorSize] = {};
         if (!existing->preload(false, error) && error[0])
            NetConnection::setLastError("%s", error);
         return;
      }
      // Only a block this connection received may be replaced: any other
      // belongs to this process (a local client shares the server's
      // blocks), and game objects point at it.
      if (existing->getGroup() != connection)
      {
         NetConnection::setLastError("Invalid packet.");
         return;
      }
      Con::warnf("A '%s' datablock with id: %d already existed. Clobbering it with new '%s' "
                 "datablock from server.",
                 existing->getClassName(), S32(mId), mDataBlock->getClassName());
      // The old block has to go first, because the new one is registered under the same id below.
      existing->deleteObject();
   }

   if (!mDataBlock->registerObject(mId))
   {
      NetConnection::setLastError("Invalid packet.");
      return;
   }
   SimDataBlock* block = mDataBlock;
   // The event gives up ownership here; otherwise its destructor would delete a block that is
   // registered and in use. When registration fails, the pointer stays set and the destructor
   // frees the copy.
   mDataBlock = nullptr;
   game->addObject(block);
   game->preloadDataBlock(block);
}

void SimDataBlockEvent::notifyDelivered(NetConnection* connection, bool)
{
   GameConnection* game = static_cast<GameConnection*>(connection);
   // A delivery left over from an earlier transmission must not extend the current chain, or
   // blocks would be posted twice.
   if (game->isRemoved() || game->mDataBlockSequence != mSequence)
      return;
   U32 count = dataBlockCount();
   if (mIndex + 1 == count)
   {
      game->mDataBlockModifiedKey = game->mMaxDataBlockModifiedKey;
      game->postConnectionMessage(NetConnection::DataBlocksDone, mSequence, 0);
   }
   // Each delivery extends the chain by one event: with 40 blocks, delivery of index 5 posts 21,
   // while delivery of 24 posts nothing, since 40 is not below the count.
   if (mIndex + BlocksInFlight < count)
   {
      U32 next = mIndex + BlocksInFlight;
      game->postNetEvent(new SimDataBlockEvent(dataBlockAt(next), next, count, mSequence));
   }
}

// --- the server's side -------------------------------------------------------------------

void GameConnection::transmitDataBlocks(S32 sequence)
{
   mDataBlockSequence = U32(sequence);
   U32 count = dataBlockCount();
   U32 first = 0;
   // Skips only the leading blocks the client has: with key 7 reached and keys 3, 5, 9, 4 in the
   // group, first stops at 2. Index 3 is still posted despite its old key, because the chain of
   // deliveries runs through the later indices; pack reduces that event to a single bit.
   while (first < count)
   {
      SimDataBlock* block = dataBlockAt(first);
      if (block && keyOf(block) > mDataBlockModifiedKey)
         break;
      first++;
   }
   if (first == count)
   {
      postConnectionMessage(DataBlocksDone, mDataBlockSequence, 0);
      return;
   }
   // Starts again from the key reached. Otherwise a key packed during an abandoned transmission
   // would count as delivered when this one ends.
   mMaxDataBlockModifiedKey = mDataBlockModifiedKey;
   U32 end = first + SimDataBlockEvent::BlocksInFlight < count ? first + SimDataBlockEvent::BlocksInFlight
                                                                : count;
   for (U32 i = first; i < end; ++i)
      postNetEvent(new SimDataBlockEvent(dataBlockAt(i), i, count, mDataBlockSequence));
}

// --- the client's preload queue ----------------------------------------------------------

void GameConnection::preloadDataBlock(SimDataBlock* block)
{
   mDataBlockLoadList.push_back({block, false});
   // A length of 1 means nothing was waiting, so loading starts at once. In a longer list the
   // front entry is held up by a download, and continueGhostAlwaysQueue takes the queue up again.
   if (mDataBlockLoadList.size() == 1)
      preloadNextDataBlock(true);
}

void GameConnection::preloadNextDataBlock(bool hadNewFiles)
{
   while (!mDataBlockLoadList.empty())
   {
      LoadEntry& entry = mDataBlockLoadList.front();
      if (entry.endOfTransmission)
      {
         mDataBlockLoadList.pop_front();
         postConnectionMessage(DataBlocksDownloadDone, mDataBlockSequence, 0);
         return;
      }
      // A block deleted while it waited (replaced by one of another class)
      // has nothing left to load.
      SimDataBlock* block = entry.block;
      if (!block)
      {
         mDataBlockLoadList.pop_front();
         continue;
      }

      char error[SimDataBlock::PreloadErrorSize] = {};
      if (block->preload(false, error))
      {
         // A success earns the next block its own attempt at fetching files, even when this pass
         // began without new ones.
         mDataBlockLoadList.pop_front();
         hadNewFiles = true;
         continue;
      }

      setLastError("%s", error[0] ? error : "Invalid packet.");
      if (!hadNewFiles)
      {
         // The pass fetched nothing that helps: the first failure stands.
         if (mLastFileError[0])
            setLastError("%s", mLastFileError);
         return;
      }
      // Perhaps a missing file: fetch what is missing and try again.
      strCopyN(mLastFileError, getLastError(), sizeof(mLastFileError) - 1);
      mLastFileError[sizeof(mLastFileError) - 1] = 0;
      clearLastError();
      // The count starts at zero so that the retry knows whether this attempt fetched anything.
      // With nothing to request, sendNextFileDownloadRequest calls continueGhostAlwaysQueue at
      // once, the retry runs with hadNewFiles false, and a second failure ends there instead of
      // looping.
      mNumDownloadedFiles = 0;
      sendNextFileDownloadRequest();
      return;
   }
}

void GameConnection::continueGhostAlwaysQueue()
{
   // Preloading may end with this connection deleted, so the watch is asked before the parent
   // method uses the object.
   DeletionWatch watch(this);
   if (!mDataBlockLoadList.empty())
   {
      preloadNextDataBlock(mNumDownloadedFiles != 0);
      if (watch.isGone())
         return;
   }
   Parent::continueGhostAlwaysQueue();
}

void GameConnection::handleConnectionMessage(U32 message, U32 sequence, U32 ghostCount)
{
   // Each message is taken only from the end that sends it: the end of a
   // transmission by the client, the client's answer by the server.
   if (message == DataBlocksDone)
   {
      if (!isConnectionToServer())
         return;
      // The marker queues behind the blocks that arrived earlier, so the answer goes out only
      // after they have loaded or been dropped as deleted.
      mDataBlockLoadList.push_back({nullptr, true});
      mDataBlockSequence = sequence;
      if (mDataBlockLoadList.size() == 1)
         preloadNextDataBlock(true);
      return;
   }
   if (message == DataBlocksDownloadDone)
   {
      if (isConnectionToServer() || sequence != mDataBlockSequence)
         return;
      // A 32-bit value has at most 10 decimal digits, so 16 bytes hold it with its terminator.
      char text[16];
      strFormat(text, sizeof(text), "%u", sequence);
      Con::executefObject(this, "onDataBlocksDone", text);
      return;
   }
   Parent::handleConnectionMessage(message, sequence, ghostCount);
}

// --- the mission checksum ----------------------------------------------------------------

void GameConnection::setMissionCRC(U32 crc)
{
   if (!isConnectionToServer())
      postNetEvent(new SetMissionCRCEvent(crc));
}

void SetMissionCRCEvent::pack(NetConnection*, BitStream* stream) { stream->writeInt(S32(mCrc), 32); }

void SetMissionCRCEvent::unpack(NetConnection*, BitStream* stream) { mCrc = U32(stream->readInt(32)); }

void SetMissionCRCEvent::process(NetConnection* connection)
{
   if (GameConnection* game = dynamic_cast<GameConnection*>(connection))
      game->mMissionCRC = mCrc;
}
