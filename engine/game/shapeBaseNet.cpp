// ShapeBase on the network: packet-data checksum, priority, scoping and
// the shape's groups of the ghost update.
#include "game/shapeBase.h"

#include "collision/abstractPolyList.h"
#include "core/bitStream.h"
#include "core/crc.h"
#include "math/mMathFn.h"
#include "sceneGraph/sceneGraph.h"
#include "sim/netConnection.h"
#include "sim/sceneObjectContainer.h"
#include "ts/tsShapeInstance.h"

#include <cmath>

namespace {

constexpr U32 ThreadSequenceBits = 6;
constexpr U32 ThreadStateBits = 2;
constexpr U32 FireCountBits = 3;
/// Hit points, their maximum and bonus, and the precalculated damage.
constexpr U32 StatPointBits = 10;
constexpr U32 StatLevelBits = 7;

} // namespace

U32 ShapeBase::getPacketDataChecksum(GameConnection* connection)
{
   U8 buffer[PacketDataChecksumBytes] = {};
   BitStream stream(buffer, sizeof(buffer));
   writePacketData(connection, &stream);
   return calculateCRC(buffer, S32(stream.getPosition()), 0xFFFFFFFFu);
}

F32 ShapeBase::getUpdatePriority(CameraScopeQuery* focus, U32 updateMask, S32 updateSkips)
{
   // What the client looks through goes first.
   if (focus->cameraObject == this)
      return 10.0f;
   return Parent::getUpdatePriority(focus, updateMask, updateSkips);
}

void ShapeBase::onCameraScopeQuery(NetConnection* connection, CameraScopeQuery* query)
{
   query->cameraObject = this;
   F32 fov;
   GameConnection* game = dynamic_cast<GameConnection*>(connection);
   if (game && game->getControlCameraFov(&fov))
   {
      query->fieldOfView = fov * 0.5f * F32(M_PI_D / 180.0);
      query->viewAngleSin = std::sin(query->fieldOfView);
      query->viewAngleCos = std::cos(query->fieldOfView);
   }
   MatrixF eye;
   getEyeTransform(&eye);
   query->cameraPosition = eye.getPosition();
   query->viewDirection = eye.getColumn3(1);
   query->visibleDistance = 1000.0f;

   connection->objectInScope(this);
   if (SceneGraph* graph = getSceneManager())
   {
      graph->scopeScene(query->cameraPosition, query->visibleDistance, connection);
      connection->doneScopingScene();
      return;
   }
   // Outside a scene graph everything the server's container holds that
   // could be seen is in scope.
   for (SceneObject* object = gServerContainer.getFirstObject(); object;
        object = gServerContainer.getNextObject(object))
      if (object->getType() && object->getCollisionCount() == 0 && object->isGhostable() &&
          !object->isScopeAlways())
         connection->objectInScope(object);
}

bool ShapeBase::buildPolyList(AbstractPolyList* list, const Box3F&, const SphereF&)
{
   // Shapes collide through the physics layer; the list only learns whose
   // space it is in.
   list->setTransform(getTransform(), getScale());
   list->setObject(this);
   return false;
}

U32 ShapeBase::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   U32 retMask = Parent::packUpdate(connection, mask, stream);
   if (mask & InitialUpdateMask)
   {
      // A new ghost needs no record of an empty thread or image slot.
      for (U32 slot = 0; slot < MaxScriptThreads; ++slot)
         if (mScriptThread[slot].sequence == -1)
            mThreadDirty &= ~(1u << slot);
      mImageDirty = 0;
   }
   if (!stream->writeFlag(mask & ShapeBaseUpdateMasks))
      return retMask;

   if (stream->writeFlag(mask & StatisticsMask))
   {
      // Written as their low bits: values outside the widths arrive reduced.
      stream->writeInt(mHitPoints, StatPointBits);
      stream->writeInt(mMaxHitPoints, StatPointBits);
      stream->writeInt(mHPMaxBonus, StatPointBits);
      stream->writeInt(mLevel, StatLevelBits);
      stream->writeInt(mExperience, 32);
      stream->writeInt(mPrecalculatedDamage, StatPointBits);
      stream->writeFlag(mCriticalHit);
      stream->writeFlag(mMeleeProtected);
      stream->writeFlag(mRangedProtected);
   }

   if (stream->writeFlag(mask & ThreadMask))
      for (U32 slot = 0; slot < MaxScriptThreads; ++slot)
      {
         Thread& thread = mScriptThread[slot];
         if (stream->writeFlag(thread.sequence != -1 && (mThreadDirty & (1u << slot))))
         {
            mThreadDirty &= ~(1u << slot);
            stream->writeInt(thread.sequence, ThreadSequenceBits);
            stream->writeInt(S32(thread.state), ThreadStateBits);
            stream->writeFlag(thread.forward);
            stream->writeFlag(thread.atEnd);
         }
      }

   if (stream->writeFlag(mask & ImageMask))
      for (U32 slot = 0; slot < MaxMountedImages; ++slot)
         stream->writeFlag(false);

   if (stream->writeFlag(mask & (NameMask | FadeMask | SkinMask)))
   {
      if (stream->writeFlag(mask & FadeMask))
      {
         stream->writeFlag(getControllingClient() != nullptr);
         if (stream->writeFlag(mFading && mFadeElapsedTime >= mFadeDelay))
         {
            stream->writeFlag(mFadeOut);
            stream->write(mFadeTime);
         }
         else
            stream->writeFlag(mFadeVal == 1.0f);
      }
      if (stream->writeFlag(mask & NameMask))
         connection->packNetStringHandle(stream, mShapeNameHandle);
      if (stream->writeFlag(mask & SkinMask))
         connection->packNetStringHandle(stream, mSkinNameHandle);
   }

   if (stream->writeFlag(mask & SkeletonMask))
      stream->writeFlag(mRenderSkeleton);

   if (stream->writeFlag((mask & MeshHiddenMask) && mShapeInstance))
      for (const TSShapeInstance::MeshObjectInstance& mesh : mShapeInstance->meshObjects)
         stream->writeFlag(!mesh.enabled);
   return retMask;
}

