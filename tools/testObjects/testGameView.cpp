// What golden scripts of the game view read and set of the presentation
// manager that script cannot reach yet (scriptrun registers these).
//
//   testBorderBlinkCount()          border blinks requested so far
//   testSetDoingPresentation(on)    a presentation runs (or not): a state that
//                                   runs no steps
//   testClickingDisabled()          the manager's interaction-disabled flag
#include "game/presentation/presentationManager.h"
#include "console/console.h"
#include "console/sim.h"
#include "platform/platform.h"

ConsoleFunction(testBorderBlinkCount, S32, 1, 1, "testBorderBlinkCount()")
{
   return S32(GuiPresentationManager::getInstance()->borderBlinkRequests);
}

ConsoleFunction(testSetDoingPresentation, void, 2, 2, "testSetDoingPresentation(on)")
{
   // A state no sequence uses, held while PlayGuiBase is bound (one is made
   // when the test has none).
   GuiPresentationManager* manager = GuiPresentationManager::getInstance();
   if (!strToBool(argv[1]))
   {
      manager->state = 0;
      return;
   }
   if (!Sim::findObject("PlayGuiBase"))
      Con::evaluate("new GuiControl(PlayGuiBase);");
   manager->bindObject(GuiPresentationManager::PlayGuiBase);
   manager->state = 105;
}

ConsoleFunction(testClickingDisabled, bool, 1, 1, "testClickingDisabled()")
{
   return GuiPresentationManager::getInstance()->clickingDisabled;
}
