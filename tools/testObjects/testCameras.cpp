// Script functions that reach the cameras' and the character's C++
// operations (the presentation manager's calls), for golden scripts
// (scriptrun registers them; the game never does).
#include "console/console.h"
#include "console/sim.h"
#include "game/camera.h"
#include "game/cameraFX.h"
#include "game/flyCamera.h"
#include "game/pathCamera.h"
#include "sim/moveManager.h"
#include "game/player.h"
#include "platform/platform.h"

namespace {

Camera* findCamera(const char* name)
{
   Camera* camera = dynamic_cast<Camera*>(Sim::findObject(name));
   if (!camera)
      Con::errorf("%s is no Camera", name);
   return camera;
}

} // namespace

ConsoleFunction(testCameraLockVorn, void, 2, 2, "testCameraLockVorn(camera)")
{
   if (Camera* camera = findCamera(argv[1]))
      camera->lockVornUntilPathEnd();
}

ConsoleFunction(testCameraSetPaused, void, 3, 3, "testCameraSetPaused(camera, paused)")
{
   if (Camera* camera = findCamera(argv[1]))
      camera->setPathPaused(strToBool(argv[2]));
}

ConsoleFunction(testCameraSnapToPathStart, void, 2, 2, "testCameraSnapToPathStart(camera)")
{
   if (Camera* camera = findCamera(argv[1]))
      camera->snapToPathStart();
}

/// The path time in ms.
ConsoleFunction(testCameraPathTime, S32, 2, 2, "testCameraPathTime(camera)")
{
   Camera* camera = findCamera(argv[1]);
   return camera ? S32(camera->getPathTime()) : -1;
}

ConsoleFunction(testIsMovementLocked, bool, 2, 2, "testIsMovementLocked(player)")
{
   Player* player = dynamic_cast<Player*>(Sim::findObject(argv[1]));
   return player && player->isMovementLocked();
}

/// The pitch, 0 and yaw a fly camera keeps.
ConsoleFunction(testCameraRotation, const char*, 2, 2, "testCameraRotation(flyCamera)")
{
   FlyCamera* camera = dynamic_cast<FlyCamera*>(Sim::findObject(argv[1]));
   if (!camera)
      return "";
   const Point3F& r = camera->getRotation();
   char* buffer = Con::getReturnBuffer(64);
   strFormat(buffer, 64, "%g %g %g", r.x, r.y, r.z);
   return buffer;
}

/// The orbit distance of a fly camera.
ConsoleFunction(testCameraOrbitDistance, F32, 2, 2, "testCameraOrbitDistance(flyCamera)")
{
   FlyCamera* camera = dynamic_cast<FlyCamera*>(Sim::findObject(argv[1]));
   return camera ? camera->getOrbitDistance() : -1.0f;
}

/// One tick of a camera with a move of "x y z yaw pitch trigger0" (values
/// that are no numbers stay as the text gives them, "nan" included).
ConsoleFunction(testCameraTick, void, 3, 3, "testCameraTick(camera, move)")
{
   GameBase* camera = dynamic_cast<GameBase*>(Sim::findObject(argv[1]));
   if (!camera)
      return;
   Move move = {};
   S32 trigger = 0;
   strScan(argv[2], "%g %g %g %g %g %d", &move.x, &move.y, &move.z, &move.yaw, &move.pitch,
           &trigger);
   move.trigger[0] = trigger != 0;
   camera->processTick(&move);
}

/// "base count position state target-or-none front-knot-speed" of a path
/// camera.
ConsoleFunction(testPathCameraState, const char*, 2, 2, "testPathCameraState(pathCamera)")
{
   PathCamera* camera = dynamic_cast<PathCamera*>(Sim::findObject(argv[1]));
   if (!camera)
      return "";
   char* buffer = Con::getReturnBuffer(128);
   char target[32] = "none";
   if (camera->hasTarget())
      strFormat(target, sizeof(target), "%g", camera->getTarget());
   strFormat(buffer, 128, "base %d count %d position %g state %d target %s speed %g",
             camera->getNodeBase(), camera->getNodeCount(), camera->getPathPosition(),
             S32(camera->getState()), target, camera->getFrontSpeed());
   return buffer;
}

/// Whether the camera still waits to free Vorn.
ConsoleFunction(testCameraVornLock, bool, 2, 2, "testCameraVornLock(camera)")
{
   Camera* camera = findCamera(argv[1]);
   return camera && camera->isVornLocked();
}

/// Adds a shake of that many seconds to the player's view (x and y, one unit
/// at 10 per second).
ConsoleFunction(testCameraFXAddShake, void, 2, 2, "testCameraFXAddShake(seconds)")
{
   CameraShakeData data;
   data.shakeDuration = strToFloat(argv[1]);
   data.shakeAmplitude = 1.0f;
   gCameraFXManager.addFX(data.createShake());
}

/// The combined transform of the effects, as the view multiplied it in at
/// the last frame: position, then rotation axis and angle in radians.
ConsoleFunction(testCameraFXTransform, const char*, 1, 1, "testCameraFXTransform()")
{
   const MatrixF& transform = gCameraFXManager.getTransform();
   const Point3F position = transform.getPosition();
   const AngAxisF rotation(transform);
   char* buffer = Con::getReturnBuffer(128);
   strFormat(buffer, 128, "%g %g %g %g %g %g %g", position.x, position.y, position.z,
             rotation.axis.x, rotation.axis.y, rotation.axis.z, rotation.angle);
   return buffer;
}

/// The effects on the player's view.
ConsoleFunction(testCameraFXCount, S32, 1, 1, "testCameraFXCount()")
{
   return S32(gCameraFXManager.getCount());
}
