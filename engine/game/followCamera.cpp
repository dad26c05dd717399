// The follow camera: tracking, the confined pose and the facing direction.
#include "game/followCamera.h"

#include "console/console.h"
#include "console/scriptVectors.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "game/cameraMechanics.h"
#include "sim/gameConnection.h"

#include <algorithm>

IMPLEMENT_CO_DATABLOCK(FollowCameraData);
IMPLEMENT_CO_NETOBJECT(FollowCamera);

namespace {

// The order x, y, z must match readPoint, since the stream carries no field names.
void writePoint(BitStream* stream, const Point3F& p)
{
   stream->write(p.x);
   stream->write(p.y);
   stream->write(p.z);
}

void readPoint(BitStream* stream, Point3F* p)
{
   stream->read(&p->x);
   stream->read(&p->y);
   stream->read(&p->z);
}

} // namespace

// --- FollowCameraData -----------------------------------------------------------------

void FollowCameraData::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("targetOffset", TypePoint3F, Offset(targetOffset, FollowCameraData));
   addField("ray", TypePoint3F, Offset(ray, FollowCameraData));
   addField("hasExtents", TypeBool, Offset(hasExtents, FollowCameraData));
   addField("minExtent", TypePoint3F, Offset(minExtent, FollowCameraData));
   addField("maxExtent", TypePoint3F, Offset(maxExtent, FollowCameraData));
}

void FollowCameraData::packData(BitStream* stream)
{
   Parent::packData(stream);
   writePoint(stream, targetOffset);
   writePoint(stream, ray);
   // Without extents only the flag is sent. unpackData has to read in this same order, and it
   // leaves its old extents untouched when the flag is clear; updatePose does not use them then.
   if (stream->writeFlag(hasExtents))
   {
      writePoint(stream, minExtent);
      writePoint(stream, maxExtent);
   }
}

void FollowCameraData::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   readPoint(stream, &targetOffset);
   readPoint(stream, &ray);
   hasExtents = stream->readFlag();
   if (hasExtents)
   {
      readPoint(stream, &minExtent);
      readPoint(stream, &maxExtent);
   }
}

// --- tracking, shared with the planar camera --------------------------------------------

void setCameraTrackingObject(GameBase* camera, SimObjectPtr<GameBase>& tracked, GameBase* object)
{
   // Works on the caller's own pointer, passed by reference. Setting the same object again returns
   // early, so its delete notification is not registered twice.
   GameBase* old = tracked;
   if (old == object)
      return;
   if (old)
   {
      // The old link goes first: clearProcessAfter names no object, so calling it after the new
      // setProcessAfter would drop the new order.
      camera->clearProcessAfter();
      camera->clearNotify(old);
   }
   tracked = object;
   // Null just ends the tracking, with nothing left registered.
   if (object)
   {
      camera->setProcessAfter(object);
      camera->deleteNotify(object);
   }
}

// --- FollowCamera ---------------------------------------------------------------------------

FollowCamera::FollowCamera()
{
   mTypeMask |= CameraObjectType;
   mNetFlags |= Ghostable | ScopeAlways;
   mObjToWorld.setPosition(Point3F(0.0f, 0.0f, 0.0f));
}

void FollowCamera::setTransform(const MatrixF& transform)
{
   // The matrix is reduced to a camera pose. While an object is tracked, the next updatePose
   // replaces whatever was set here.
   SceneObject::setTransform(cameraPoseFromMatrix(transform));
}

void FollowCamera::setRenderTransform(const MatrixF& transform)
{
   SceneObject::setRenderTransform(cameraPoseFromMatrix(transform));
}

bool FollowCamera::onNewDataBlock(GameBaseData* block)
{
   FollowCameraData* data = dynamic_cast<FollowCameraData*>(block);
   if (!data)
      return false;
   mFollowData = data;
   return Parent::onNewDataBlock(block);
}

bool FollowCamera::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   return prepCameraEditImage(this, state, stateKey);
}

void FollowCamera::renderObject(SceneState*, SceneRenderImage*) { renderCameraEditBox(this); }

