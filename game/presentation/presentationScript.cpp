// The presentation manager's script functions, one list in the order the
// game's scripts know them (records are registered in the order written).
// Each goes through getInstance, so the first call makes the manager.  The
// last three functions do nothing by design.
#include "game/presentation/presentationManager.h"

#include "console/console.h"
#include "console/sim.h"
#include "math/mQuat.h"
#include "platform/platform.h"
#include "sceneGraph/simPath.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

GuiPresentationManager* manager() { return GuiPresentationManager::getInstance(); }

/// The arguments as texts of their own: a start that takes over from the
/// combat transition first ends it, and the script that ending runs reuses
/// the buffers argv points into.
struct HeldArgs
{
   std::string text[5];
   HeldArgs(S32 argc, const char** argv)
   {
      for (S32 i = 0; i < argc && i < 5; i++)
         text[i] = argv[i];
   }
   const char* operator[](S32 i) const { return text[i].c_str(); }
};

/// "x y z ax ay az angle": the rotation of the angle (radians) about the axis,
/// with the position as translation.  Numbers the text lacks are 0; a zero
/// axis means no rotation.
MatrixF parseCellTransform(const char* text)
{
   F32 v[7] = {0, 0, 0, 0, 0, 0, 0};
   sscanf(text, "%f %f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
   MatrixF transform;
   Point3F axis(v[3], v[4], v[5]);
   const F32 length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
   if (length > 0.0f && std::isfinite(length) && std::isfinite(v[6]))
   {
      axis *= 1.0f / length;
      AngAxisF(axis, v[6]).setMatrix(&transform);
   }
   transform.setPosition(Point3F(v[0], v[1], v[2]));
   return transform;
}

} // namespace

ConsoleFunction(PresentationManager_Reset, void, 1, 1, "") { manager()->reset(); }

ConsoleFunction(PresentationManager_UponLevelEntryInitObjects, void, 1, 1, "")
{
   manager()->initLevelObjects();
}

ConsoleFunction(PresentationManager_DoingPresentation, bool, 1, 1, "")
{
   return manager()->isDoingPresentation();
}

ConsoleFunction(PresentationManager_DisableClicking, void, 2, 2, "")
{
   manager()->clickingDisabled = strToBool(argv[1]);
}

ConsoleFunction(SetRenderWorld, void, 2, 2, "") { manager()->renderWorld = strToBool(argv[1]); }

ConsoleFunction(PresentationManager_PauseByPauseMenu, void, 1, 1, "")
{
   manager()->pausedByPauseMenu = true;
}

ConsoleFunction(PresentationManager_UnpauseByPauseMenu, void, 1, 1, "")
{
   manager()->pausedByPauseMenu = false;
}

// The fourth argument has no effect.
ConsoleFunction(TriggerCellTransition, void, 4, 5, "")
{
   manager()->beginCellTransition(parseCellTransform(argv[1]), argv[2], argv[3]);
}

ConsoleFunction(DoingSplashScreens, void, 1, 1, "") { manager()->beginSplashScreens(); }

ConsoleFunction(SkipSplashScreens, void, 1, 1, "") { manager()->skipSplashScreens(); }

ConsoleFunction(PresentationManager_BeginFlashSlideTransition, void, 3, 5, "")
{
   const HeldArgs args(argc, argv);
   manager()->beginFlashSlideTransition(args[1], args[2], argc > 3 && strToBool(args[3]), args[4]);
}

ConsoleFunction(PresentationManager_SkipFlashCutScene, void, 1, 1, "")
{
   manager()->skipFlashCutScene();
}

ConsoleFunction(PresentationManager_isMiniGame, bool, 1, 1, "") { return manager()->isMiniGame; }

ConsoleFunction(PresentationManager_SetEndOfCombatEncounterNIS, void, 2, 3, "")
{
   manager()->setEndOfCombatEncounterNIS(argv[1], argc > 2 ? argv[2] : "");
}

ConsoleFunction(PresentationManager_BeginCombatEncounterTransition, void, 4, 4, "")
{
   manager()->beginCombatEncounterTransition(Sim::findObject(argv[1]), Sim::findObject(argv[2]),
                                             Sim::findObject(argv[3]));
}

