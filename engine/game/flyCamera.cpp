// The free fly camera: fly and orbit modes steered by moves.
#include "game/flyCamera.h"

#include "console/console.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "game/camera.h"
#include "game/cameraMechanics.h"
#include "sim/moveManager.h"

#include <cmath>

IMPLEMENT_CO_DATABLOCK(FlyCameraData);
IMPLEMENT_CO_NETOBJECT(FlyCamera);

namespace {

// Length of one movement step for both modes: with a movement speed of 40, a full forward move in
// fly mode covers 40 * 0.032 = 1.28 units a tick, or 2.56 with a trigger held.
constexpr F32 TickSeconds = 0.032f;

/// A move value that is no number moves nothing.
F32 moveValue(F32 value) { return std::isfinite(value) ? value : 0.0f; }

} // namespace

FlyCamera::FlyCamera()
{
   mTypeMask |= CameraObjectType;
   mNetFlags |= Ghostable | ScopeAlways;
   mObjToWorld.setPosition(Point3F(0.0f, 0.0f, 0.0f));
}

bool FlyCamera::onNewDataBlock(GameBaseData* block)
{
   // A block of another class is refused before mFlyData is touched, so the old data stays in
   // place.
   FlyCameraData* data = dynamic_cast<FlyCameraData*>(block);
   if (!data)
      return false;
   mFlyData = data;
   return Parent::onNewDataBlock(block);
}

void FlyCamera::setPosition(const Point3F& position, const Point3F& rotation)
{
   // The angles are stored as given, and the base class's setTransform is called directly. The
   // override would read them back out of the matrix.
   mRotation = rotation;
   SceneObject::setTransform(cameraPoseMatrix(position, rotation));
}

void FlyCamera::setTransform(const MatrixF& transform)
{
   // Overwrites mRotation with the angles read from the matrix, so the next move turns on from
   // this pose.
   SceneObject::setTransform(cameraPoseFromMatrix(transform, &mRotation));
}

void FlyCamera::setRenderTransform(const MatrixF& transform)
{
   SceneObject::setRenderTransform(cameraPoseFromMatrix(transform));
}

void FlyCamera::setOrbitMode(const char* objectName, F32 minDistance)
{
   if (isGhost())
      return;
   SceneObject* object = dynamic_cast<SceneObject*>(Sim::findObject(objectName));
   if (!object)
   {
      Con::warnf("Cannot orbit non-existing object.");
      setFlyMode();
      return;
   }
   // Must come before the new object is registered: it clears the process order, which would undo
   // the setProcessAfter below.
   releaseOrbitObject();
   mOrbitPoint = object->getPosition();
   mMode = OrbitMode;
   // Only turns the camera towards the point; the orbit distance takes effect with the next move
   // that processTick gets.
   setPosition(getPosition(), cameraLookRotation(getPosition() - mOrbitPoint));
   mMinOrbitDist = minDistance;
   // A box whose max corner is (1, 2, 2) has length 3 and gives 4.5. The result may lie below the
   // minimum until processTick raises it.
   mCurOrbitDist = 1.5f * object->getObjBox().max.len();
   mOrbitObject = object;
   deleteNotify(object);
   if (auto* game = dynamic_cast<GameBase*>(object))
      setProcessAfter(game);
}

// Leaves mMode and mOrbitPoint alone, so callers set the mode themselves.
void FlyCamera::releaseOrbitObject()
{
   SceneObject* object = mOrbitObject;
   if (!object)
      return;
   clearProcessAfter();
   clearNotify(object);
   mOrbitObject = nullptr;
}

void FlyCamera::setFlyMode()
{
   if (isGhost())
      return;
   mMode = FlyMode;
   releaseOrbitObject();
}

void FlyCamera::onDeleteNotify(SimObject* object)
{
   Parent::onDeleteNotify(object);
   // Losing the orbited object ends orbit mode, but position and rotation stay, so the camera
   // flies on from where it was.
   if (object == mOrbitObject.getObject())
   {
      mOrbitObject = nullptr;
      mMode = FlyMode;
      clearProcessAfter();
   }
}

void FlyCamera::processTick(const Move* move)
{
   Parent::processTick(move);
   if (!move)
      return;

   // Compared in double precision, stored as the single-precision limit.
   const double pitch = double(mRotation.x) + double(moveValue(move->pitch));
   // A pitch of 1.39 plus a move of 0.02 gives 1.41 and is held at 1.3962.
   mRotation.x = pitch > double(MaxPitch) ? MaxPitch
                 : pitch < -double(MaxPitch) ? -MaxPitch
                                             : F32(pitch);
   mRotation.z += moveValue(move->yaw);

   const F32 x = moveValue(move->x);
   const F32 y = moveValue(move->y);
   const F32 z = moveValue(move->z);
   if (mMode == FlyMode)
   {
      F32 speed = gCameraMovementSpeed;
      if (move->trigger[0] || move->trigger[1])
         speed *= 2.0f;
      const MatrixF& current = getTransform();
      // The axes come from the transform before this tick's turn; the new rotation is only applied
      // by the setPosition below.
      const Point3F step = current.getColumn3(0) * x + current.getColumn3(1) * y +
                           current.getColumn3(2) * z;
      setPosition(getPosition() + step * (TickSeconds * speed), mRotation);
      return;
   }

   // Only y counts here, and triggers do not double it: at speed 40 a full forward move takes a
   // distance of 10 to 8.72.
   mCurOrbitDist -= y * gCameraMovementSpeed * TickSeconds;
   if (mCurOrbitDist < mMinOrbitDist)
      mCurOrbitDist = mMinOrbitDist;
   // Sets the new rotation first, because the view axis read from mObjToWorld below must already
   // be the turned one.
   setPosition(mOrbitPoint, mRotation);
   // Placed back along the new view without a further setTransform.
   mObjToWorld.setPosition(mOrbitPoint - mObjToWorld.getColumn3(1) * mCurOrbitDist);
}

void FlyCamera::interpolateTick(F32 delta)
{
   GameBase::interpolateTick(delta);
   // The pose is copied whole, not blended by delta, and going through setTransform keeps this
   // copy's mRotation in step as well.
   if (auto* server = dynamic_cast<FlyCamera*>(getServerObject()))
      setTransform(server->getTransform());
}

// Must stay matched with readPacketData: a value written here and not read there would shift
// whatever follows in the stream.
void FlyCamera::writePacketData(GameConnection*, BitStream* stream) { stream->writeFlag(true); }

void FlyCamera::readPacketData(GameConnection*, BitStream* stream) { stream->readFlag(); }

ConsoleMethod(FlyCamera, getPosition, const char*, 2, 2, "")
{
   return cameraPositionText(object->getTransform());
}

ConsoleMethod(FlyCamera, setOrbitMode, void, 4, 4, "")
{
   object->setOrbitMode(argv[2], strToFloat(argv[3]));
}

ConsoleMethod(FlyCamera, setFlyMode, void, 2, 2, "") { object->setFlyMode(); }
