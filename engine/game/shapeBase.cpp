// ShapeBase: datablock binding, ticks and frames, the fade, names, the
// controlling object, eye and camera.
#include "game/shapeBase.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/scriptVectors.h"
#include "game/combatHooks.h"
#include "math/mMathFn.h"
#include "platform/platform.h"
#include "sim/moveManager.h"
#include "sim/sceneObjectContainer.h"
#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"

#include <cmath>

// Binds an object to its datablock's shape and keeps that shape moving, fading and usable as a
// camera. onNewDataBlock builds the shape instance that the eye and camera code later reads nodes
// from. The server advances threads and fade in processTick, client copies in advanceTime, while
// image states step in the tick on both sides. Setters on the server mark mask bits, through which
// the changes reach the clients. Callbacks may delete the object, so code that goes on after one
// first checks a watched pointer to itself.
IMPLEMENT_CO_NETOBJECT(ShapeBase);

namespace {

// The fixed step by which processTick advances the server's threads and fade, and the image states
// on both sides.
constexpr F32 TickSeconds = 0.032f;

// Null until one is registered, so it is tested before each call.
ShapeBase::CameraFovSetter sCameraFovSetter = nullptr;

/// The field of view is checked as it is written: one that is not finite
/// would reach the view's projection.  A refused text leaves it as it was.
bool setCameraFovField(void*, const char* data)
{
   // The local only receives the parsed number, which is then dropped. The object is not written
   // here; the result just tells whether the text passed.
   F32 fov;
   return Con::scanWorldNumber("cameraFov", data, &fov);
}

} // namespace

void ShapeBase::setCameraFovSetter(CameraFovSetter setter) { sCameraFovSetter = setter; }

ShapeBase::ShapeBase() { mTypeMask |= ShapeBaseObjectType; }

ShapeBase::~ShapeBase()
{
   // An instance another holder still uses outlives its object.
   if (mShapeInstance && mShapeInstance->getUseCount() > 0)
      (void)mShapeInstance.release();
   for (U32 slot = 0; slot < MaxMountedImages; ++slot)
      resetImageSlot(slot);
   for (GlassEmitter& glass : mGlassEmitter)
      ShapeBaseImageData::releaseEmitter(glass.emitter);
}

void ShapeBase::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addProtectedField("cameraFov", TypeF32, Offset(mCameraFov, ShapeBase), &setCameraFovField, nullptr);
   addField("arbitraryDamageMultiplier", TypeF32, Offset(mArbitraryDamageMultiplier, ShapeBase));
   addField("useArbitraryDamageMultiplier", TypeBool,
            Offset(mUseArbitraryDamageMultiplier, ShapeBase));
}

bool ShapeBase::onAdd()
{
   if (!Parent::onAdd())
      return false;
   for (Thread& thread : mScriptThread)
      if (thread.thread)
         updateThread(thread);
   return true;
}

TSShape* ShapeBase::getShape() const { return mShapeInstance ? mShapeInstance->getShape() : nullptr; }

bool ShapeBase::onNewDataBlock(GameBaseData* block)
{
   // Checked first, so that a refused datablock leaves the object as it was.
   ShapeBaseData* data = dynamic_cast<ShapeBaseData*>(block);
   if (!data || !Parent::onNewDataBlock(block))
      return false;
   mShapeData = data;
   setMaskBits(StatisticsMask);

   if (TSShape* shape = data->getShape())
   {
      // These pointers go with the old instance, which is replaced just below. The records keep
      // their sequence, state and direction, from which the loop further down sets the threads up
      // again.
      for (Thread& thread : mScriptThread)
         thread.thread = nullptr;
      // Made from the resource, whose folder the instance's textures are
      // found in.
      mShapeInstance = std::make_unique<TSShapeInstance>(static_cast<ResourceObj*>(shape), isGhost());
      if (isGhost())
         mShapeInstance->cloneMaterialList();
      // The default pose, from which eye and mount nodes are read until the
      // threads animate it.
      mShapeInstance->animateNodeSubtrees(true);
      mObjBox = shape->bounds;
      resetWorldBox();
      for (U32 slot = 0; slot < MaxScriptThreads; ++slot)
      {
         Thread& thread = mScriptThread[slot];
         if (thread.sequence == -1)
            continue;
         // The slot is emptied first, so that setThreadSequence does not find it already naming
         // this sequence. Reset is false, so the sequence is not asked to start over.
         S32 sequence = thread.sequence;
         thread.sequence = -1;
         setThreadSequence(slot, sequence, false);
      }
   }
   if (isGhost() && !mSkinNameHandle.isNull() && mShapeInstance)
      mShapeInstance->applySkin();

   // A fixed level starts at its entry's experience.
   mExperience = data->startingXP;
   if (data->level >= 1)
      if (const LevelStatValues* entry = getLevelStats())
         mExperience = entry->XP;
   // checkForLevelUp is virtual and may run script that deletes this object. The watched pointer
   // then reads null, and no member may be touched any more.
   SimObjectPtr<ShapeBase> self = this;
   checkForLevelUp();
   if (!self)
      return false;
   // A default that is not finite leaves the present field of view in place.
   if (std::isfinite(data->cameraDefaultFov))
      mCameraFov = data->cameraDefaultFov;
   return true;
}

