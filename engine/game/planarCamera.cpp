// The planar camera: the ray to the plane, interpolation and its updates.
#include "game/planarCamera.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "game/cameraMechanics.h"
#include "game/followCamera.h"
#include "sim/gameConnection.h"

#include <cmath>

// Places a camera where a segment from the tracked object's offset point crosses the datablock's
// plane, and carries that pose to clients. processTick computes the pose; on a ghost it also
// records the end position and the step back to the start, which interpolateTick uses between
// ticks. Poses from the network go through takePose, which clears that step. The controlling
// client reads its pose from the packet data pair and other clients from the update pair, so each
// reader must take the fields in exactly the order its writer puts them.
IMPLEMENT_CO_DATABLOCK(PlanarCameraData);
IMPLEMENT_CO_NETOBJECT(PlanarCamera);

namespace {

// A factor on the datablock's ray, which is not normalised: the default ray (0, 1, 1) gives a
// segment about 1414 units long.
constexpr F32 RayLength = 1000.0f;
// Writer and reader must use the same width; 12 bits hold indices 0 to 4095.
constexpr U32 GhostIndexBits = 12;

} // namespace

// --- PlanarCameraData -----------------------------------------------------------------

PlanarCameraData::PlanarCameraData()
{
   // With normal (0, 0, -1), d becomes -(10 * -1) = 10, so the plane equation is -z + 10 = 0,
   // which is z = 10.
   Point3F normal(0.0f, 0.0f, -1.0f);
   normal.normalize();
   plane = PlaneF(normal.x, normal.y, normal.z, -(10.0f * normal.z));
}

void PlanarCameraData::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("targetOffset", TypePoint3F, Offset(targetOffset, PlanarCameraData));
   addField("ray", TypePoint3F, Offset(ray, PlanarCameraData));
   addField("plane", TypePlaneF, Offset(plane, PlanarCameraData));
}

void PlanarCameraData::packData(BitStream* stream)
{
   Parent::packData(stream);
   // Ten floats in the order unpackData reads them; a new field must go into both lists at the
   // same place.
   for (F32 value : {targetOffset.x, targetOffset.y, targetOffset.z, ray.x, ray.y, ray.z, plane.x,
                     plane.y, plane.z, plane.d})
      stream->write(value);
}

void PlanarCameraData::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   for (F32* value : {&targetOffset.x, &targetOffset.y, &targetOffset.z, &ray.x, &ray.y, &ray.z,
                      &plane.x, &plane.y, &plane.z, &plane.d})
      stream->read(value);
}

// --- PlanarCamera ----------------------------------------------------------------------------

PlanarCamera::PlanarCamera()
{
   mTypeMask |= CameraObjectType;
   mNetFlags |= Ghostable | ScopeAlways;
   mObjToWorld.setPosition(Point3F(0.0f, 0.0f, 0.0f));
}

void PlanarCamera::onDeleteNotify(SimObject* object)
{
   Parent::onDeleteNotify(object);
   // Later ticks then find no tracked object and leave the camera where it is.
   if (object == mTrackObject.getObject())
      mTrackObject = nullptr;
}

bool PlanarCamera::onNewDataBlock(GameBaseData* block)
{
   // A block of another class is refused before any member changes.
   PlanarCameraData* data = dynamic_cast<PlanarCameraData*>(block);
   if (!data)
      return false;
   mPlanarData = data;
   return Parent::onNewDataBlock(block);
}

void PlanarCamera::setTransform(const MatrixF& transform)
{
   SceneObject::setTransform(cameraPoseFromMatrix(transform));
}

void PlanarCamera::setRenderTransform(const MatrixF& transform)
{
   // The only place in this class that stores mRotation, which interpolateTick and both writers
   // read.
   SceneObject::setRenderTransform(cameraPoseFromMatrix(transform, &mRotation));
}

bool PlanarCamera::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   return prepCameraEditImage(this, state, stateKey);
}

void PlanarCamera::renderObject(SceneState*, SceneRenderImage*) { renderCameraEditBox(this); }

void PlanarCamera::setTrackingObject(GameBase* object)
{
   setCameraTrackingObject(this, mTrackObject, object);
}

void PlanarCamera::setPose(const Point3F& position, const Point3F& rotation)
{
   SceneObject::setTransform(cameraPoseMatrix(position, rotation));
}

void PlanarCamera::takePose(const Point3F& position, F32 pitch, F32 yaw)
{
   setPose(position, Point3F(pitch, 0.0f, yaw));
   // With a zero step, interpolateTick gives this same position for any delta until a tick records
   // a new one.
   mInterpEnd = position;
   mInterpDelta.set(0.0f, 0.0f, 0.0f);
}

