/*
 * Ties the simulation to the screen: it hands other parts of the engine the callbacks they ask
 * through, advances the server and client worlds by a frame's time, and keeps the camera's field
 * of view. The zoom lives in shared file-level angles: a setter moves the target, and each camera
 * query eases the applied angle toward it before filling in the view. Drawing the world reserves a
 * stencil bit, which shapes read back through a query. initGameGlue comes first, since it installs
 * these callbacks.
 */
#include "app/gameGlue.h"

#include "audio/soundSystem.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/iTickable.h"
#include "editor/showTSShape.h"
#include "game/cameraFX.h"
#include "game/gameTSCtrl.h"
#include "game/controlPlayer.h"
#include "game/combat/playtestLog.h"
#include "game/presentation/presentationManager.h"
#include "core/frameAllocator.h"
#include "game/guiTSControl.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneGraph.h"
#include "math/mMathFn.h"
#include "platform/platformTime.h"
#include "game/processList.h"
#include "game/shapeBase.h"
#include "gui/core/guiCanvas.h"
#include "physics/vode.h"
#include "sim/gameConnection.h"

namespace {
F32 gMovementSpeed = 1.0f;
F32 gCameraFov = 90.0f;  ///< mirrors the applied field of view
F32 gCurrentFov = 90.0f;  ///< the field of view applied to the camera
F32 gTargetFov = 90.0f;   ///< where the zoom is heading
F32 gDefaultFov = 90.0f;
S32 gZoomSpeed = 500;     ///< milliseconds for a 90-degree change; 0 jumps
U32 gLastBlendTime = 0;   ///< virtual clock at the previous zoom step
U32 gStencilBit = 0;      ///< reserved for this frame's planar shadows

// Holds an angle within 1 to 179 degrees; a NaN fails the first comparison and gives 1.
F32 clampFov(F32 degrees) { return degrees >= 1.0f ? (degrees <= 179.0f ? degrees : 179.0f) : 1.0f; }
} // namespace

void initGameGlue()
{
   Con::addVariable("movementSpeed", TypeF32, &gMovementSpeed);
   Con::addVariable("cameraFov", TypeF32, &gCameraFov);
   // Both logs are named after the moment the game starts.
   initFileAccessLog();
   initPlaytestLog();
   SoundSystem::setListenerQuery(getCameraListenerPosition);
   GameConnection::setCameraFovSetter(setCameraFovNow);
   ShapeBase::setCameraFovSetter(setCameraFovNow);
   ShapeBase::setTranslucencyQuery(areTranslucentsOn);
   ShapeBase::setShadowStencilBitQuery(getWorldStencilBit);
   GameTSCtrl::setCameraQueryFiller(fillCameraQuery);
   GameTSCtrl::setWorldDrawer(drawWorld);
   // Showing the cursor stops the controlled character; hiding it frees it.
   setPlayerMovementLockHook(lockControlPlayerMovement);
}

// A pause stops the physics and the server's ticks together. Physics takes seconds, so a step of
// 32 ms goes in as 0.032.
void runServerPass(U32 milliseconds)
{
   if (ProcessList::smPaused)
      return;
   vode::step(F32(milliseconds) / 1000.0f);
   gServerProcessList.advanceServerTime(milliseconds);
}

