#include "app/gameGlue.h"

#include "audio/soundSystem.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/iTickable.h"
#include "editor/editorHooks.h"
#include "game/processList.h"
#include "physics/vode.h"
#include "sim/gameConnection.h"

namespace {
F32 gMovementSpeed = 1.0f;
F32 gCameraFov = 90.0f;  ///< mirrors the applied field of view
} // namespace

void initGameGlue()
{
   Con::addVariable("movementSpeed", TypeF32, &gMovementSpeed);
   Con::addVariable("cameraFov", TypeF32, &gCameraFov);
   vode::init();
   SoundSystem::setListenerQuery(getCameraListenerPosition);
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
      connection->checkLagIndicator();
   SoundSystem::update();
   return ticked;
}

bool getCameraListenerPosition(MatrixF&, Point3F&)
{
   // The control camera comes with the game connection; until it exists no
   // connection has a camera to follow.
   return false;
}