void PlanarCamera::processTick(const Move* move)
{
   Parent::processTick(move);
   GameBase* tracked = mTrackObject;
   if (!tracked || !mPlanarData)
      return;

   // Taken before setPose moves the camera, because the ghost's step below needs the old position.
   const Point3F start = getPosition();
   const PlaneF& plane = mPlanarData->plane;
   const Point3F normal(plane.x, plane.y, plane.z);
   const Point3F target = tracked->getPosition() + mPlanarData->targetOffset;
   const Point3F far = target + mPlanarData->ray * RayLength;
   // Zero when the ray runs parallel to the plane; the test below then prevents a division by zero
   // and the pose stays.
   const F32 den = mDot(far - target, normal);
   if (den != 0.0f)
   {
      // With the default plane and ray and a target at height 2, the numerator is -(-2 + 10) = -8
      // and den is -1000, so s = 0.008 and the hit lies 8 further in y and z, at height 10. A
      // target at height 12 gives s = -0.002, behind the start, and is rejected.
      const F32 s = -(mDot(normal, target) + plane.d) / den;
      if (s >= 0.0f && s <= 1.0f)
      {
         const Point3F hit = target + (far - target) * s;
         setPose(hit, cameraLookRotation(hit - target));
         setMaskBits(MoveMask);
      }
   }
   // Also runs when the segment missed: start and end are then equal, and the zero step keeps the
   // previous tick's movement from being replayed.
   if (isGhost())
   {
      mInterpEnd = getPosition();
      mInterpDelta = start - mInterpEnd;
   }
}

void PlanarCamera::interpolateTick(F32 delta)
{
   GameBase::interpolateTick(delta);
   // Delta 1 gives the start of the tick and 0 its end: moving from x = 0 to x = 4 stores a step
   // of -4, so delta 0.25 gives x = 3.
   if (mTrackObject)
      setPose(mInterpEnd + mInterpDelta * delta, mRotation);
}

U32 PlanarCamera::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   U32 retMask = Parent::packUpdate(connection, mask, stream);
   // The controlling client takes the pose from the control packet data.
   if (stream->writeFlag(connection == getControllingClient() && !(mask & InitialUpdateMask)))
      return retMask;
   if (stream->writeFlag(mask & MoveMask))
   {
      const Point3F position = getPosition();
      stream->write(position.x);
      stream->write(position.y);
      stream->write(position.z);
      // Only pitch and yaw travel; takePose fills the middle component with 0.
      stream->write(mRotation.x);
      stream->write(mRotation.z);
   }
   return retMask;
}

void PlanarCamera::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   if (!stream->isValid() || NetConnection::hasLastError())
      return;
   // A set flag means the writer stopped here, so reading on would consume bits that belong to
   // whatever follows.
   if (stream->readFlag())
      return;
   if (stream->readFlag())
   {
      Point3F position;
      F32 pitch = 0.0f, yaw = 0.0f;
      stream->read(&position.x);
      stream->read(&position.y);
      stream->read(&position.z);
      stream->read(&pitch);
      stream->read(&yaw);
      // Applied only once all five floats have arrived, so a truncated stream cannot leave a
      // half-read pose.
      if (stream->isValid())
         takePose(position, pitch, yaw);
   }
}

void PlanarCamera::writePacketData(GameConnection* connection, BitStream* stream)
{
   Parent::writePacketData(connection, stream);
   const Point3F position = getPosition();
   // readPacketData sets the same point at the same place in the stream; points compressed
   // relative to it later decode correctly only if both ends agree.
   stream->setCompressionPoint(position);
   stream->write(position.x);
   stream->write(position.y);
   stream->write(position.z);
   stream->write(mRotation.x);
   stream->write(mRotation.z);
   const S32 index = mTrackObject ? connection->getGhostIndex(mTrackObject) : -1;
   // Without a tracked object or a ghost index for it, only a clear flag goes out, and the reader
   // leaves its tracked object unchanged.
   if (stream->writeFlag(index >= 0))
      stream->writeInt(index, GhostIndexBits);
}

void PlanarCamera::readPacketData(GameConnection* connection, BitStream* stream)
{
   Parent::readPacketData(connection, stream);
   Point3F position;
   F32 pitch = 0.0f, yaw = 0.0f;
   stream->read(&position.x);
   stream->read(&position.y);
   stream->read(&position.z);
   stream->read(&pitch);
   stream->read(&yaw);
   if (!stream->isValid())
      return;
   stream->setCompressionPoint(position);
   takePose(position, pitch, yaw);
   if (stream->readFlag())
   {
      const S32 index = stream->readInt(GhostIndexBits);
      if (stream->isValid())
         setTrackingObject(dynamic_cast<GameBase*>(connection->resolveGhost(index)));
   }
}

ConsoleMethod(PlanarCamera, getPosition, const char*, 2, 2, "")
{
   return cameraPositionText(object->getTransform());
}

ConsoleMethod(PlanarCamera, setTrackingObject, void, 3, 3, "")
{
   // A name that finds no GameBase passes null on as the tracked object.
   object->setTrackingObject(dynamic_cast<GameBase*>(Sim::findObject(argv[2])));
}
