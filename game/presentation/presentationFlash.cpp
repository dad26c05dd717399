// The Flash cut scene or mini-game transition (states 16-26): the border
// closes, the movie panel slides in over the game view with a sound, the
// world is not drawn while the movie covers it, the movie plays, and the game
// view slides back once it is over.  A cut scene runs its after-movie script
// as soon as the movie ends; a mini-game keeps the cursor, loops its movie
// until the movie declares itself done, and runs the script at the very end.
// The same transition plays the movie script queues for the end of a won
// battle.
#include "game/presentation/presentationManager.h"

#include "audio/soundSystem.h"
#include "console/console.h"
#include "game/combat/gameState.h"
#include "game/presentation/flash/guiFlash.h"
#include "game/presentation/guiRevealCtrls.h"
#include "gui/containers/guiPanelCtrl.h"
#include "platform/platform.h"

void GuiPresentationManager::beginFlashSlideTransition(const char* movie,
                                                       const char* afterMovie, bool miniGame,
                                                       const char* final)
{
   // Takes over whatever runs.
   endTakenOverCombat();
   startRun();
   storeText(cutSceneMovie, sizeof(cutSceneMovie), movie, "the movie");
   storeText(afterMovieScript, sizeof(afterMovieScript), afterMovie, "the after-movie script");
   storeText(finalScript, sizeof(finalScript), final, "the final script");
   isMiniGame = miniGame;
   if (!isMiniGame)
      flashMouseHide();
   useBorder(RegularBorderGui, true);
   showBorder();
   state = 16;
   Con::executef("ClearPopups");
}

void GuiPresentationManager::skipFlashCutScene()
{
   // The neighbourhood intro waits for the front-end movie in 83.
   if (state == 83)
   {
      state = 84;
      return;
   }
   if (state != 22)
      return;
   if (GuiFlash* flash = need<GuiFlash>(FlashSlideInScreen))
      flash->stopMovie();
}

void GuiPresentationManager::setEndOfCombatEncounterNIS(const char* movie, const char* script)
{
   storeText(nisMovie, sizeof(nisMovie), movie, "the queued movie");
   storeText(nisScript, sizeof(nisScript), script, "the queued movie's script");
   nisPending = true;
}

bool GuiPresentationManager::beginQueuedNIS()
{
   if (!nisPending)
      return false;
   startRun();
   useBorder(RegularBorderGui, true);
   showBorder();
   strCopy(cutSceneMovie, nisMovie);
   strCopy(afterMovieScript, nisScript);
   finalScript[0] = '\0';
   isMiniGame = false;
   flashMouseHide();
   state = 16;
   return true;
}

void GuiPresentationManager::stepFlash(F32 dt)
{
   switch (state)
   {
   case 16:
      if (!closeBorder(dt))
         break;
      flashTimer = 0.0f;
      // The movie panel ends hidden whatever it was; the game view is in
      // place and visible at once.
      slide(FlashSlideInMovieGuiSlider, true, 0.0f);
      slide(FlashSlideInMovieGuiSlider, false, 0.0f);
      if (GuiSlideInCtrl* slider = need<GuiSlideInCtrl>(PlayGuiSlider))
         slider->setSlideFrom(GuiSlideInCtrl::Left);
      slide(PlayGuiSlider, true, 0.0f);
      state = 17;
      break;
   case 17:
      if (GuiFlash* flash = need<GuiFlash>(FlashSlideInScreen))
      {
         flash->openMovie(cutSceneMovie);
         if (const GameState* game = GameState::instance)
         {
            flash->setFlashVariable("crapID", game->ModifiedCrapIDString);
            flash->setFlashVariable("_root.isMale", game->isMale ? "1" : "0");
         }
         flash->setLooping(isMiniGame);
      }
      state = 18;
      break;
   case 18:
      flashTimer = 0.0f;
      state = 19;
      break;
   case 19:
      slide(FlashSlideInMovieGuiSlider, true, slideTimeMs);
      slide(PlayGuiSlider, false, slideTimeMs);
      SoundSystem::pauseAmbience(true);
      SoundSystem::playEvent(transitionInSound);
      state = 20;
      break;
   case 20:
      if (slideEnded(FlashSlideInMovieGuiSlider))
      {
         renderWorld = false;
         state = 21;
      }
      break;
   case 21:
      if (isPauseMenuActive())
         break;
      SoundSystem::muteInGame(true);
      if (GuiFlash* flash = need<GuiFlash>(FlashSlideInScreen))
      {
         flash->playMovie();
         flash->makeFirstResponder(true);
      }
      state = 22;
      break;
   case 22:
   {
      GuiFlash* flash = need<GuiFlash>(FlashSlideInScreen);
      if (flash && flash->isPlaying())
         break;
      slide(FlashSlideInMovieGuiSlider, false, slideTimeMs);
      slide(PlayGuiSlider, true, slideTimeMs);
      SoundSystem::muteInGame(false);
      SoundSystem::playEvent(transitionOutSound);
      SoundSystem::stopCutscenes();
      renderWorld = true;
      state = 23;
      if (!isMiniGame)
         evaluateScript(afterMovieScript);
      break;
   }
   case 23:
      if (slideEnded(PlayGuiSlider))
      {
         setVisible(FlashSlideInMovieGuiSlider, false);
         flashTimer = 0.0f;
         state = 24;
      }
      break;
   case 24:
      flashTimer += dt;
      if (flashTimer >= flashBeat)
      {
         flashTimer = 0.0f;
         SoundSystem::pauseAmbience(false);
         state = 25;
      }
      break;
   case 25:
      if (openBorder(dt))
         state = 26;
      break;
   case 26:
      finishFlash(isMiniGame);
      break;
   default:
      break;
   }
}

void GuiPresentationManager::finishFlash(bool runAfterMovie)
{
   if (GuiFlash* flash = need<GuiFlash>(FlashSlideInScreen))
      flash->closeMovie();
   flashMouseShow();
   const bool enableMainGui = nisPending;
   nisPending = false;
   nisMovie[0] = '\0';
   isMiniGame = false;
   // The transition has ended before its scripts run: a sequence one of
   // them starts is not ended here, and one that starts only from idle
   // (a cell transition, an item presentation) can start.  The texts are
   // copied, as that sequence may store its own.
   state = 0;
   char afterMovie[sizeof(afterMovieScript)], final[sizeof(finalScript)];
   strCopy(afterMovie, afterMovieScript);
   strCopy(final, finalScript);
   if (runAfterMovie)
      evaluateScript(afterMovie);
   if (enableMainGui)
      evaluateScript("PlayGUI::enableMainGUI();");
   if (final[0])
      evaluateScript(final);
}
