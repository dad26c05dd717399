// GameConnection: the game's part of every data packet (the control object
// and the camera down, the checksum up) and the move queue with its flow
// control and its part of the packets going up.
#include "sim/gameConnection.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "platform/platform.h"
#include "platform/platformTime.h"

namespace {

constexpr S32 GhostIndexBits = NetConnection::GhostIdBitSize;

/// The client process list's position between ticks, as a tick fraction.
F32 clientTickPosition(GameConnection::TickOffsetQuery query)
{
   return query ? F32(query()) * (1.0f / 32.0f) : 0.0f;
}

GameConnection::TickOffsetQuery& tickOffsetQuery()
{
   static GameConnection::TickOffsetQuery query = nullptr;
   return query;
}

} // namespace

void GameConnection::setTickOffsetQuery(TickOffsetQuery query) { tickOffsetQuery() = query; }

// --- the game part of a packet ----------------------------------------------------------

void GameConnection::writePacket(BitStream* stream, PacketNotify* note)
{
   // Both ends start the part with no compression point and an empty
   // buffer for prefix-shared strings, and keep them through the events and
   // ghosts that follow.
   char stringBuffer[256] = {};
   stream->clearCompressionPoint();
   stream->setStringBuffer(stringBuffer);

   if (isConnectionToServer())
   {
      U32 checksum = 0;
      if (GameBaseInterface* control = getGameBase(mControlObject))
      {
         // The checksum is of the state at the last tick, not between ticks.
         control->interpolateTick(0.0f);
         checksum = control->getPacketDataChecksum(this);
         control->interpolateTick(clientTickPosition(tickOffsetQuery()));
      }
      // A periodic 0 makes the server send the full control state, so that
      // a recording holds it.
      U32 now = getVirtualMilliseconds();
      if (isRecording() && now - mLastControlRequestTime > ControlRequestTime)
      {
         mLastControlRequestTime = now;
         checksum = 0;
      }
      stream->writeInt(S32(checksum), 32);
      moveWritePacket(stream);
   }
   else
      writeControlPart(stream, note);

   Parent::writePacket(stream, note);
   stream->clearCompressionPoint();
   stream->setStringBuffer(nullptr);
}

void GameConnection::writeControlPart(BitStream* stream, PacketNotify* note)
{
   stream->writeInt(S32(mLastMoveAck - mMoveList.size()), 32);

   GameBaseInterface* control = getGameBase(mControlObject);
   // The client reads the full state into the ghost the index names: a
   // scope-always ghost on its way there would break the connection.
   S32 index = control ? getHeldGhostIndex(mControlObject) : -1;
   if (stream->writeFlag(index != -1))
   {
      bool switched = mControlSwitchAcked != mControlSwitch;
      if (stream->writeFlag(switched ||
                            control->getPacketDataChecksum(this) != mLastControlObjectChecksum))
      {
         stream->writeInt(index, GhostIndexBits);
         control->writePacketData(this, stream);
         static_cast<GamePacketNotify*>(note)->controlSwitch = mControlSwitch;
      }
      else
      {
         // The client's copy agrees: the position alone keeps both ends'
         // compression points in step.
         Point3F position = mControlObject->getPosition();
         stream->write(position.x);
         stream->write(position.y);
         stream->write(position.z);
         stream->setCompressionPoint(position);
      }
   }

   GameBaseInterface* camera = getGameBase(mCameraObject);
   if (camera && mCameraObject.getObject() != mControlObject.getObject())
   {
      index = getHeldGhostIndex(mCameraObject);
      if (stream->writeFlag(index != -1))
      {
         stream->writeInt(index, GhostIndexBits);
         camera->writePacketData(this, stream);
      }
   }
   else
      stream->writeFlag(false);
}

