// GameBase on the network: update priority and the base groups of the
// ghost update.
#include "game/gameBase.h"

#include "core/bitStream.h"
#include "platform/platformAssert.h"
#include "sim/netConnection.h"

#include <cmath>

// Ranks an object for sending and carries its base state to the ghost. packUpdate and unpackUpdate
// mirror each other: the parent's part, then four groups each led by a flag, so a change of order
// or width on one side must be made on the other. The reader checks the stream after each group's
// payload and before applying it, so a truncated packet leaves that group's old values in place.
// The placement helpers take no part in this pair; they are there for subclasses.
F32 GameBase::getUpdatePriority(CameraScopeQuery* focus, U32, S32 updateSkips)
{
   Point3F toObject = getWorldBox().getCenter() - focus->cameraPosition;
   F32 dist = toObject.len();
   // At the camera's own position toObject stays zero, which avoids a division by zero; its dot
   // product below is then 0.
   if (dist == 0.0f)
      dist = 0.001f;
   else
      toObject /= dist;

   F32 distance = dist < focus->visibleDistance ? 1.0f - dist / focus->visibleDistance : 0.0f;
   F32 inView = 0.0f;
   F32 speed = 0.0f;
   Point3F velocity = getVelocity();
   if (mDot(toObject, focus->viewDirection) > focus->viewAngleCos)
   {
      inView = 1.0f;
      speed = mCross(focus->viewDirection, velocity).len() / focus->visibleDistance;
      if (speed > 1.0f)
         speed = 1.0f;
   }

   F32 interest = 0.0f;
   if (getType() & PlayerObjectType)
      interest = 0.75f;
   else if (getType() & ProjectileObjectType)
   {
      F32 closing = -mDot(toObject, velocity);
      // Approach speed is not capped as speed is: a closing of 50 gives 10.3, which adds 2.06 to
      // the priority, more than view, distance and speed can together.
      interest = closing > 0.0f ? 0.3f + 0.2f * closing : 0.3f;
   }
   else if (getType() & ItemObjectType)
      interest = 0.25f;

   // Each skipped update adds 0.1, so ten skips weigh as much as being in view and a passed-over
   // object keeps climbing.
   return 1.0f * inView + 0.4f * distance + 0.4f * speed + 0.2f * (F32(updateSkips) * 0.5f) +
          0.2f * interest;
}

void GameBase::writePlacement(BitStream* stream) const
{
   stream->writeAffineTransform(mObjToWorld);
   stream->write(mObjScale.x);
   stream->write(mObjScale.y);
   stream->write(mObjScale.z);
}

bool GameBase::readPlacement(BitStream* stream, MatrixF* transform, Point3F* scale)
{
   stream->readAffineTransform(transform);
   stream->read(&scale->x);
   stream->read(&scale->y);
   stream->read(&scale->z);
   return stream->isValid();
}

void GameBase::readAndApplyPlacement(BitStream* stream)
{
   MatrixF transform;
   Point3F scale;
   if (!readPlacement(stream, &transform, &scale))
      return;
   SceneObject::setTransform(transform);
   setRenderTransform(transform);
   setScale(scale);
}

void GameBase::writeDataBlockId(BitStream* stream, const SimObject* block)
{
   U32 id = block->getId();
   // Id 4098 goes out as 4095, the largest value 12 bits hold; a higher one would not survive the
   // trip.
   AssertFatal(id >= DataBlockObjectIdFirst && id <= DataBlockObjectIdLast,
               "a datablock reference outside the datablock ids");
   stream->writeInt(S32(id - DataBlockObjectIdFirst), DataBlockIdBits);
}

U32 GameBase::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   Parent::packUpdate(connection, mask, stream);
   // Most updates carry none of these groups: their clear flags go out in
   // one step.
   if (!(mask & (ScaleMask | ContextMask | HiddenMask)) && !((mask & DataBlockMask) && mDataBlock))
   {
      BitStream::FlagWord none;
      // The count must match the flags written one by one below and the four bits unpackUpdate
      // peeks at.
      for (U32 group = 0; group < 4; ++group)
         none.add(false);
      stream->writeFlags(none);
      return 0;
   }
   if (stream->writeFlag(mask & ScaleMask))
   {
      stream->write(mObjScale.x);
      stream->write(mObjScale.y);
      stream->write(mObjScale.z);
   }
   if (stream->writeFlag((mask & DataBlockMask) && mDataBlock))
      writeDataBlockId(stream, mDataBlock);
   if (stream->writeFlag(mask & ContextMask))
      for (U32 slot = 0; slot < ContextInterface::MaxContexts; ++slot)
         stream->writeInt(mContexts.slots[slot] ? S32(mContexts.slots[slot]->getId()) : -1, 32);
   if (stream->writeFlag(mask & HiddenMask))
      stream->writeFlag(mHidden);
   return 0;
}

void GameBase::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   // Four clear flags, read as one (past the read limit too).
   if (stream->peekBits(4) == 0)
   {
      stream->skipBits(4);
      return;
   }
   if (stream->readFlag())
   {
      Point3F scale;
      stream->read(&scale.x);
      stream->read(&scale.y);
      stream->read(&scale.z);
      if (!stream->isValid())
         return;
      setScale(scale);
   }
   if (stream->readFlag())
   {
      GameBaseData* block = readDataBlockId<GameBaseData>(stream);
      if (!stream->isValid())
         return;
      // An id that finds no GameBaseData here is an error and ends the read; the block already
      // bound passes without being bound again.
      if (!block || !setDataBlock(block))
      {
         NetConnection::setLastError("Invalid packet GameBase::unpackUpdate()");
         return;
      }
   }
   if (stream->readFlag())
   {
      // All four ids are read before one is applied, so a short packet cannot leave the slots half
      // updated.
      S32 ids[ContextInterface::MaxContexts];
      for (S32& id : ids)
         id = stream->readInt(32);
      if (!stream->isValid())
         return;
      for (U32 slot = 0; slot < ContextInterface::MaxContexts; ++slot)
         mContexts.setContext(slot, ids[slot]);
   }
   if (stream->readFlag())
   {
      bool hidden = stream->readFlag();
      if (stream->isValid())
         setHidden(hidden);
   }
}