ConsoleFunction(PresentationManager_EndOfCombatEncounterTransition, void, 2, 2, "")
{
   manager()->endOfCombatEncounterTransition(strToBool(argv[1]));
}

ConsoleFunction(PresentationManager_CombatVictory, void, 3, 3, "")
{
   const HeldArgs args(argc, argv);
   manager()->beginCombatVictory(strToInt(args[1]), args[2]);
}

ConsoleFunction(PresentationManager_CombatVictoryGuiClick, void, 1, 1, "")
{
   manager()->combatVictoryClick();
}

ConsoleFunction(PresentationManager_AdventureItemPopupClicked, void, 1, 1, "")
{
   manager()->adventureItemPopupClicked();
}

ConsoleFunction(InterruptAndHideCombatVictoryPresentation, void, 1, 1, "")
{
   manager()->interruptCombatVictory();
}

// The flag hides the max bitmap; without it the max bitmap stays hidden too.
ConsoleFunction(PresentationManager_TriggerInGameItemPresentation, void, 2, 3, "")
{
   manager()->triggerInGameItemPresentation(argv[1], argc > 2 ? strToBool(argv[2]) : true);
}

ConsoleFunction(PresentationManager_InGameItemPresentationClick, void, 1, 1, "")
{
   manager()->inGameItemPresentationClick();
}

// The first argument is not read.
ConsoleFunction(PresentationManager_BeginYourHoodIntro, void, 4, 4, "")
{
   const HeldArgs args(argc, argv);
   manager()->beginHoodIntro(strToInt(args[2]), args[3]);
}

// No arguments: no flight; a marker and a camera object name: a flight from
// the one to the other; one argument alone does nothing.
ConsoleFunction(PresentationManager_BeginLevelIntro, void, 1, 3, "")
{
   const HeldArgs args(argc, argv);
   if (argc == 1)
      manager()->beginLevelIntro(nullptr, nullptr);
   else if (argc == 3)
      manager()->beginLevelIntro(args[1], args[2]);
}

ConsoleFunction(PresentationManager_BeginFirstTimeLevelIntro, void, 5, 5, "")
{
   const HeldArgs args(argc, argv);
   manager()->beginFirstTimeLevelIntro(args[1], args[2], args[3], args[4]);
}

// The optional second argument has no effect.
ConsoleFunction(SetConversationCamera, void, 2, 3, "")
{
   manager()->setConversationCamera(dynamic_cast<Marker*>(Sim::findObject(argv[1])));
}

ConsoleFunction(ConversationCamInPosition, bool, 1, 1, "")
{
   return manager()->conversationCamInPosition();
}

// The dialogue editor keeps its own camera.
ConsoleFunction(ConversationDoneRestoreCamera, void, 1, 1, "")
{
   if (strCompare(Con::getVariable("$dialogEditor"), "1") == 0)
      return;
   manager()->restoreCameraAfterConversation();
}

ConsoleFunction(inConversationDoneRestoreCamera, bool, 1, 1, "")
{
   return manager()->state == 125;
}

// Pairs of character and marker names: the second pair is read when the
// count exceeds 3, the third when it exceeds 5; a pair cut short by the
// count names no marker and is left out.
ConsoleFunction(MoveCharactersIntoDialogPosition, void, 3, 7, "")
{
   const char* names[6];
   for (S32 i = 0; i < 6; i++)
      names[i] = i + 1 < argc ? argv[i + 1] : "";
   const S32 pairs = argc > 5 ? 3 : argc > 3 ? 2 : 1;
   GuiPresentationManager::moveCharactersIntoDialogPosition(names, pairs);
}

ConsoleFunction(PauseAnimation, void, 1, 1, "") { manager()->animationsPaused = true; }
ConsoleFunction(UnPauseAnimation, void, 1, 1, "") { manager()->animationsPaused = false; }

ConsoleFunction(PresentationManager_MapTransition, void, 4, 4, "") {}
ConsoleFunction(PresentationManager_RestoreMap, void, 1, 1, "") {}
ConsoleFunction(PresentationManager_ControllerUnpluggedDuringLoading, void, 1, 1, "") {}
