// The three level intros, which lift the loading screen once a level has
// loaded: the level intro (states 94-104), the first-time level intro with
// its title text, splash picture and sound (111-124), and the new game's
// neighbourhood intro, which waits for the front-end movie and flies along a
// path (83-93).
//
// Each covers the screen with a frozen picture (FullScreenFadeoutBitmap,
// held opaque), makes the play screen the content under it, frees what the
// loading left behind and lets the picture fade away.  A level intro given a
// marker then flies levelIntroCam from the marker to the regular camera on
// the two-marker interpolation path; the neighbourhood intro flies a path of
// the level's own and then on to its camera.  All end by telling script
// "DoneLevelIntro"; the camera flight leaves levelIntroCam the connection's
// camera until the game's "setNormalGameplayCamera" changes it.
//
// Whether a level intro flies is settled when the flight is prepared: a
// marker and a camera object must exist then (a camera name naming nothing
// means no flight, as no marker does).  From there on the intro follows that
// decision, so a marker deleted in mid-intro cannot leave the intro camera
// held at its start.
#include "game/presentation/presentationManager.h"

#include "audio/soundSystem.h"
#include "console/console.h"
#include "console/sim.h"
#include "core/resourceManager.h"
#include "dgl/textureManager.h"
#include "game/camera.h"
#include "game/presentation/flash/guiFlash.h"
#include "game/presentation/guiFadeBitmapCtrls.h"
#include "game/presentation/guiRevealCtrls.h"
#include "game/shapeBase.h"
#include "gui/core/guiCanvas.h"
#include "gui/markup/guiMLTextCtrl.h"
#include "platform/platform.h"
#include "platformSDL/loadingAdjunct.h"
#include "sceneGraph/simPath.h"
#include "sim/gameConnection.h"

#include <cmath>

GameConnection* localClientConnection()
{
   return dynamic_cast<GameConnection*>(NetConnection::getLocalClientConnection());
}

namespace {

template <class T> T* findNamed(const char* name)
{
   return name ? dynamic_cast<T*>(Sim::findObject(name)) : nullptr;
}

/// Unreferenced resources and textures go once the level is in.
void freeMemory()
{
   if (ResourceMgr* resources = ResourceMgr::getShared())
      resources->purgeUnreferenced();
   TextureManager::flush(false);
}

/// Releases the loading screen's thread when it runs; true when it did.
bool stopLoadingScreen()
{
   if (!isLoadingAdjunctRunning())
      return false;
   releaseLoadingAdjunct(false);
   return true;
}

void resumeDialogSound()
{
   SoundSystem::pauseInGameForDialog(false);
   SoundSystem::pauseInGameDialogNoPauseProps(false);
}

void resumeAmbience()
{
   SoundSystem::pauseAmbience(false);
   SoundSystem::startAmbience();
}

void resumeLevelSound()
{
   SoundSystem::stopMusic();
   resumeAmbience();
   resumeDialogSound();
}

/// "\n<label>: x \ty \tz\n", then one warning for each coordinate that is
/// nearly 0.
void printPosition(const char* label, const char* what, const Point3F& p)
{
   Con::printf("\n%s: %f \t%f \t%f\n", label, p.x, p.y, p.z);
   const F32 coordinates[3] = {p.x, p.y, p.z};
   for (F32 c : coordinates)
      if (std::fabs(c) < 0.01f)
         Con::warnf("GuiPresentationManager: %s coordinate below 0.01", what);
}

} // namespace

// --- starts -------------------------------------------------------------------------------

void GuiPresentationManager::startLevelIntroRun(const char* markerName, const char* cameraName,
                                                S32 firstState)
{
   startRun();
   setCursorShown(false);
   introMarker = findNamed<Marker>(markerName);
   introCamera = markerName ? findNamed<ShapeBase>(cameraName) : nullptr;
   mIntroFlight = false;
   state = firstState;
}