void ShapeBase::onStaticModified(const char* slotName)
{
   // The comparison is nonzero for differing names, so this branch takes each field but cameraFov.
   if (!slotName || strCompareNoCase(slotName, "cameraFov"))
      return Parent::onStaticModified(slotName);
   // The field write stored the raw number; passing it through the setter clamps it. With a
   // maximum of 90, a written 120 becomes 90 before the view is told.
   setCameraFov(mCameraFov);
   if (sCameraFovSetter)
      sCameraFovSetter(getCameraFov());
}

void ShapeBase::onDeleteNotify(SimObject* object)
{
   // Both are references to the object being deleted, so they are dropped before it goes.
   if (object == mAfterObject.getObject())
      clearProcessAfter();
   if (object == mControllingObject)
      mControllingObject = nullptr;
   dropDeletedProp(object);
   Parent::onDeleteNotify(object);
}

// --- ticks and frames ---------------------------------------------------------------------

void ShapeBase::processTick(const Move* move)
{
   // Thread, image and trigger callbacks can each delete the object, so self is tested again after
   // each group and on each turn of the loops.
   SimObjectPtr<ShapeBase> self = this;
   if (!isGhost())
   {
      advanceThreads(TickSeconds);
      if (!self)
         return;
      updateServerFade();
      setImageWetState(0, false);
   }
   for (U32 slot = 0; slot < MaxMountedImages && self; ++slot)
      if (mMountedImageList[slot].dataBlock)
         updateImageState(slot, TickSeconds);
   if (!self)
      return;
   if (!isGhost() && mShapeData && move)
      for (U32 i = 0; i < MaxTriggerKeys && self; ++i)
      {
         // Only changes are reported: a key held for ten ticks raises one callback with 1 and, on
         // release, one with 0. The new value is stored before the call. Without a move the stored
         // triggers stay as they are.
         if (mTrigger[i] == move->trigger[i])
            continue;
         mTrigger[i] = move->trigger[i];
         char id[16], index[16], value[16];
         strFormat(id, sizeof(id), "%d", S32(getId()));
         strFormat(index, sizeof(index), "%d", S32(i));
         strFormat(value, sizeof(value), "%d", S32(mTrigger[i]));
         Con::executefObject(mShapeData, "onTrigger", id, index, value);
      }
   if (self)
      tickBuff();
}

void ShapeBase::advanceTime(F32 seconds)
{
   Parent::advanceTime(seconds);
   // The server has already advanced these in processTick; going on here would count its time
   // twice.
   if (!isGhost())
      return;
   advanceThreads(seconds);
   for (U32 slot = 0; slot < MaxMountedImages; ++slot)
      updateImageAnimation(slot, seconds);
   for (GlassEmitter& glass : mGlassEmitter)
      if (glass.emitter)
         glass.time += seconds;
   updateClientFade(seconds);
}

// --- fade -----------------------------------------------------------------------------------

void ShapeBase::startFade(F32 time, F32 delay, bool fadeOut)
{
   setMaskBits(FadeMask);
   mFadeElapsedTime = 0.0f;
   mFading = true;
   mFadeOut = fadeOut;
   // A negative delay or time counts as zero. The fade value starts at its opening end, 1 for a
   // fade out and 0 for a fade in.
   mFadeDelay = delay > 0.0f ? delay : 0.0f;
   mFadeTime = time > 0.0f ? time : 0.0f;
   mFadeVal = fadeOut ? 1.0f : 0.0f;
}

