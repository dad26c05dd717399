// The scripted game camera: stationary and path-following modes, the Vorn
// lock, the look-at pose and the script methods.
#include "game/camera.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "game/cameraMechanics.h"
#include "game/player.h"
#include "math/mOrientation.h"
#include "sceneGraph/pathManager.h"
#include "sceneGraph/simPath.h"

#include <cmath>

// Moves a scripted camera along a server path or holds it at a set pose. setFollowMode only notes
// the path's id; the path is looked up on first use, and advancePath then adds the elapsed time,
// asks getPathTransform for the pose and records whether the end has come. That end flag also
// decides when Vorn may move again. The ghost drives all this from advanceTime and copies the
// resulting transform, while the setters that scripts call do nothing on a ghost.
IMPLEMENT_CO_DATABLOCK(CameraData);
IMPLEMENT_CO_NETOBJECT(Camera);

F32 gCameraMovementSpeed = 40.0f;

namespace {

/// The party member whose movement a presentation may hold until its path
/// ends.
constexpr const char* VornName = "Vorn";

// Looked up by name at each use, so no pointer outlives the object; null if it is missing or no
// Player.
Player* findVorn() { return dynamic_cast<Player*>(Sim::findObject(VornName)); }

/// Milliseconds of dt seconds: never negative, saturating at the largest U32.
U32 pathMilliseconds(F32 dt)
{
   // The negated test also sends NaN to 0, and the upper bound keeps the conversion to U32 in
   // range. Fractions are dropped: 0.0169 s counts as 16 ms.
   const double ms = double(dt) * 1000.0;
   if (!(ms > 0.0))
      return 0;
   if (ms >= 4294967295.0)
      return 4294967295u;
   return U32(ms);
}

} // namespace

Camera::Camera()
{
   mTypeMask |= CameraObjectType;
   mNetFlags |= Ghostable | ScopeAlways;
   mObjToWorld.identity();
   mObjToWorld.setPosition(Point3F(0.0f, 0.0f, 100.0f));
}

void Camera::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("cutCamOnRangedAttack", TypeBool, Offset(mCutCamOnRangedAttack, Camera));
}

void Camera::consoleInit()
{
   Con::addVariable("Camera::movementSpeed", TypeF32, &gCameraMovementSpeed);
}

void Camera::setPosition(const Point3F& position, const Point3F& rotation)
{
   if (isGhost())
      return;
   mRotation = rotation;
   // The base version is called because Camera's own setTransform would reduce the finished pose a
   // second time.
   SceneObject::setTransform(cameraPoseMatrix(position, rotation));
}

void Camera::setTransform(const MatrixF& transform)
{
   if (isGhost())
      return;
   SceneObject::setTransform(cameraPoseFromMatrix(transform));
}

void Camera::setRenderTransform(const MatrixF& transform)
{
   if (isGhost())
      return;
   SceneObject::setRenderTransform(cameraPoseFromMatrix(transform, &mRotation));
}

void Camera::renderObject(SceneState*, SceneRenderImage*) { renderCameraEditBox(this); }

// --- modes -------------------------------------------------------------------------------

void Camera::setStationaryMode()
{
   if (!isGhost())
      mMode = StationaryMode;
}

void Camera::setFollowMode(S32 pathObjectId)
{
   if (isGhost())
      return;
   mMode = FollowMode;
   // Forces a fresh lookup, which also sets the path time to 0, so choosing the same path again
   // restarts it.
   mPathIndex = -1;
   // Cleared at once, so that a Vorn lock taken for this path is not released on the end of the
   // previous one.
   mReachedEnd = false;
   mPathObjectId = pathObjectId;
}

bool Camera::resolvePath()
{
   Path* path = dynamic_cast<Path*>(Sim::findObjectById(SimObjectId(mPathObjectId)));
   if (!path)
   {
      Con::warnf("Unable to retrieve path %d for dynamic object", mPathObjectId);
      return false;
   }
   const S32 index = path->getPathId();
   if (!gServerPathManager || !gServerPathManager->isValidPath(index) ||
       gServerPathManager->getKnotCount(index) == 0)
   {
      Con::warnf("Invalid PATH!!!");
      return false;
   }
   // Stored only after every check has passed. After a failure the index stays -1, and the next
   // use tries again and warns again.
   mPathIndex = index;
   mPathTime = 0;
   mLooping = path->isLooping();
   return true;
}

bool Camera::getPathTransform(Point3F* position, Point3F* forward, bool* posed)
{
   *posed = false;
   if (mPathIndex == -1 && !resolvePath())
      return false;
   // The path may have gone with a cleared manager since it was resolved.
   if (!gServerPathManager || !gServerPathManager->isValidPath(mPathIndex) ||
       gServerPathManager->getKnotCount(mPathIndex) == 0)
   {
      // Dropping the index makes the next call look the path up again, from time 0.
      mPathIndex = -1;
      Con::warnf("Invalid PATH!!!");
      return false;
   }

   // A looping path of 4000 ms at time 9500 is read at 1500, and a total of 0 avoids the modulo by
   // zero. A path that does not loop is held at its total, where the last pose is still delivered
   // although the result is false.
   const U32 total = gServerPathManager->getPathTotalTime(mPathIndex);
   bool endAhead = true;
   if (mLooping)
      mPathTime = total ? mPathTime % total : 0;
   else if (mPathTime >= total)
   {
      mPathTime = total;
      endAhead = false;
   }
   QuatF rotation;
   gServerPathManager->getPathPosition(mPathIndex, F64(mPathTime), *position, rotation);
   // Only the second column, the forward axis, is taken from the path's rotation.
   MatrixF rotationMatrix;
   rotation.setMatrix(&rotationMatrix);
   *forward = rotationMatrix.getColumn3(1);
   *posed = true;
   return endAhead;
}