// The shape viewer runs on elapsed, the rest on the scaled step: at a $timeScale of 0.5, a 20 ms
// frame passes 20 and 10. Sound comes last, after the objects have moved.
bool runClientPass(U32 milliseconds, U32 elapsed)
{
   ShowTSShape::advanceAll(elapsed);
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

// Moving both angles together ends a zoom in progress, leaving the next update nothing to blend.
void setCameraFovNow(F32 degrees) { gCurrentFov = gTargetFov = degrees; }

// A negative speed would turn the blend step away from the target, so the range starts at zero.
void setZoomSpeed(S32 milliseconds) { gZoomSpeed = mClamp(milliseconds, 0, 2000); }

void setTargetFov(F32 degrees) { gTargetFov = clampFov(degrees); }

void setDefaultFov(F32 degrees)
{
   gDefaultFov = clampFov(degrees);
   // A view at rest heads for the new default; a zoom under way keeps its own target.
   if (gCurrentFov == gTargetFov)
      gTargetFov = gDefaultFov;
}

S32 getZoomSpeed() { return gZoomSpeed; }
F32 getTargetFov() { return gTargetFov; }
F32 getCurrentFov() { return gCurrentFov; }
F32 getDefaultFov() { return gDefaultFov; }

void updateCameraFov()
{
   const U32 now = getVirtualMilliseconds();
   if (gCurrentFov != gTargetFov)
   {
      const S32 elapsed = S32(now - gLastBlendTime);
      if (gZoomSpeed == 0 || elapsed <= 0)
         gCurrentFov = gTargetFov;
      else
      {
         // A 90-degree change takes the zoom speed in milliseconds.
         const F32 step = F32(elapsed) / F32(gZoomSpeed) * 90.0f;
         // At a zoom speed of 500, 16 ms give a step of 2.88 degrees, so 90 heading for 45 becomes
         // 87.12. A step that would pass the target lands exactly on it, which ends the zoom.
         if (gCurrentFov < gTargetFov)
            gCurrentFov = gCurrentFov + step >= gTargetFov ? gTargetFov : gCurrentFov + step;
         else
            gCurrentFov = gCurrentFov - step <= gTargetFov ? gTargetFov : gCurrentFov - step;
      }
   }

   if (GameConnection* connection = GameConnection::getConnectionToServer())
   {
      // Asked before the angle is set, because a refusal means reading back the angle actually in
      // force. That angle becomes the target too, so the zoom stops there.
      const bool accepted = connection->isValidControlCameraFov(gCurrentFov);
      connection->setControlCameraFov(clampFov(gCurrentFov));
      F32 actual;
      if (!accepted && connection->getControlCameraFov(&actual))
         gCurrentFov = gTargetFov = actual;
   }
   gCameraFov = gCurrentFov;
   // Stamped even when nothing zooms, so a later zoom counts only the time since the last query,
   // not the whole idle spell.
   gLastBlendTime = now;
}

bool fillCameraQuery(CameraQuery* query)
{
   GameConnection* connection = GameConnection::getConnectionToServer();
   if (!connection)
      return false;
   // The zoom moves first, so the field of view read back below is this frame's.
   updateCameraFov();
   MatrixF transform;
   if (!connection->getControlCameraTransform(0.032f, &transform))
      return false;
   // Effects such as a shake act in the camera's own frame.
   transform.mul(gCameraFXManager.getTransform());
   F32 fov;
   if (!connection->getControlCameraFov(&fov))
      return false;
   query->cameraMatrix = transform;
   query->object = connection->getControlObject();
   query->nearPlane = 0.1f;
   query->farPlane = 1000.0f;
   // The query takes radians: 90 degrees become about 1.5708.
   query->fov = F32(F64(fov) * 0.017453292519943295);
   query->ortho = false;
   return true;
}

U32 getWorldStencilBit() { return gStencilBit; }

void drawWorld()
{
   if (!GuiPresentationManager::getInstance()->getRenderWorld())
      return;
   // Returning the mark to zero releases all frame allocations, so none may be held across a world
   // draw.
   FrameAllocator::setWaterMark(0);
   clearBuffers(ClearDepthBuffer | ClearStencilBuffer, 0.0f, 0.0f, 0.0f, 0.0f);
   resetStencilBits();
   // Reserved after the reset and before the scene renders, so shapes asking through
   // getWorldStencilBit get this frame's bit.
   gStencilBit = allocStencilBits(1);
   pushRenderState();
   setDepthFunc(4);  // less or equal
   setCullMode(0);   // both faces
   // Into OpenGL now: the shapes' meshes bind their own shaders, which leave
   // depth testing as they find it.
   prepareDraw(PrepareAll);
   if (gClientSceneGraph)
      gClientSceneGraph->renderScene(U32(-1));
   popRenderState();
   FrameAllocator::setWaterMark(0);
}