void GameConnection::readPacket(BitStream* stream)
{
   char stringBuffer[256] = {};
   stream->clearCompressionPoint();
   stream->setStringBuffer(stringBuffer);

   DeletionWatch watch(this);
   if (isConnectionToServer())
      readControlPart(stream);
   else
   {
      mLastControlObjectChecksum = U32(stream->readInt(32));
      moveReadPacket(stream);
   }
   if (!watch.isGone() && !hasLastError())
   {
      if (stream->isValid())
         Parent::readPacket(stream);
      else
         setLastError("Invalid packet.");
   }

   stream->clearCompressionPoint();
   stream->setStringBuffer(nullptr);
}

void GameConnection::readControlPart(BitStream* stream)
{
   // The first move the server has not run.  Moves below it are known to
   // the server and dropped; it never names a move this end has not queued.
   U32 ack = U32(stream->readInt(32));
   U32 queuedEnd = mFirstMoveIndex + mMoveList.size();
   if (S32(ack - mFirstMoveIndex) < 0)
      ack = mFirstMoveIndex;
   else if (S32(ack - queuedEnd) > 0)
      ack = queuedEnd;
   mLastMoveAck = ack;
   if (S32(mLastMoveAck - mLastClientMove) > 0)
      mLastClientMove = mLastMoveAck;
   dropMoves(mLastMoveAck - mFirstMoveIndex);

   // A ghost index that names no ShapeBase ghost of this end is refused
   // before anything is read into it.
   auto shapeGhost = [this](S32 index) -> GameBaseInterface* {
      GameBaseInterface* face = getShapeBase(resolveGhost(index));
      if (!face)
         setLastError("Invalid packet.");
      return face;
   };

   DeletionWatch watch(this);
   if (stream->readFlag())
   {
      if (stream->readFlag())
      {
         // Full state: the server's copy differs from ours.  Every move it
         // has not run runs again on the corrected state.
         mLastClientMove = mLastMoveAck;
         bool hadControl = !mControlObject.isNull();
         S32 index = stream->readInt(GhostIndexBits);
         GameBaseInterface* control = shapeGhost(index);
         if (!control)
            return;
         if (control->getSceneObject() != mControlObject.getObject())
         {
            setControlObject(control->getSceneObject());
            // What the change ran may have taken the ghost or this end away.
            if (watch.isGone() || !(control = shapeGhost(index)))
               return;
         }
         control->readPacketData(this, stream);
         if (!stream->isValid())
         {
            setLastError("Invalid packet.");
            return;
         }
         if (!hadControl)
         {
            Con::executefObject(this, "initialControlSet");
            if (watch.isGone())
               return;
         }
      }
      else
      {
         Point3F position;
         stream->read(&position.x);
         stream->read(&position.y);
         stream->read(&position.z);
         stream->setCompressionPoint(position);
      }
   }

   if (stream->readFlag())
   {
      S32 index = stream->readInt(GhostIndexBits);
      GameBaseInterface* camera = shapeGhost(index);
      if (!camera)
         return;
      setCameraObject(camera->getSceneObject());
      if (watch.isGone() || !(camera = shapeGhost(index)))
         return;
      camera->readPacketData(this, stream);
   }
   else
      setCameraObject(nullptr);
}

// --- the move queue ----------------------------------------------------------------------

void GameConnection::dropMoves(U32 count)
{
   U32 size = mMoveList.size();
   if (count >= size)
   {
      mFirstMoveIndex += size;
      mMoveList.clear();
      return;
   }
   memMove(mMoveList.address(), mMoveList.address() + count, (size - count) * sizeof(Move));
   mMoveList.decrement(count);
   mFirstMoveIndex += count;
}

void GameConnection::collectMove()
{
   if (isPlayingBack() || mMoveList.size() > MaxMoveQueueSize)
      return;
   pushMove(MoveManager::sample());
   if (isRecording())
   {
      U8 record[Move::RecordSize];
      mMoveList.last().writeRecord(record);
      recordBlock(MoveBlock, sizeof(record), record);
   }
}