void Camera::snapToPathStart()
{
   if (isGhost())
      return;
   mPathTime = 0;
   // Lets a script show the first pose before any time has passed; neither the mode nor the end
   // flag changes.
   if (mPathIndex == -1 && !resolvePath())
      return;
   Point3F position, forward;
   bool posed = false;
   if (getPathTransform(&position, &forward, &posed) && posed)
   {
      MatrixF pose = createOrientFromDir(forward);
      pose.setPosition(position);
      SceneObject::setTransform(pose);
   }
   mPathTime = 0;
}

void Camera::advancePath(F32 dt)
{
   // While paused neither the time nor the end flag moves, so the path resumes where it stopped.
   if (mMode == FollowMode && !mPaused)
   {
      // The sum wraps like the path clock always has.
      mPathTime += pathMilliseconds(dt);
      Point3F position, forward;
      bool posed = false;
      // An unusable path also counts as ended, so Vorn is not held for a path that cannot run.
      mReachedEnd = !getPathTransform(&position, &forward, &posed);
      // Tested apart from the end flag, because the last pose must still be applied when the end
      // is reached.
      if (posed)
      {
         // Oriented from the forward direction alone, so the camera never
         // rolls whatever the path's rotation.
         MatrixF pose = createOrientFromDir(forward);
         pose.setPosition(position);
         SceneObject::setTransform(pose);
      }
   }
   // Outside the block above, so a stationary or paused camera releases the lock too if the flag
   // is already set. The flag starts out true, so setFollowMode has to come before the next
   // advance for the lock to hold.
   if (mVornLock && mReachedEnd)
   {
      // If Vorn cannot be found the lock stays set, and the release is tried again on the next
      // call.
      if (Player* vorn = findVorn())
      {
         vorn->setMovementLocked(false);
         mVornLock = false;
      }
   }
}

void Camera::lockVornUntilPathEnd()
{
   mVornLock = true;
   if (Player* vorn = findVorn())
      vorn->setMovementLocked(true);
}

void Camera::advanceTime(F32 dt)
{
   Camera* server = dynamic_cast<Camera*>(getServerObject());
   if (!server)
      return;
   // Advanced first, so the ghost takes this step's pose and not the previous one.
   server->advancePath(dt);
   // The base version is needed here, since Camera's own setTransform returns at once on a ghost.
   SceneObject::setTransform(server->getTransform());
}

void Camera::setLookAtPlayer(const char* objectName, F32 distance, F32 height)
{
   if (isGhost())
      return;
   SceneObject* object = dynamic_cast<SceneObject*>(Sim::findObject(objectName));
   if (!object)
   {
      Con::warnf("Cannot find non-existing object.");
      return;
   }
   // Leaves follow mode, or the next advancePath would overwrite this pose.
   mMode = StationaryMode;
   const MatrixF& transform = object->getTransform();
   const Point3F base = transform.getPosition();
   const Point3F forward = transform.getColumn3(1);
   Point3F point = base + forward * distance;
   point.z += height;
   // The height cancels out, so the look vector is forward times distance. From base (0, 0, 0)
   // with forward (0, 1, 0), distance 3 and height 2, the camera stands at (0, 3, 2) and v is (0,
   // 3, 0).
   const Point3F v = point - (base + Point3F(0.0f, 0.0f, height));
   setPosition(point, cameraLookRotation(v));
}

// --- script methods --------------------------------------------------------------------------

ConsoleMethod(Camera, getPosition, const char*, 2, 2, "")
{
   return cameraPositionText(object->getTransform());
}

ConsoleMethod(Camera, setStationaryMode, void, 2, 2, "") { object->setStationaryMode(); }

ConsoleMethod(Camera, setFollowMode, void, 3, 4, "")
{
   // The optional second value has never been used.
   object->setFollowMode(strToInt(argv[2]));
}

ConsoleMethod(Camera, setLookAtPlayer, void, 5, 5, "")
{
   object->setLookAtPlayer(argv[2], strToFloat(argv[3]), strToFloat(argv[4]));
}

ConsoleMethod(Camera, reachedEndOfPath, bool, 2, 2, "") { return object->reachedEndOfPath(); }

ConsoleMethod(Camera, getFacingDirection, const char*, 2, 2, "")
{
   return cameraVectorText(object->getTransform().getColumn3(1));
}

// The working versions are the follow camera's; a Camera accepts them so
// that scripts can treat both alike.
ConsoleMethod(Camera, setFacingDirection, void, 3, 3, "") {}
ConsoleMethod(Camera, forceAcquiredOnLoad, void, 2, 2, "") {}