// The server keeps the opening value until the end and then jumps to the final one. With a delay
// of 0.1 the mask is marked again on the fourth tick, as the elapsed time goes from 0.096 to
// 0.128. With no delay the mark made by startFade is the only one.
void ShapeBase::updateServerFade()
{
   if (!mFading)
      return;
   // The clients hear of the fade when its visible part starts.
   if (mFadeElapsedTime < mFadeDelay && mFadeDelay <= mFadeElapsedTime + TickSeconds)
      setMaskBits(FadeMask);
   mFadeElapsedTime += TickSeconds;
   // The end lies strictly beyond time plus delay: a fade of 0.1 seconds without delay ends on the
   // fourth tick, at 0.128.
   if (mFadeElapsedTime > mFadeTime + mFadeDelay)
   {
      mFadeVal = mFadeOut ? 0.0f : 1.0f;
      mFading = false;
   }
}

// Counts the visible part alone; mFadeDelay is not looked at here.
void ShapeBase::updateClientFade(F32 seconds)
{
   if (!mFading)
      return;
   mFadeElapsedTime += seconds;
   if (mFadeElapsedTime > mFadeTime)
   {
      mFadeVal = mFadeOut ? 0.0f : 1.0f;
      mFading = false;
      return;
   }
   // With a time of 2 and 0.5 elapsed the fraction is 0.25, so a fade out stands at 0.75 and a
   // fade in at 0.25.
   F32 fraction = mFadeElapsedTime / mFadeTime;
   mFadeVal = mFadeOut ? 1.0f - fraction : fraction;
}

// --- names ------------------------------------------------------------------------------------

namespace {

/// A tagged string keeps its id; other text enters the table; "" is none.
NetStringHandle handleOfText(const char* text)
{
   // The text is read at once and so must not be null.
   if (!text[0])
      return NetStringHandle();
   if (text[0] == NetStringTable::TagPrefix)
      return NetStringHandle(U32(strToInt(text + 1)));
   return NetStringHandle(text);
}

} // namespace

void ShapeBase::setShapeName(const char* name)
{
   // Names are set on the server and travel to the clients in the update; a call on a client copy
   // is ignored.
   if (isGhost())
      return;
   mShapeNameHandle = handleOfText(name);
   setMaskBits(NameMask);
}

void ShapeBase::setSkinName(const char* name)
{
   if (isGhost())
      return;
   mSkinNameHandle = handleOfText(name);
   setMaskBits(SkinMask);
}

void ShapeBase::toggleRenderSkeleton()
{
   mRenderSkeleton = !mRenderSkeleton;
   setMaskBits(SkeletonMask);
}

// --- control, eye and camera ----------------------------------------------------------

void ShapeBase::setControllingObject(ShapeBase* object)
{
   // The old controller's notification is dropped before the new one is asked for, so passing the
   // same object again still leaves it watched. The pointer is a plain one, and onDeleteNotify
   // relies on that watch to clear it.
   if (mControllingObject)
      clearNotify(mControllingObject);
   if (object)
   {
      setProcessingEnabled(false);
      setProcessAfter(object);
      deleteNotify(object);
   }
   else
   {
      setProcessingEnabled(true);
      clearProcessAfter();
   }
   mControllingObject = object;
}

void ShapeBase::setCameraFov(F32 fov)
{
   // Script's texts are refused where they are read; this keeps any other
   // field of view that is no number away from the view.
   if (!std::isfinite(fov))
      return;
   mCameraFov = mShapeData ? mClamp(fov, mShapeData->cameraMinFov, mShapeData->cameraMaxFov) : fov;
}

bool ShapeBase::isValidCameraFov(F32 fov)
{
   // Without a datablock the bounds are the defaults of ShapeBaseData. A value that is not a
   // number fails either comparison.
   if (!mShapeData)
      return fov >= 5.0f && fov <= 90.0f;
   return fov >= mShapeData->cameraMinFov && fov <= mShapeData->cameraMaxFov;
}

bool ShapeBase::isFirstPerson()
{
   if (!isGhost())
      return true;
   GameConnection* connection = getControllingClient();
   return connection && connection->getControlObject() == this && connection->isFirstPerson();
}

void ShapeBase::eyeTransformFrom(const MatrixF& objectTransform, MatrixF* transform) const
{
   S32 node = mShapeData ? mShapeData->eyeNode : -1;
   if (node == -1 || !mShapeInstance)
   {
      *transform = objectTransform;
      return;
   }
   MatrixF eye;
   mShapeInstance->getNodeTransform(&eye, node);
   // The eye node's transform is relative to the shape, and the object transform carries it into
   // the world. The object scale is not applied here.
   transform->mul(objectTransform, eye);
}

