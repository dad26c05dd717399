// Combat entry and exit (states 27-45): the world freezes, a gloom overlay
// darkens the screen, the combat border closes, a screenshot of the view is
// frozen, a random caption is unveiled over it, the fight starts (or the
// script hears that it has ended), the caption is wiped away and the
// screenshot removed.  One flag, enteringCombat, tells the two directions
// apart.  The pause menu freezes these states (see the dispatch).
#include "game/presentation/presentationManager.h"

#include "audio/soundSystem.h"
#include "console/console.h"
#include "console/simSet.h"
#include "game/combat/encounter.h"
#include "game/player.h"
#include "game/presentation/guiFadeBitmapCtrls.h"
#include "game/presentation/guiRevealCtrls.h"
#include "game/processList.h"
#include "gui/containers/guiPanelCtrl.h"
#include "gui/controls/guiBitmapCtrl.h"
#include "math/mRandom.h"
#include "platform/platform.h"

#include <cstdio>

void GuiPresentationManager::beginCombatEncounterTransition(SimObject* script, SimObject* group,
                                                            SimObject* object)
{
   // Watched: the transition this one takes over from runs script as it ends.
   SimObjectPtr<SimObject> heldScript = script, heldGroup = group, heldObject = object;
   endTakenOverCombat();
   startRun();
   encounterScript = heldScript;
   encounterGroup = dynamic_cast<SimGroup*>(heldGroup.getObject());
   encounterObject = heldObject;
   // The first Encounter in member order; a group with no members keeps the
   // previous one, a group with members but none clears it (no music then).
   if (SimGroup* members = encounterGroup; members && members->size() > 0)
   {
      encounter = nullptr;
      for (U32 i = 0; i < members->size(); i++)
         if (Encounter* found = dynamic_cast<Encounter*>(members->at(i)))
         {
            encounter = found;
            break;
         }
   }
   encounterMusic = encounter ? encounter->encounterMusic : nullptr;
   if (activeBorder)
      activeBorder->setVisible(false);
   useBorder(CombatBorderGui, true);
   borderTime = 0.0f;
   setCursorShown(false);
   state = 27;
   enteringCombat = true;
   Con::executef("ClearPopups");
}

void GuiPresentationManager::endOfCombatEncounterTransition(bool outcome)
{
   endTakenOverCombat();
   startRun();
   exitOutcome = outcome;
   Player::resetLeftThumbstickInputs();
   setCursorShown(false);
   state = 27;
   enteringCombat = false;
}

namespace {

bool hasMusic(StringTableEntry music) { return music && music[0]; }

} // namespace

