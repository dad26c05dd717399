// Demos: the file and its blocks, recording and playing them, and the start
// block's parts of the connection, its events and its ghosts (the format is
// described in netConnection.h).  A demo file is outside input: every count
// and index it holds is checked against what the file can hold before it is
// trusted.
#include "sim/netConnection.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "core/fileStream.h"
#include "core/resourceFacade.h"
#include "platform/platform.h"
#include "sim/connectionStringTable.h"
#include "sim/netEvent.h"

#include <vector>

namespace {

/// Reads exactly size bytes: false, reading nothing, when fewer are left
/// (a file stream's read past its end still answers true).
bool readWhole(Stream* stream, U32 size, void* buffer)
{
   U32 position = stream->getPosition();
   U32 total = stream->getStreamSize();
   if (position > total || total - position < size)
      return false;
   return size == 0 || stream->read(size, buffer);
}

bool readHead(Stream* stream, U32* type, U32* size)
{
   U8 bytes[2];
   if (!readWhole(stream, sizeof(bytes), bytes))
      return false;
   U32 head = U32(bytes[0]) | U32(bytes[1]) << 8;
   *type = head >> 12;
   *size = head & NetConnection::MaxBlockSize;
   return true;
}

} // namespace

// --- recording ---------------------------------------------------------------------------

void NetConnection::recordBlock(U32 type, U32 size, const void* data)
{
   if (!mDemoRecordStream || type > 15 || size > MaxBlockSize)
      return;
   mDemoRecordStream->write(U16(type << 12 | size));
   if (size)
      mDemoRecordStream->write(size, data);
}

bool NetConnection::startDemoRecord(const char* fileName)
{
   FileStream* file = new FileStream;
   if (!ResourceFacade::openFileForWrite(*file, fileName))
   {
      delete file;
      return false;
   }
   delete mDemoRecordStream;
   mDemoRecordStream = file;
   file->write(mProtocolVersion);

   InfiniteBitStream block;
   writeDemoState(&block);
   // The bytes used and one more, which the stream holds as 0.
   U32 length = block.getPosition() + 1;
   block.validate(1);
   block.getBuffer()[length - 1] = 0;
   file->write(length);
   file->write(length, block.getBuffer());
   return true;
}

void NetConnection::stopDemoRecord()
{
   delete mDemoRecordStream;
   mDemoRecordStream = nullptr;
}

// --- playing -----------------------------------------------------------------------------

bool NetConnection::replayDemoRecord(const char* fileName)
{
   Stream* stream = ResourceFacade::openStream(fileName);
   if (!stream)
      return false;
   delete mDemoPlaybackStream;
   mDemoPlaybackStream = stream;

   U8 words[8];
   if (!readWhole(stream, sizeof(words), words))
      return false;
   U32 version = U32(words[0]) | U32(words[1]) << 8 | U32(words[2]) << 16 | U32(words[3]) << 24;
   U32 length = U32(words[4]) | U32(words[5]) << 8 | U32(words[6]) << 16 | U32(words[7]) << 24;
   // The start block must lie within the file before any room is made for it.
   U32 size = stream->getStreamSize();
   U32 position = stream->getPosition();
   if (length == 0 || length > MaxDemoStartBlockSize || position > size || length > size - position)
      return false;
   std::vector<U8> bytes(length);
   if (!readWhole(stream, length, bytes.data()))
      return false;
   mProtocolVersion = version;

   BitStream block(bytes.data(), S32(length));
   clearLastError();
   // Restoring runs script (ghosts register), which may delete the connection.
   DeletionWatch watch(this);
   bool restored = readDemoState(&block);
   if (watch.isGone() || !restored || hasLastError())
      return false;

   return readHead(stream, &mNextBlockType, &mNextBlockSize);
}