void GuiPresentationManager::beginLevelIntro(const char* markerName, const char* cameraName)
{
   endTakenOverCombat();
   startLevelIntroRun(markerName, cameraName, 94);
}

void GuiPresentationManager::beginFirstTimeLevelIntro(const char* text, const char* sound,
                                                      const char* markerName,
                                                      const char* cameraName)
{
   endTakenOverCombat();
   startRun();
   storeText(introText, sizeof(introText), text, "the intro text");
   storeText(introSound, sizeof(introSound), sound, "the intro sound");
   // startLevelIntroRun would forget a cut text's warning.
   const bool warned = mWarned;
   startLevelIntroRun(markerName, cameraName, 111);
   mWarned = warned;
}

void GuiPresentationManager::beginHoodIntro(S32 pathId, const char* cameraName)
{
   endTakenOverCombat();
   startRun();
   hoodCamera = findNamed<ShapeBase>(cameraName);
   hoodPathId = pathId;
   setCursorShown(false);
   state = 83;
}

// --- shared steps ---------------------------------------------------------------------------

void GuiPresentationManager::coverScreen(bool takeScreenShot)
{
   GuiFadeoutBitmapCtrl* cover = need<GuiFadeoutBitmapCtrl>(FullScreenFadeoutBitmap);
   if (!cover)
      return;
   GuiControl* top = cover;
   while (GuiControl* parent = top->getParent())
      top = parent;
   if (GuiCanvas* canvas = getCanvas())
      top->resize(canvas->getPosition(), canvas->getExtent());
   if (takeScreenShot)
      cover->takeScreenShotAndSetAsTexture();
   cover->setVisible(true);
   cover->resetWakeTime();
   cover->setPaused(true);
   cover->setAlpha(255);
}

void GuiPresentationManager::revealScreen()
{
   if (GuiFadeoutBitmapCtrl* cover = need<GuiFadeoutBitmapCtrl>(FullScreenFadeoutBitmap))
   {
      cover->resetWakeTime();
      cover->setPaused(false);
   }
}

bool GuiPresentationManager::buildInterpolationPath(const MatrixF& from, const MatrixF& to,
                                                    const char* msToNext)
{
   Marker* first = need<Marker>(LevelStartInterpolationPathM0);
   Marker* second = need<Marker>(LevelStartInterpolationPathM1);
   Path* path = need<Path>(LevelStartInterpolationPath);
   if (!first || !second || !path)
      return false;
   first->setTransform(from);
   second->setTransform(to);
   first->setDataField(StringTable->insert("msToNext"), nullptr, msToNext);
   path->buildServerPath();
   return true;
}

bool GuiPresentationManager::prepareFlight(const MatrixF& from, const MatrixF& to)
{
   Camera* camera = need<Camera>(LevelIntroCam);
   GameConnection* connection = localClientConnection();
   if (!camera || !connection)
   {
      if (camera)
         warnMissing("LocalClientConnection");
      return false;
   }
   if (!buildInterpolationPath(from, to, "2000"))
      return false;
   camera->setFollowMode(S32(bound<Path>(LevelStartInterpolationPath)->getId()));
   camera->snapToPathStart();
   camera->setPathPaused(true);
   connection->setCameraObject(camera);
   return true;
}

void GuiPresentationManager::startFlight()
{
   if (Camera* camera = need<Camera>(LevelIntroCam))
      camera->setPathPaused(false);
}

bool GuiPresentationManager::flightArrived()
{
   Camera* camera = need<Camera>(LevelIntroCam);
   return !camera || camera->reachedEndOfPath();
}

void GuiPresentationManager::enterLevel()
{
   GuiCanvas* canvas = getCanvas();
   if (GuiControl* play = bound<GuiControl>(PlayGuiBase); canvas && play)
      canvas->setContent(play);
   renderWorld = true;
}

bool GuiPresentationManager::introWaitOver(F32 dt)
{
   introTimer += dt;
   if (introTimer <= introWait)
      return false;
   introTimer = 0.0f;
   return true;
}