void GameConnection::pushMove(const Move& move)
{
   Move queued = move;
   queued.id = mFirstMoveIndex + mMoveList.size();
   queued.sendCount = 0;
   mMoveList.push_back(queued);
}

void GameConnection::getMoveList(Move** moves, U32* count)
{
   if (isConnectionToServer())
   {
      U32 run = mLastClientMove - mFirstMoveIndex;
      U32 queued = mMoveList.size();
      *moves = mMoveList.address() + (run < queued ? run : queued);
      *count = run < queued ? queued - run : 0;
      return;
   }
   // Moves beyond the credit are not run later: they are dropped.
   U32 allowed = mMoveList.size() < mMoveCredit ? mMoveList.size() : mMoveCredit;
   mMoveCredit -= allowed;
   mMoveList.setSize(allowed);
   *moves = mMoveList.address();
   *count = allowed;
}

void GameConnection::clearMoves(U32 count)
{
   if (isConnectionToServer())
   {
      mLastClientMove += count;
      return;
   }
   if (count >= mMoveList.size())
      mMoveList.clear();
   else
   {
      memMove(mMoveList.address(), mMoveList.address() + count,
              (mMoveList.size() - count) * sizeof(Move));
      mMoveList.decrement(count);
   }
}

bool GameConnection::areMovesPending()
{
   if (isConnectionToServer())
      return mFirstMoveIndex + mMoveList.size() != mLastClientMove;
   return !mMoveList.empty();
}

bool GameConnection::isBacklogged()
{
   // A playing demo reads the acknowledgements that clear a backlog in the
   // blocks its ticks play: holding its ticks would hold it for good.
   return isConnectionToServer() && !isPlayingBack() &&
          mLastClientMove - mFirstMoveIndex == mMoveList.size() && mMoveList.size() >= MaxMoveCount;
}

void GameConnection::incMoveCredit(U32 ticks)
{
   mMoveCredit = ticks >= MaxMoveCount - mMoveCredit ? U32(MaxMoveCount) : mMoveCredit + ticks;
   if (mControlObject.isNull())
      mMoveList.clear();
}

void GameConnection::moveWritePacket(BitStream* stream)
{
   U32 queued = mMoveList.size();
   U32 offset = 0;
   while (offset < queued && mMoveList[offset].sendCount >= MaxMoveSends)
      offset++;
   if (offset == queued && queued)
      offset = queued - 1;
   U32 count = queued - offset;
   if (count > MaxMoveCount)
      count = MaxMoveCount;

   stream->writeInt(S32(mLastMoveAck + offset), 32);
   stream->writeInt(S32(count), MoveCountBits);
   for (U32 i = offset; i < offset + count; ++i)
   {
      mMoveList[i].sendCount++;
      mMoveList[i].pack(stream);
   }
}

void GameConnection::moveReadPacket(BitStream* stream)
{
   U32 start = U32(stream->readInt(32));
   U32 count = U32(stream->readInt(MoveCountBits));

   // Moves below lastMoveAck arrived before; a start above it means moves
   // were lost for good, and the server goes on from there.
   S32 behind = S32(mLastMoveAck - start);
   U32 skip = behind < 0 ? 0 : (U32(behind) < count ? U32(behind) : count);

   // Read into a scratch list first: moves of a packet cut short are not kept.
   Move moves[1 << MoveCountBits];
   for (U32 i = 0; i < count; ++i)
      moves[i].unpack(stream);
   if (!stream->isValid())
   {
      setLastError("Invalid packet.");
      return;
   }
   if (behind < 0)
      mLastMoveAck = start;
   start += skip;
   count -= skip;
   for (U32 i = 0; i < count; ++i)
   {
      Move move = moves[skip + i];
      move.id = start + i;
      move.sendCount = 0;
      mMoveList.push_back(move);
   }
   mLastMoveAck += count;
}
