// GameConnection and demos: its parts of the start block (the datablocks,
// the move numbers and queue, the mission file, the "demo" fields, the
// control and camera objects), move blocks, playback by ticks, and the end
// of a playback.
#include "sim/gameConnection.h"

#include "console/console.h"
#include "console/sim.h"
#include "console/simDatablock.h"
#include "console/simEvents.h"
#include "console/simFieldDictionary.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "platform/platform.h"
#include "platform/platformTime.h"
#include "sim/dataBlockEvents.h"

#include <string>

namespace {

/// The fewest bits a packed move takes: three angle flags, three axes, free
/// look and six triggers.
constexpr U32 MinPackedMoveBits = 3 + 3 * 6 + 1 + 6;

/// Dynamic fields whose names begin with this travel in the start block.
constexpr const char* DemoFieldPrefix = "demo";
constexpr U32 DemoFieldPrefixLength = 4;

constexpr U32 NoGhost = 0xFFFFFFFFu;

} // namespace

void GameConnection::writeDemoState(BitStream* stream)
{
   for (SimObjectId id = DataBlockObjectIdFirst; id <= DataBlockObjectIdLast; ++id)
   {
      SimDataBlock* block = dynamic_cast<SimDataBlock*>(Sim::findObject(id));
      if (!block)
         continue;
      stream->writeFlag(true);
      SimDataBlockEvent event(block);
      event.pack(this, stream);
   }
   stream->writeFlag(false);

   stream->write(mLastMoveAck);
   stream->write(mLastClientMove);
   stream->write(mFirstMoveIndex);
   stream->writeString(Con::getVariable("Client::MissionFile"));
   stream->write(U32(mMoveList.size()));
   for (const Move& move : mMoveList)
      move.pack(stream);
   for (SimFieldDictionaryIterator field(getFieldDictionary()); *field; ++field)
   {
      if (strCompareNoCaseN(field->slotName, DemoFieldPrefix, DemoFieldPrefixLength) != 0)
         continue;
      stream->writeFlag(true);
      stream->writeString(field->slotName + DemoFieldPrefixLength);
      stream->writeString(field->getValue());
   }
   stream->writeFlag(false);

   Parent::writeDemoState(stream);

   GameBaseInterface* control = getGameBase(mControlObject);
   S32 controlIndex = control ? getGhostIndex(mControlObject) : -1;
   stream->write(U32(controlIndex));
   if (controlIndex != -1)
      control->writePacketData(this, stream);
   GameBaseInterface* camera = getGameBase(mCameraObject);
   S32 cameraIndex = camera ? getGhostIndex(mCameraObject) : -1;
   stream->write(U32(cameraIndex));
   if (cameraIndex != -1 && mCameraObject.getObject() != mControlObject.getObject())
      camera->writePacketData(this, stream);

   // The recording starts now: the next packet asks for the full control state.
   mLastControlRequestTime = getVirtualMilliseconds();
}

bool GameConnection::readDemoState(BitStream* stream)
{
   DeletionWatch watch(this);
   // Each datablock is made (or updated) at once and loaded before anything
   // that may use it.
   while (stream->readFlag())
   {
      SimDataBlockEvent event;
      event.unpack(this, stream);
      if (hasLastError() || !stream->isValid())
         return false;
      event.process(this);
      if (watch.isGone() || hasLastError())
         return false;
   }
   if (!mDataBlockLoadList.empty())
      return false;

   stream->read(&mLastMoveAck);
   stream->read(&mLastClientMove);
   stream->read(&mFirstMoveIndex);
   char text[256];
   stream->readString(text);
   Con::setVariable("Client::MissionFile", text);

   // No more moves than the block's bytes can hold.
   U32 count = 0;
   stream->read(&count);
   if (!stream->isValid() || count > stream->getReadByteSize() * 8 / MinPackedMoveBits)
      return false;
   // The moves run here lie within the queue, from its first move to its end.
   if (mLastClientMove - mFirstMoveIndex > count)
      return false;
   for (U32 i = 0; i < count; ++i)
   {
      Move move;
      move.unpack(stream);
      pushMove(move);
   }

   while (stream->readFlag())
   {
      char name[256];
      stream->readString(name);
      stream->readString(text);
      if (!stream->isValid())
         return false;
      std::string field = std::string(DemoFieldPrefix) + name;
      setDataField(StringTable->insert(field.c_str()), nullptr, text);
   }
   if (!stream->isValid() || !Parent::readDemoState(stream) || watch.isGone())
      return false;

   // The control and camera objects are ghosts the block has just made:
   // each index names a ShapeBase ghost, whose packet data follows (once,
   // when both are one object).
   U32 controlIndex = NoGhost;
   auto restore = [&](bool camera) {
      U32 index = NoGhost;
      stream->read(&index);
      if (index == NoGhost)
         return true;
      auto shapeGhost = [&]() -> GameBaseInterface* {
         GameBaseInterface* face = index < MaxGhostCount ? getShapeBase(resolveGhost(S32(index))) : nullptr;
         if (!face)
            setLastError("Invalid packet.");
         return face;
      };
      GameBaseInterface* face = shapeGhost();
      if (!face)
         return false;
      if (camera)
         setCameraObject(face->getSceneObject());
      else
         setControlObject(face->getSceneObject());
      if (watch.isGone() || !(face = shapeGhost()))
         return false;
      if (!camera)
         controlIndex = index;
      if (!camera || index != controlIndex)
         face->readPacketData(this, stream);
      return true;
   };
   if (!restore(false) || !restore(true))
      return false;
   return stream->isValid();
}

void GameConnection::handleDemoBlock(U32 type, U32 size, const void* data)
{
   if (type != MoveBlock)
   {
      Parent::handleDemoBlock(type, size, data);
      return;
   }
   // Only a whole move record is a move.
   if (size != Move::RecordSize)
      return;
   Move move;
   move.readRecord(static_cast<const U8*>(data));
   pushMove(move);
   recordBlock(MoveBlock, size, data);
}

bool GameConnection::playDemoTick()
{
   for (;;)
   {
      U32 type = getNextBlockType();
      // At the end the connection is gone.
      if (!processNextBlock())
         return false;
      if (type == MoveBlock)
         return true;
   }
}

void GameConnection::onDemoPlaybackDone()
{
   const char* argv[] = {"demoPlaybackComplete"};
   Sim::postEvent(Sim::getRootGroup(), new SimConsoleEvent(1, argv, false), Sim::getCurrentTime());
}

bool GameConnection::playDemo(const char* fileName)
{
   DeletionWatch watch(this);
   onConnectionEstablished(true);
   if (!watch.isGone())
      activate();
   if (!watch.isGone() && replayDemoRecord(fileName))
      return true;
   Con::printf("Unable to open demo file %s.", fileName);
   if (!watch.isGone())
      deleteObject();
   return false;
}