// --- level intro ------------------------------------------------------------------------------

void GuiPresentationManager::stepLevelIntro(F32 dt)
{
   switch (state)
   {
   case 94:
      coverScreen(false);
      introTimer = 0.0f;
      state = 95;
      break;
   case 95:
      if (introWaitOver(dt))
         state = 96;
      break;
   case 96:
      if (!introMarker || !introCamera)
      {
         state = 98;
         break;
      }
      printPosition("marker", "marker", introMarker->getPosition());
      printPosition("regcam", "camera", introCamera->getPosition());
      mIntroFlight = prepareFlight(introMarker->getTransform(), introCamera->getTransform());
      state = 97;
      break;
   case 97:
      state = 98;
      break;
   case 98:
      enterLevel();
      state = 99;
      evaluateScript("moveMap.push();");
      evaluateScript("StopLoadingGuiFlash();");
      freeMemory();
      break;
   case 99:
      stopLoadingScreen();
      if (GuiFadeoutBitmapCtrl* cover = need<GuiFadeoutBitmapCtrl>(FullScreenFadeoutBitmap))
         cover->takeScreenShotAndSetAsTexture();
      revealScreen();
      state = 100;
      break;
   case 100:
   {
      GuiFadeoutBitmapCtrl* cover = need<GuiFadeoutBitmapCtrl>(FullScreenFadeoutBitmap);
      if (cover && !cover->isDone())
         break;
      introTimer = 0.0f;
      state = mIntroFlight ? 101 : 104;
      Con::executef("TestForNarratorCommentsOnLevelReEntry");
      Con::executef("TestToTurnOnTutorial");
      break;
   }
   case 101:
      if (introWaitOver(dt))
         state = 102;
      break;
   case 102:
      startFlight();
      state = 103;
      break;
   case 103:
      if (!flightArrived())
         break;
      state = 104;
      Con::executef("setNormalGameplayCamera");
      break;
   case 104:
      state = 0;
      Con::executef("DoneLevelIntro");
      setVisible(FullScreenFadeoutBitmap, false);
      setCursorShown(true);
      resumeLevelSound();
      break;
   default:
      break;
   }
}

// --- first-time level intro -------------------------------------------------------------------

void GuiPresentationManager::stepFirstTimeIntro(F32 dt)
{
   switch (state)
   {
   case 111:
      coverScreen(false);
      state = 112;
      break;
   case 112:
      if (introWaitOver(dt))
         state = 113;
      break;
   case 113:
      if (introMarker && introCamera)
      {
         mIntroFlight = prepareFlight(introMarker->getTransform(), introCamera->getTransform());
         state = 114;
      }
      else
         state = 115;
      break;
   case 114:
      state = 115;
      break;
   case 115:
      freeMemory();
      enterLevel();
      state = 116;
      evaluateScript("moveMap.push();");
      break;
   case 116:
   {
      stopLoadingScreen();
      if (GuiFadeoutBitmapCtrl* cover = need<GuiFadeoutBitmapCtrl>(FullScreenFadeoutBitmap))
         cover->takeScreenShotAndSetAsTexture();
      if (GuiMLTextCtrl* text = need<GuiMLTextCtrl>(LevelIntroText))
      {
         text->setText(introText, U32(strLength(introText)));
         text->setVisible(true);
         text->reflow();
      }
      state = 117;
      evaluateScript("LevelIntroText.forceResize();");
      splashTimer = 0.0f;
      splashTime = 0.0f;
      if (GuiFadeinAlphaBitmapCtrl* splash = need<GuiFadeinAlphaBitmapCtrl>(LevelIntroSplash))
      {
         splash->setVisible(true);
         splash->resetWakeTime();
         splashTime = F32(splash->getFadeinTime()) * 0.001f;
      }
      SoundSystem::playEvent(introSound);
      break;
   }
   case 117:
      splashTimer += dt;
      if (splashTimer >= splashTime)
         state = 119;
      break;
   case 119:
      revealScreen();
      state = 120;
      break;
   case 120:
   {
      GuiFadeoutBitmapCtrl* cover = need<GuiFadeoutBitmapCtrl>(FullScreenFadeoutBitmap);
      if (cover && !cover->isDone())
         break;
      introTimer = 0.0f;
      state = mIntroFlight ? 121 : 124;
      break;
   }
   case 121:
      if (introWaitOver(dt))
         state = 122;
      break;
   case 122:
      startFlight();
      state = 123;
      break;
   case 123:
      if (!flightArrived())
         break;
      state = 124;
      Con::executef("setNormalGameplayCamera");
      break;
   case 124:
      state = 0;
      Con::executef("DoneLevelIntro");
      setCursorShown(true);
      setVisible(FullScreenFadeoutBitmap, false);
      setVisible(LevelIntroText, false);
      setVisible(LevelIntroSplash, false);
      resumeLevelSound();
      break;
   default:
      break;
   }
}

