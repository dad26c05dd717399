#include "app/gameGlue.h"

#include "audio/soundSystem.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/iTickable.h"
#include "editor/editorHooks.h"
#include "game/controlPlayer.h"
#include "game/processList.h"
#include "gui/core/guiCanvas.h"
#include "physics/vode.h"
#include "sim/gameConnection.h"

namespace {
F32 gMovementSpeed = 1.0f;
F32 gCameraFov = 90.0f;  ///< mirrors the applied field of view
F32 gCurrentFov = 90.0f;  ///< the field of view applied to the camera
F32 gTargetFov = 90.0f;   ///< where the zoom is heading
} // namespace

void initGameGlue()
{
   Con::addVariable("movementSpeed", TypeF32, &gMovementSpeed);
   Con::addVariable("cameraFov", TypeF32, &gCameraFov);
   SoundSystem::setListenerQuery(getCameraListenerPosition);
   GameConnection::setCameraFovSetter(setCameraFovNow);
   // Showing the cursor stops the controlled character; hiding it frees it.
   setPlayerMovementLockHook(lockControlPlayerMovement);
}

void runServerPass(U32 milliseconds)
{
   if (ProcessList::smPaused)
      return;
   vode::step(F32(milliseconds) / 1000.0f);
   gServerProcessList.advanceServerTime(milliseconds);
}

bool runClientPass(U32 milliseconds)
{
   updateShapeViewer();
   ITickable::advanceAllTime(milliseconds);
   bool ticked = gClientProcessList.advanceClientTime(milliseconds);
   if (GameConnection* connection = GameConnection::getConnectionToServer())
      connection->detectLag();
   SoundSystem::update();
   return ticked;
}

bool getCameraListenerPosition(MatrixF& transform, Point3F& position)
{
   GameConnection* connection = GameConnection::getConnectionToServer();
   if (!connection || !connection->getControlCameraTransform(0.0f, &transform))
      return false;
   position = connection->getCameraObject()->getPosition();
   return true;
}

void setCameraFovNow(F32 degrees) { gCurrentFov = gTargetFov = degrees; }