bool NetConnection::processNextBlock()
{
   DeletionWatch watch(this);
   U8 data[MaxBlockSize + 1];
   U32 type = mNextBlockType;
   U32 size = mNextBlockSize;
   bool whole = readWhole(mDemoPlaybackStream, size, data);
   if (whole)
   {
      handleDemoBlock(type, size, data);
      if (watch.isGone())
         return false;
   }
   if (!whole || !mDemoPlaybackStream || !readHead(mDemoPlaybackStream, &mNextBlockType, &mNextBlockSize))
   {
      onDemoPlaybackDone();
      if (!watch.isGone())
         deleteObject();
      return false;
   }
   return true;
}

void NetConnection::handleDemoBlock(U32 type, U32 size, const void* data)
{
   if (type == PacketBlock)
   {
      // The reader never writes: the stream only needs a mutable pointer.
      BitStream packet(const_cast<void*>(data), S32(size));
      processRawPacket(&packet);
   }
   else if (type == SendPacketBlock)
      checkPacketSend();
}

// --- the connection's part of the start block ------------------------------------------

namespace {

/// Round trip times are milliseconds, which script reads as a 32-bit
/// integer: a time from 2^31 on is no measurement.
constexpr F32 MaxDemoRoundTripTime = 2147483648.0f;

/// Event numbers start at 0 and rise by one per event; a file naming one
/// beyond this is damaged, and the numbering past it would overflow.
constexpr S32 MaxDemoEventSequence = 1 << 30;

} // namespace

void NetConnection::writeDemoState(BitStream* stream)
{
   ConnectionProtocol::writeDemoState(stream);
   stream->write(mRoundTripTime);
   stream->write(mPacketLoss);
   if (mStringTable)
      mStringTable->writeDemoState(stream);
   else
      for (U32 slot = 0; slot < ConnectionStringTable::EntryCount; ++slot)
         stream->writeFlag(false);
   U32 notes = 0;
   for (PacketNotify* walk = mNotifyQueueHead; walk; walk = walk->nextPacket)
      notes++;
   stream->write(notes);
   eventWriteDemoState(stream);
   ghostWriteDemoState(stream);
}

bool NetConnection::readDemoState(BitStream* stream)
{
   if (!ConnectionProtocol::readDemoState(stream))
      return false;
   stream->read(&mRoundTripTime);
   stream->read(&mPacketLoss);
   // A time in milliseconds that script reads as an integer, and a fraction.
   if (!(mRoundTripTime >= 0.0f && mRoundTripTime < MaxDemoRoundTripTime) ||
       !(mPacketLoss >= 0.0f && mPacketLoss <= 1.0f))
      return false;
   if (!mStringTable)
      setTranslatesStrings(true);
   mStringTable->readDemoState(stream);
   // One record per data packet still waiting for its verdict.
   U32 notes = 0;
   stream->read(&notes);
   if (!stream->isValid() || notes != mLastSentSeq - mHighestAckedSeq)
      return false;
   // Empty records stand for the packets in flight, so that the
   // acknowledgements in the recorded packets line up.
   for (U32 i = 0; i < notes; ++i)
      appendNotify();
   return eventReadDemoState(stream) && ghostReadDemoState(stream);
}

// --- events ------------------------------------------------------------------------------

void NetConnection::eventWriteDemoState(BitStream* stream)
{
   stream->write(mNextRecvEventSeq);
   for (U32 i = 0; i < WaitingEventSlots; ++i)
   {
      const U32 sequence = U32(mNextRecvEventSeq) + i;
      NetEvent* event = mWaitingEvents[sequence % WaitingEventSlots];
      if (!event)
         continue;
      stream->writeFlag(true);
      stream->write(S32(sequence));
      AbstractClassRep::writeClassId(stream, U32(event->getClassRep()->getClassId(mNetClassGroup)),
                                     AbstractClassRep::NetClassTypeEvent, mNetClassGroup);
      event->write(this, stream);
   }
   stream->writeFlag(false);
}

