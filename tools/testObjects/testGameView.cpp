// What golden scripts of the game view read and set of the presentation
// manager that script cannot reach yet (scriptrun registers these).
//
//   testBorderBlinkCount()          border blinks requested so far
//   testSetDoingPresentation(on)    a presentation runs (or not)
//   testClickingDisabled()          the manager's interaction-disabled flag
#include "app/presentationManager.h"
#include "console/console.h"
#include "platform/platform.h"

ConsoleFunction(testBorderBlinkCount, S32, 1, 1, "testBorderBlinkCount()")
{
   return S32(GuiPresentationManager::getInstance()->getBorderBlinkCount());
}

ConsoleFunction(testSetDoingPresentation, void, 2, 2, "testSetDoingPresentation(on)")
{
   GuiPresentationManager::getInstance()->setDoingPresentation(strToBool(argv[1]));
}

ConsoleFunction(testClickingDisabled, bool, 1, 1, "testClickingDisabled()")
{
   return GuiPresentationManager::getInstance()->clickingDisabled;
}