void ShapeBase::getEyeTransform(MatrixF* transform) { eyeTransformFrom(getTransform(), transform); }

void ShapeBase::getRenderEyeTransform(MatrixF* transform)
{
   eyeTransformFrom(getRenderTransform(), transform);
}

void ShapeBase::getCameraParameters(F32* min, F32* max, Point3F* offset, MatrixF* rotation)
{
   *min = mShapeData ? mShapeData->cameraMinDist : 0.2f;
   *max = mShapeData ? mShapeData->cameraMaxDist : 0.0f;
   offset->set(0.0f, 0.0f, 0.0f);
   rotation->identity();
}

void ShapeBase::getCameraTransform(F32* position, MatrixF* transform)
{
   // The node transforms read below are those of the last pose, so the server poses the nodes
   // first.
   if (!isGhost() && mShapeInstance)
      mShapeInstance->animateNodeSubtrees(true);
   // Position 0 is the eye itself; larger values move the camera back, up to the full distance at
   // 1.
   if (*position == 0.0f)
   {
      getRenderEyeTransform(transform);
      return;
   }

   F32 min, max;
   Point3F offset;
   MatrixF rotation;
   getCameraParameters(&min, &max, &offset, &rotation);
   MatrixF eye;
   getRenderEyeTransform(&eye);
   transform->mul(eye, rotation);

   // Column 1 is the eye's forward axis, so the vector points backwards. With distances 0.2 and
   // 4.2 and position 0.5 it is 2 units long.
   Point3F vector = eye.getColumn3(1) * (-(max - min) * *position);
   Point3F start;
   S32 cameraNode = mShapeData ? mShapeData->cameraNode : -1;
   if (cameraNode == -1 || !mShapeInstance)
      start = getRenderPosition();
   else
   {
      MatrixF node;
      mShapeInstance->getNodeTransform(&node, cameraNode);
      Point3F local = node.getPosition();
      const Point3F& scale = getScale();
      // The object transform holds no scale, so the node's place is scaled by hand before it is
      // carried into the world.
      start = getRenderTransform().mulP(Point3F(local.x * scale.x, local.y * scale.y, local.z * scale.z));
   }
   Point3F end = start + vector + offset;

   // The camera stops short of what lies between it and the shape.
   disableCollision();
   // The shape's own collision is off during the cast, since the ray starts at or inside the
   // shape. Each path from here must reach enableCollision, so add no early return.
   RayHit hit;
   Container& container = isGhost() ? gClientContainer : gServerContainer;
   // Every type but game objects and water blocks the camera.
   const U32 mask = ~U32(GameBaseObjectType | WaterObjectType);
   Point3F place = end;
   if (container.castRay(start, end, mask, &hit))
   {
      F32 length = vector.len();
      // hit.t is a fraction of the way from start to end. The dot product is negative when the ray
      // meets the surface from the front, so the camera is pulled back: head on, 0.6 becomes 0.5,
      // and at a glancing angle the pull is smaller. If nothing is left of the way, the eye's
      // position is used.
      F32 t = length > 0.0f ? hit.t + 0.1f * mDot(vector, hit.normal) / length : hit.t;
      place = t > 0.0f ? start + vector * t + offset : eye.getPosition();
   }
   enableCollision();
   transform->setPosition(place);
}

// --- impacts --------------------------------------------------------------------------

void ShapeBase::onImpact(SceneObject* object, const Point3F& velocity)
{
   if (isGhost() || !mShapeData)
      return;
   // The buffers fit the longest output: a 32-bit number takes 11 characters, and three %g floats
   // with their spaces stay well below 64. A null object is passed as id 0.
   char id[16], other[16], text[64];
   strFormat(id, sizeof(id), "%d", S32(getId()));
   strFormat(other, sizeof(other), "%d", object ? S32(object->getId()) : 0);
   strFormat(text, sizeof(text), "%g %g %g", velocity.x, velocity.y, velocity.z);
   Con::executefObject(mShapeData, "onImpact", id, other, text);
}

void ShapeBase::onImpact(const Point3F& velocity)
{
   if (isGhost() || !mShapeData)
      return;
   // Raises the same callback name without the other object's id, so here the velocity is the
   // second argument, not the third.
   char id[16], text[64];
   strFormat(id, sizeof(id), "%d", S32(getId()));
   strFormat(text, sizeof(text), "%g %g %g", velocity.x, velocity.y, velocity.z);
   Con::executefObject(mShapeData, "onImpact", id, text);
}