bool NetConnection::eventReadDemoState(BitStream* stream)
{
   // Events already waiting were numbered against the count the block
   // replaces: they are let go.
   for (NetEvent*& waiting : mWaitingEvents)
      if (NetEvent* event = waiting)
      {
         waiting = nullptr;
         event->decRef();
      }
   stream->read(&mNextRecvEventSeq);
   if (mNextRecvEventSeq < 0 || mNextRecvEventSeq > MaxDemoEventSequence)
      return false;
   S32 previous = mNextRecvEventSeq;
   while (stream->readFlag())
   {
      // A waiting event lies after the next one expected, within the 128
      // numbers the wire can tell apart, and after the one before it.
      S32 sequence = 0;
      stream->read(&sequence);
      if (!stream->isValid() || sequence <= previous || sequence - mNextRecvEventSeq >= 128)
         return false;
      previous = sequence;

      S32 classId =
          AbstractClassRep::readClassId(stream, AbstractClassRep::NetClassTypeEvent, mNetClassGroup);
      ConsoleObject* made =
          classId < 0 || !stream->isValid()
              ? nullptr
              : AbstractClassRep::createByClassId(mNetClassGroup, AbstractClassRep::NetClassTypeEvent,
                                                  U32(classId));
      NetEvent* event = dynamic_cast<NetEvent*>(made);
      if (!event)
      {
         delete made;
         setLastError("Invalid packet.");
         return false;
      }
      event->setSourceConnectionId(getId());
      event->unpack(this, stream);
      if (hasLastError() || !stream->isValid())
      {
         delete event;
         return false;
      }
      event->incRef();
      mWaitingEvents[U32(sequence) % WaitingEventSlots] = event;
   }
   return stream->isValid();
}

// --- ghosts ------------------------------------------------------------------------------

void NetConnection::ghostWriteDemoState(BitStream* stream)
{
   stream->write(mGhostingSequence);
   if (mLocalGhosts)
   {
      for (U32 index = 0; index < MaxGhostCount; ++index)
      {
         NetObject* ghost = mLocalGhosts[index];
         if (!ghost)
            continue;
         stream->writeFlag(true);
         stream->writeInt(S32(index), GhostIdBitSize);
         AbstractClassRep::writeClassId(stream, U32(ghost->getClassRep()->getClassId(mNetClassGroup)),
                                        AbstractClassRep::NetClassTypeObject, mNetClassGroup);
      }
   }
   stream->writeFlag(false);
   if (mLocalGhosts)
      for (U32 index = 0; index < MaxGhostCount; ++index)
         if (NetObject* ghost = mLocalGhosts[index])
            ghost->packUpdate(this, 0xFFFFFFFF, stream);
}

bool NetConnection::ghostReadDemoState(BitStream* stream)
{
   stream->read(&mGhostingSequence);
   struct Listed
   {
      NetObject* ghost;
      U32 index;
   };
   std::vector<Listed> listed;
   auto dropListed = [&listed](size_t from) {
      for (size_t i = from; i < listed.size(); ++i)
         delete listed[i].ghost;
   };

   // The indexes come in rising order, each naming an empty slot.
   S32 previous = -1;
   while (stream->readFlag())
   {
      U32 index = U32(stream->readInt(GhostIdBitSize));
      NetObject* ghost = nullptr;
      if (stream->isValid() && mLocalGhosts && S32(index) > previous && !mLocalGhosts[index])
         ghost = createGhost(stream, index);
      if (!ghost)
      {
         if (!hasLastError())
            setLastError("Invalid packet.");
         dropListed(0);
         return false;
      }
      previous = S32(index);
      listed.push_back({ghost, index});
   }

   DeletionWatch watch(this);
   for (size_t i = 0; i < listed.size(); ++i)
   {
      NetObject* ghost = listed[i].ghost;
      ghost->unpackUpdate(this, stream);
      if (!hasLastError() && !stream->isValid())
         setLastError("Invalid packet.");
      if (hasLastError() || !ghost->registerObject())
      {
         delete ghost;
         if (!watch.isGone())
         {
            if (!hasLastError())
               setLastError("Invalid packet.");
         }
         dropListed(i + 1);
         return false;
      }
      if (watch.isGone())
      {
         dropListed(i + 1);
         return false;
      }
      adoptGhost(ghost, listed[i].index);
   }
   return stream->isValid();
}