namespace {

bool updateFailed(BitStream* stream) { return !stream->isValid() || NetConnection::hasLastError(); }

} // namespace

void ShapeBase::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   if (updateFailed(stream) || !stream->readFlag())
      return;

   if (stream->readFlag())
   {
      mHitPoints = S32(stream->readInt(StatPointBits));
      mMaxHitPoints = S32(stream->readInt(StatPointBits));
      mHPMaxBonus = S32(stream->readInt(StatPointBits));
      mLevel = S32(stream->readInt(StatLevelBits));
      mExperience = S32(stream->readInt(32));
      mPrecalculatedDamage = S32(stream->readInt(StatPointBits));
      mCriticalHit = stream->readFlag();
      mMeleeProtected = stream->readFlag();
      mRangedProtected = stream->readFlag();
   }

   if (stream->readFlag())
      for (U32 slot = 0; slot < MaxScriptThreads; ++slot)
      {
         if (!stream->readFlag())
            continue;
         S32 sequence = stream->readInt(ThreadSequenceBits);
         U32 state = U32(stream->readInt(ThreadStateBits));
         bool forward = stream->readFlag();
         bool atEnd = stream->readFlag();
         if (!stream->isValid())
            return;
         if (sequence > MaxThreadSequence || state > Thread::Pause)
         {
            NetConnection::setLastError("Invalid packet ShapeBase::unpackUpdate()");
            return;
         }
         Thread& thread = mScriptThread[slot];
         thread.state = state;
         thread.forward = forward;
         thread.atEnd = atEnd;
         if (thread.sequence == sequence && thread.thread)
            updateThread(thread);
         else if (!setThreadSequence(slot, sequence, false))
         {
            NetConnection::setLastError("Invalid packet ShapeBase::unpackUpdate()");
            return;
         }
      }

   if (stream->readFlag())
      for (U32 slot = 0; slot < MaxMountedImages; ++slot)
      {
         if (!stream->readFlag())
            continue;
         // No image datablock class exists to name: any image record is bad.
         if (stream->readFlag() || !stream->isValid())
         {
            NetConnection::setLastError("Invalid packet (mounted images).");
            return;
         }
         NetStringHandle skin = connection->unpackNetStringHandle(stream);
         for (U32 flag = 0; flag < 5; ++flag)
            stream->readFlag();
         stream->readInt(FireCountBits);
         if (!isProperlyAdded())
            stream->readFlag();
         if (updateFailed(stream))
            return;
      }

   if (stream->readFlag())
   {
      if (stream->readFlag())
      {
         mIsControlled = stream->readFlag();
         if (stream->readFlag())
         {
            bool fadeOut = stream->readFlag();
            F32 time = 0.0f;
            stream->read(&time);
            if (!stream->isValid())
               return;
            mFading = true;
            mFadeOut = fadeOut;
            mFadeVal = fadeOut ? 1.0f : 0.0f;
            // A time that is no number or not positive ends the fade at once.
            mFadeTime = time > 0.0f ? time : 0.0f;
            mFadeDelay = 0.0f;
            mFadeElapsedTime = 0.0f;
         }
         else
         {
            mFading = false;
            mFadeVal = stream->readFlag() ? 1.0f : 0.0f;
         }
      }
      if (stream->readFlag())
         mShapeNameHandle = connection->unpackNetStringHandle(stream);
      if (stream->readFlag())
      {
         NetStringHandle skin = connection->unpackNetStringHandle(stream);
         if (skin.getIndex() != mSkinNameHandle.getIndex())
         {
            mSkinNameHandle = skin;
            if (mShapeInstance)
               mShapeInstance->applySkin();
         }
      }
   }

   if (stream->readFlag())
      mRenderSkeleton = stream->readFlag();

   if (stream->readFlag() && mShapeInstance)
      for (TSShapeInstance::MeshObjectInstance& mesh : mShapeInstance->meshObjects)
      {
         bool hidden = stream->readFlag();
         if (!stream->isValid())
            return;
         mesh.enabled = !hidden;
      }
}
