// Ending a running sequence before its time: when PlayGuiBase (the level's
// play screen) goes while a sequence runs, and when a sequence takes over
// from the combat transition while the fight's start or end is with script.
//
// A sequence holds things of the whole game while it runs: the process
// lists paused, the cursor hidden, sound refused or muted, the world not
// drawn, a border, a screenshot, a caption or a movie over the screen.
// Dropping it by setting the state to 0 would keep those for good, so it is
// ended through its end steps instead: what the steps so far left is undone
// (only that: a slide not begun is not taken back), then the sequence's own
// last state runs, with the script callbacks that tell the game it has
// ended.  What the sequence was for and had not done yet (a teleport, a
// fight's start, entering the level) is not done.
#include "game/presentation/presentationManager.h"

#include "audio/soundSystem.h"
#include "console/console.h"
#include "game/presentation/flash/guiFlash.h"
#include "game/presentation/guiRevealCtrls.h"
#include "game/processList.h"
#include "platform/platform.h"
#include "platformSDL/loadingAdjunct.h"

void GuiPresentationManager::settleSlider(Bound slider, bool in)
{
   GuiSlideInCtrl* control = bound<GuiSlideInCtrl>(slider);
   if (!control)
      return;
   // A running slide ends where it was going; then the slider goes where
   // it belongs at once.
   control->abortSlide();
   if (control->isSlidIn() != in)
      slide(slider, in, 0.0f);
}

void GuiPresentationManager::endTakenOverCombat()
{
   if (state >= 38 && state <= 44)
      endSequence();
}

void GuiPresentationManager::endSequence()
{
   const S32 running = state;
   if (running >= 1 && running <= 2)
   {
      openBorder(0.25f);
      state = 0;
   }
   else if (running >= 3 && running <= 13)
   {
      if (running < 13)
         openBorder(0.25f);
      settleSlider(ScreenShotGuiSlider, false);
      settleSlider(PlayGuiSlider, true);
      state = 13;
      stepCell(0.0f);
   }
   else if (running >= 14 && running <= 15)
      skipSplashScreens();
   else if (running >= 16 && running <= 26)
   {
      if (running < 26)
         openBorder(0.25f);
      settleSlider(FlashSlideInMovieGuiSlider, false);
      setVisible(FlashSlideInMovieGuiSlider, false);
      settleSlider(PlayGuiSlider, true);
      if (running == 22)
      {
         SoundSystem::muteInGame(false);
         SoundSystem::stopCutscenes();
      }
      if (running >= 20 && running <= 24)
         SoundSystem::pauseAmbience(false);
      renderWorld = true;
      // A cut scene's movie counts as ended: its script runs unless it ran.
      finishFlash(isMiniGame || running <= 22);
   }
   else if (running >= 27 && running <= 45)
   {
      // Before the fight's start (38) the entry's own sound holds go too.
      if (running <= 37)
      {
         processListResume();
         if (enteringCombat)
         {
            SoundSystem::setAmbienceVolume(1.0f);
            SoundSystem::pauseInGameCombatEntry(false);
         }
      }
      if (running >= 30 && running <= 35)
         openBorder(0.25f);
      finishCombat(running >= 38);
   }
   else if (running >= 46 && running <= 74)
   {
      if (GuiControl* bar = itemBar)
         bar->setPosition(Point2F(F32(barRestX), F32(barRestY)));
      interruptCombatVictory();
      state = 74;
      stepVictory(0.0f);
   }
   else if (running >= 75 && running <= 81)
   {
      if (running == 78)
      {
         placeAt(InGameItemPresentationBar, barRest);
         placeAt(InGameItemPresentationBmpBackground, backgroundRest);
      }
      state = 81;
      stepItem(0.0f);
   }
   else if (running >= 83 && running <= 93)
   {
      if (isLoadingAdjunctRunning())
         releaseLoadingAdjunct(false);
      setVisible(FullScreenFadeoutBitmap, false);
      state = 93;
      stepHoodIntro(0.0f);
   }
   else if ((running >= 94 && running <= 104) || (running >= 111 && running <= 124))
   {
      const bool firstTime = running >= 111;
      if (isLoadingAdjunctRunning())
         releaseLoadingAdjunct(false);
      // A flight under way leaves levelIntroCam the camera until the game's
      // camera comes back.
      if (mIntroFlight && running < (firstTime ? 124 : 104))
         Con::executef("setNormalGameplayCamera");
      if (state != running)
         return;
      state = firstTime ? 124 : 104;
      if (firstTime)
         stepFirstTimeIntro(0.0f);
      else
         stepLevelIntro(0.0f);
   }
   else if (running == 125)
      finishCameraRestore();
   else
      state = 0;
}