void FollowCamera::onDeleteNotify(SimObject* object)
{
   Parent::onDeleteNotify(object);
   // Only the pointer is cleared. updatePose then returns early, so the camera rests at its last
   // pose and keeps its facing direction.
   if (object == mTrackObject.getObject())
      mTrackObject = nullptr;
}

void FollowCamera::setTrackingObject(GameBase* object)
{
   setCameraTrackingObject(this, mTrackObject, object);
}

// Derives the pose from the tracked object's render position: the offset gives the point looked
// at, the ray leads from there to the wanted camera position, and the extents confine that
// position. Without a tracked object or a datablock the pose stays as it is.
void FollowCamera::updatePose()
{
   GameBase* tracked = mTrackObject;
   if (!tracked || !mFollowData)
      return;
   const FollowCameraData& data = *mFollowData;
   const Point3F target = tracked->getRenderPosition() + data.targetOffset;
   const Point3F desired = target + data.ray;
   Point3F position = desired;
   if (data.hasExtents)
      for (S32 axis = 0; axis < 3; ++axis)
         position[axis] = std::max(std::min(position[axis], data.maxExtent[axis]),
                                   data.minExtent[axis]);

   Point3F direction = position - target;
   const bool clamped = position != desired;
   // While the extents hold the camera back, it keeps the last stored direction instead of
   // swinging round to follow the target. With a ray of (0, -10, 5) and y held 3 units short, the
   // vector to the target would be (0, -7, 5), but (0, -10, 5) stays in use.
   if (data.hasExtents && clamped && mAcquired)
      direction = mFacingDirection;
   else
   {
      // Reached whenever the position is not clamped, and also for a first clamped pose when
      // nothing has been acquired yet; that confined direction is then held until the camera is
      // free again.
      mFacingDirection = direction;
      mAcquired = true;
   }
   SceneObject::setTransform(cameraPoseMatrix(position, cameraLookRotation(direction)));
}

void FollowCamera::advanceTime(F32)
{
   // The copy with a server object drives that object's pose and then takes it over, so both agree
   // within the frame. The elapsed time plays no part.
   auto* server = dynamic_cast<FollowCamera*>(getServerObject());
   if (!server || !server->getTrackingObject())
      return;
   server->updatePose();
   SceneObject::setTransform(server->getTransform());
}

void FollowCamera::forceAcquiredOnLoad()
{
   // Makes a confined camera use the stored direction at once instead of taking one from its first
   // clamped pose. A direction meant for this has to be set beforehand, since the ghost receives
   // the value held at this moment.
   mAcquired = true;
   if (isGhost())
      return;
   GameConnection* toServer = GameConnection::getConnectionToServer();
   NetConnection* toClient = toServer ? toServer->getRemoteConnection() : nullptr;
   if (!toClient)
      return;
   // The server's end of the connection knows the ghost's index, and the client's end turns that
   // index into the object. A negative index means this client has no ghost of the camera.
   const S32 index = toClient->getGhostIndex(this);
   if (index < 0)
      return;
   if (auto* ghost = dynamic_cast<FollowCamera*>(toServer->resolveGhost(index)))
   {
      ghost->mFacingDirection = mFacingDirection;
      ghost->mAcquired = true;
   }
}

// --- script methods --------------------------------------------------------------------------

ConsoleMethod(FollowCamera, getPosition, const char*, 2, 2, "")
{
   return cameraPositionText(object->getTransform());
}

ConsoleMethod(FollowCamera, setTrackingObject, void, 3, 3, "")
{
   // A name that finds nothing, or an object that is no GameBase, gives null and so stops the
   // tracking.
   object->setTrackingObject(dynamic_cast<GameBase*>(Sim::findObject(argv[2])));
}

ConsoleMethod(FollowCamera, forceAcquiredOnLoad, void, 2, 2, "") { object->forceAcquiredOnLoad(); }

ConsoleMethod(FollowCamera, getFacingDirection, const char*, 2, 2, "")
{
   return cameraVectorText(object->getFacingDirection());
}

ConsoleMethod(FollowCamera, setFacingDirection, void, 3, 3, "")
{
   // Components the text does not give keep their values.
   Point3F direction = object->getFacingDirection();
   if (Con::scanWorldVector(argv[0], argv[2], &direction))
      object->setFacingDirection(direction);
}