void GuiPresentationManager::stepCombat(F32 dt)
{
   switch (state)
   {
   case 27:
      processListPause(false);
      if (enteringCombat)
      {
         SoundSystem::setAmbienceVolume(0.5f);
         SoundSystem::pauseInGameCombatEntry(true);
      }
      else
      {
         if (hasMusic(encounterMusic))
            SoundSystem::stopEventByName(encounterMusic);
         SoundSystem::setAmbienceVolume(1.0f);
         SoundSystem::pauseInGameCombatEntry(false);
      }
      state = 28;
      break;
   case 28:
      state = 29;
      break;
   case 29:
      if (GuiFadeinAlphaBitmapCtrl* gloom = need<GuiFadeinAlphaBitmapCtrl>(CombatEntryGloomOverlay))
      {
         gloom->resetWakeTime();
         gloom->setVisible(true);
      }
      state = 30;
      break;
   case 30:
   {
      const GuiFadeinAlphaBitmapCtrl* gloom = need<GuiFadeinAlphaBitmapCtrl>(CombatEntryGloomOverlay);
      if (gloom && !gloom->isDone())
         break;
      showBorder();
      state = 31;
      break;
   }
   case 31:
      if (closeBorder(dt))
         state = 32;
      break;
   case 32:
      state = 33;
      break;
   case 33:
   {
      GuiBitmapCtrl* screenShot = need<GuiBitmapCtrl>(ScreenShotGui);
      if (screenShot)
         screenShot->takeScreenShotAndSetAsTexture();
      slide(ScreenShotGuiSlider, true, 0.0f);
      if (screenShot)
         screenShot->setVisible(true);
      // Drawn even without a caption control, so that the generator moves on
      // alike.
      const U32 draw = U32(globalRandom.randI());
      char caption[64];
      if (enteringCombat)
         snprintf(caption, sizeof(caption), "dovik/data/ui/hud/combat_text_%u", draw % 10 + 1);
      else
         snprintf(caption, sizeof(caption), "dovik/data/ui/hud/combat_text_exit_%u", draw % 7 + 1);
      if (GuiUnveilChildCtrl* unveil = need<GuiUnveilChildCtrl>(CombatEntryUnveilCtrl))
      {
         GuiBitmapCtrl* text = unveil->size() > 0 ? dynamic_cast<GuiBitmapCtrl*>(unveil->at(0)) : nullptr;
         if (text)
            text->setBitmap(caption);
         else
            warnMissing("CombatEntryUnveilCtrl's caption bitmap");
         unveil->prepareToUnveil();
         unveil->setVisible(true);
      }
      state = 34;
      break;
   }
   case 34:
      state = 36;
      break;
   case 36:
      if (activeBorder)
         activeBorder->setVisible(false);
      if (GuiUnveilChildCtrl* unveil = need<GuiUnveilChildCtrl>(CombatEntryUnveilCtrl))
         unveil->unveil();
      SoundSystem::playEvent(enteringCombat ? "dovik_ep2/permanent/Global/presentation_combat_start"
                                            : "dovik_ep2/permanent/Global/presentation_combat_flee");
      state = 37;
      break;
   case 37:
   {
      const GuiUnveilChildCtrl* unveil = need<GuiUnveilChildCtrl>(CombatEntryUnveilCtrl);
      if (unveil && unveil->isUnveiling())
         break;
      processListResume();
      state = 38;
      break;
   }
   case 38:
      SoundSystem::setIgnorePlayRequests(true);
      // The state moves on first: the script may start another sequence.
      state = 39;
      if (enteringCombat)
      {
         if (SimObject* script = encounterScript)
         {
            char group[16], object[16];
            snprintf(group, sizeof(group), "%d", encounterGroup ? S32(encounterGroup->getId()) : 0);
            snprintf(object, sizeof(object), "%d", encounterObject ? S32(encounterObject->getId()) : 0);
            Con::executefObject(script, "start", group, object);
         }
         else
            warnMissing("the encounter's script object");
         evaluateScript("PlayGUI::enableCombatGui();");
      }
      else
      {
         Con::executef("combatEndPresentationDone", exitOutcome ? "1" : "0");
         evaluateScript("PlayGUI::enableMainGUI();");
      }
      break;
   case 39:
   case 40:
   case 41:
   case 42:
      state++;
      break;
   case 43:
      if (GuiUnveilChildCtrl* unveil = need<GuiUnveilChildCtrl>(CombatEntryUnveilCtrl))
         unveil->doWipe();
      state = 44;
      break;
   case 44:
   {
      const GuiUnveilChildCtrl* unveil = need<GuiUnveilChildCtrl>(CombatEntryUnveilCtrl);
      if (unveil && unveil->isWiping())
         break;
      state = 45;
      break;
   }
   case 45:
      finishCombat(true);
      break;
   default:
      break;
   }
}

void GuiPresentationManager::finishCombat(bool fightStarted)
{
   slide(ScreenShotGuiSlider, false, 0.0f);
   setVisible(ScreenShotGui, false);
   if (GuiUnveilChildCtrl* unveil = need<GuiUnveilChildCtrl>(CombatEntryUnveilCtrl))
   {
      unveil->resetAfterWipe();
      unveil->setVisible(false);
   }
   setVisible(CombatEntryGloomOverlay, false);
   SoundSystem::setIgnorePlayRequests(false);
   setCursorShown(true);
   state = 0;
   if (enteringCombat && fightStarted)
   {
      if (hasMusic(encounterMusic))
         SoundSystem::playEvent(encounterMusic);
      evaluateScript("CombatMap.push();");
   }
}