// --- neighbourhood intro ----------------------------------------------------------------------

void GuiPresentationManager::stepHoodIntro(F32)
{
   switch (state)
   {
   case 83:
   {
      freeMemory();
      if (stopLoadingScreen())
      {
         Con::executef("StartedYourHoodIntroMovie");
         if (state != 83)
            break;
      }
      // Not bound is no warning: the wait just ends.
      GuiFlash* movie = bound<GuiFlash>(FEFlash);
      if (!movie || !movie->isPlaying() || movie->getFlashVariable("_root.screenshot") == "true")
         state = 84;
      break;
   }
   case 84:
   {
      coverScreen(true);
      slide(FlashSlideInMovieGuiSlider, false, 0.0f);
      setVisible(FlashSlideInMovieGuiSlider, false);
      Camera* camera = need<Camera>(LevelIntroCam);
      GameConnection* connection = localClientConnection();
      if (camera)
      {
         camera->setFollowMode(hoodPathId);
         camera->snapToPathStart();
         camera->setPathPaused(true);
         if (connection)
            connection->setCameraObject(camera);
      }
      SoundSystem::stopMusic();
      state = 85;
      break;
   }
   case 85:
      state = 86;
      break;
   case 86:
      enterLevel();
      state = 87;
      Con::executef("YourHoodIntro_DeleteMainMenu");
      resumeDialogSound();
      resumeAmbience();
      break;
   case 87:
      revealScreen();
      state = 88;
      break;
   case 88:
   {
      GuiFadeoutBitmapCtrl* cover = need<GuiFadeoutBitmapCtrl>(FullScreenFadeoutBitmap);
      if (cover && !cover->isDone())
         break;
      state = 89;
      Con::executef("TestToTurnOnTutorial");
      setVisible(FullScreenFadeoutBitmap, false);
      break;
   }
   case 89:
      startFlight();
      SoundSystem::playEvent("dovik_ep2/Hood/music/sting_hood_tutorial_intro");
      state = 90;
      break;
   case 90:
      if (flightArrived())
         state = 91;
      break;
   case 91:
   {
      // Without the hood camera there is nowhere to fly on to.
      Camera* camera = need<Camera>(LevelIntroCam);
      if (!camera || !hoodCamera)
      {
         state = 93;
         break;
      }
      if (buildInterpolationPath(camera->getTransform(), hoodCamera->getTransform(), "2000"))
      {
         camera->setFollowMode(S32(bound<Path>(LevelStartInterpolationPath)->getId()));
         camera->setPathPaused(false);
         state = 92;
      }
      else
         state = 93;
      break;
   }
   case 92:
      if (flightArrived())
         state = 93;
      break;
   case 93:
      state = 0;
      Con::executef("setNormalGameplayCamera");
      Con::executef("DoneLevelIntro");
      setCursorShown(true);
      break;
   default:
      break;
   }
}
