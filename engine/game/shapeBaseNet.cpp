// ShapeBase on the network: packet-data checksum, priority, scoping and
// the shape's groups of the ghost update.
#include "game/shapeBase.h"

#include "collision/abstractPolyList.h"
#include "core/bitStream.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "core/crc.h"
#include "math/mMathFn.h"
#include "sceneGraph/sceneGraph.h"
#include "sim/netConnection.h"
#include "sim/sceneObjectContainer.h"
#include "ts/tsShapeInstance.h"

#include <cmath>

namespace {

// packUpdate and unpackUpdate share these widths, so both ends must be built with the same values.
// Six bits carry sequences 0 to 63; an empty thread's -1 is never written.
constexpr U32 ThreadSequenceBits = 6;
constexpr U32 ThreadStateBits = 2;
// Three bits carry the count modulo 8, so a ninth shot arrives as 1. The receiver only asks
// whether the number differs from the one it holds.
constexpr U32 FireCountBits = 3;
/// Hit points, their maximum and bonus, and the precalculated damage.
constexpr U32 StatPointBits = 10;
// Seven bits carry levels 0 to 127; a level of 130 would arrive as 2.
constexpr U32 StatLevelBits = 7;

} // namespace

// Serialises the state with writePacketData into a scratch buffer and takes the CRC of the bytes
// written, so two ends can compare state by one number.
U32 ShapeBase::getPacketDataChecksum(GameConnection* connection)
{
   // Zero filling gives bits the write leaves alone a fixed value; otherwise equal states could
   // produce different checksums.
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

// Fills the query from this shape's eye, then marks what the connection should know about: first
// the shape itself, then the scene within the visible distance.
void ShapeBase::onCameraScopeQuery(NetConnection* connection, CameraScopeQuery* query)
{
   query->cameraObject = this;
   F32 fov;
   GameConnection* game = dynamic_cast<GameConnection*>(connection);
   // fov is set only when the connection is a GameConnection that reports one; otherwise the query
   // keeps the angles it came with.
   if (game && game->getControlCameraFov(&fov))
   {
      // The query holds half the angle in radians: a fov of 90 degrees gives 45 degrees, about
      // 0.785, with sine and cosine both about 0.707.
      query->fieldOfView = fov * 0.5f * F32(M_PI_D / 180.0);
      query->viewAngleSin = std::sin(query->fieldOfView);
      query->viewAngleCos = std::cos(query->fieldOfView);
   }
   MatrixF eye;
   getEyeTransform(&eye);
   query->cameraPosition = eye.getPosition();
   query->viewDirection = eye.getColumn3(1);
   query->visibleDistance = 1000.0f;

   // Done before the scene is scoped, so the viewer's own shape is in scope whatever the traversal
   // finds.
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

// Writes each group behind a flag saying whether it follows. No lengths or tags are sent, so
// unpackUpdate must read the same fields in the same order and widths; change both together. The
// parent's return mask is passed on unchanged.
U32 ShapeBase::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   U32 retMask = Parent::packUpdate(connection, mask, stream);
   if (mask & InitialUpdateMask)
   {
      // A new ghost needs no record of an empty thread or image slot.
      for (U32 slot = 0; slot < MaxScriptThreads; ++slot)
         if (mScriptThread[slot].sequence == -1)
            mThreadDirty &= ~(1u << slot);
      for (U32 slot = 0; slot < MaxMountedImages; ++slot)
         if (!mMountedImageList[slot].dataBlock)
            mImageDirty &= ~(1u << slot);
   }
   // When no group of this class changed, a single false bit ends the shape's part and the reader
   // stops there.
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
         // An unchanged slot costs one bit. The dirty bit is cleared only once the record is being
         // written.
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
      {
         if (!stream->writeFlag(mImageDirty & (1u << slot)))
            continue;
         mImageDirty &= ~(1u << slot);
         const MountedImage& image = mMountedImageList[slot];
         // A dirty slot without a data block is still reported, as this false flag, which is how
         // the receiver learns that the image was taken off.
         if (!stream->writeFlag(image.dataBlock != nullptr))
            continue;
         // Ids are sent relative to the first data block id to fit the width: the id five above it
         // travels as 5, and unpackImage adds the base back.
         stream->writeInt(S32(image.dataBlock->getId()) - DataBlockObjectIdFirst, DataBlockIdBits);
         connection->packNetStringHandle(stream, image.skinNameHandle);
         stream->writeFlag(image.wet);
         stream->writeFlag(image.ammo);
         stream->writeFlag(image.loaded);
         stream->writeFlag(image.target);
         stream->writeFlag(image.triggerDown);
         stream->writeInt(S32(image.fireCount), FireCountBits);
         // This bit exists only in the initial update. unpackImage reads it only while the ghost
         // is not yet added, and the two conditions must keep matching.
         if (mask & InitialUpdateMask)
            stream->writeFlag(isImageFiring(slot));
      }

   if (stream->writeFlag(mask & (NameMask | FadeMask | SkinMask)))
   {
      if (stream->writeFlag(mask & FadeMask))
      {
         // The receiver stores this in mIsControlled.
         stream->writeFlag(getControllingClient() != nullptr);
         // A fade is announced only after its delay has run out. With a delay of 2 seconds and 0.5
         // elapsed, the other branch is taken and sends just whether the shape is fully visible.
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

   // No counts are sent for meshes or nodes, so both ends must have the same shape, with the lists
   // in the same order.
   if (stream->writeFlag((mask & MeshHiddenMask) && mShapeInstance))
   {
      for (const TSShapeInstance::MeshObjectInstance& mesh : mShapeInstance->meshObjects)
         stream->writeFlag(!mesh.enabled);
      for (U8 stationary : mShapeInstance->nodeStationary)
         stream->writeFlag(stationary != 0);
   }
   return retMask;
}

namespace {

// Reading can fail in two ways: the stream runs out, or code called on the way records an error on
// the connection. Both have to be checked.
bool updateFailed(BitStream* stream) { return !stream->isValid() || NetConnection::hasLastError(); }

} // namespace

// Mirrors packUpdate field by field, so every flag and value must be consumed even if it changes
// nothing. Bad data is reported through NetConnection::setLastError; a stream that ran out just
// ends the reading.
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
      // Counts arrivals of the statistics group, even when the hit points are the same as before.
      ++smHitPointChanges;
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
         // The record is read into locals and checked first, so a cut-off or invalid one leaves
         // the thread as it was.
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
         // A thread already playing this sequence only has its new state applied; restarting it
         // would lose its position. Any other case goes through setThreadSequence, whose refusal
         // makes the packet invalid.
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
         // False may also mean that the object was deleted while its image was being set, so
         // return without touching a member.
         if (!unpackImage(connection, stream, slot))
            return;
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
            // The fade starts from its beginning, at 1 when fading out and 0 when fading in. The
            // delay is zero because the sender has already waited for it.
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
         // The skin is applied again only if the handle changed, since the group also arrives for
         // names and fades.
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

   // The flag is read before the instance is tested, so the bit is consumed either way.
   if (stream->readFlag() && mShapeInstance)
   {
      for (TSShapeInstance::MeshObjectInstance& mesh : mShapeInstance->meshObjects)
      {
         // The wire carries "hidden", the opposite of enabled. Checking each bit keeps a cut-off
         // packet from altering the remaining meshes.
         bool hidden = stream->readFlag();
         if (!stream->isValid())
            return;
         mesh.enabled = !hidden;
      }
      for (U8& stationary : mShapeInstance->nodeStationary)
      {
         bool held = stream->readFlag();
         if (!stream->isValid())
            return;
         stationary = held ? 1 : 0;
      }
   }
}

// Reads one slot's whole record into locals, then applies it. Returns false if the record is bad
// or the object was deleted along the way; a null image means the slot is to be emptied.
bool ShapeBase::unpackImage(NetConnection* connection, BitStream* stream, U32 slot)
{
   ShapeBaseImageData* image = nullptr;
   if (stream->readFlag())
   {
      const SimObjectId id = SimObjectId(stream->readInt(DataBlockIdBits)) + DataBlockObjectIdFirst;
      // The id must resolve to a ShapeBaseImageData before more is read, because a missing image
      // would otherwise look like an emptied slot.
      if (!stream->isValid() || !Sim::findObject(id, image))
      {
         NetConnection::setLastError("Invalid packet (mounted images).");
         return false;
      }
   }
   MountedImage& mounted = mMountedImageList[slot];
   NetStringHandle skin;
   bool wet = false, ammo = false, loaded = false, target = false, trigger = false;
   U32 fireCount = 0;
   if (image)
   {
      skin = connection->unpackNetStringHandle(stream);
      wet = stream->readFlag();
      ammo = stream->readFlag();
      loaded = stream->readFlag();
      target = stream->readFlag();
      trigger = stream->readFlag();
      fireCount = U32(stream->readInt(FireCountBits));
   }
   // The order of the tests matters: the bit is taken from the stream only for a first update with
   // an image, exactly when packUpdate wrote it.
   const bool firing = image && !isProperlyAdded() && stream->readFlag();
   if (updateFailed(stream))
      return false;

   // This pointer becomes null if the object is deleted during the calls below, which a plain this
   // could not show.
   SimObjectPtr<ShapeBase> self = this;
   // Setting the image again is limited to a changed data block or skin, so that a mere flag or
   // trigger update does not remount it.
   if (mounted.dataBlock != image || mounted.skinNameHandle.getIndex() != skin.getIndex())
   {
      setImage(slot, image, skin, loaded, ammo, trigger, false);
      if (!self)
         return false;
   }
   if (!image)
      return true;
   if (image->lightType != ShapeBaseImageData::NoLight)
      Sim::getLightSet()->addObject(this);
   mounted.wet = wet;
   mounted.ammo = ammo;
   mounted.loaded = loaded;
   mounted.target = target;
   mounted.triggerDown = trigger;
   if (isProperlyAdded())
   {
      // On a ghost already added, a changed count means a shot: with 7 stored, the next one
      // arrives as 0, differs, and starts the fire state.
      if (mounted.fireCount != fireCount)
      {
         mounted.fireCount = fireCount;
         setImageState(slot, getImageFireState(slot), true);
         if (image->lightType == ShapeBaseImageData::WeaponFireLight ||
             image->lightType == ShapeBaseImageData::WeaponFireConstantLight)
            mImageLightStart = Sim::getCurrentTime();
      }
      // Runs the state logic with no time elapsed, after the new flags are stored.
      updateImageState(slot, 0.0f);
   }
   else
   {
      // A new ghost adopts the count without playing earlier shots; it enters the fire state only
      // if the image was firing when the update was written.
      mounted.fireCount = fireCount;
      if (firing)
         setImageState(slot, getImageFireState(slot), true);
   }
   return bool(self);
}
