// Waking and sleeping the edit manager from golden scripts (scriptrun
// registers this; the game's editors come later).
#include "console/console.h"
#include "editor/editManager.h"
#include "platform/platform.h"

ConsoleFunction(testSetEditorAwake, void, 2, 2, "testSetEditorAwake(bool awake)")
{
   static EditManager manager;
   if (strToBool(argv[1]))
      manager.onWake();
   else
      manager.onSleep();
}
