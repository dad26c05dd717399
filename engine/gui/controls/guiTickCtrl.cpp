// GuiTickCtrl: registration and its one script method.
#include "gui/controls/guiTickCtrl.h"

#include "console/console.h"
#include "platform/platform.h"

IMPLEMENT_CONOBJECT(GuiTickCtrl);

/// Ticking on without an argument; off for any text read as false.
ConsoleMethod(GuiTickCtrl, setProcessTicks, void, 2, 3, "([tick])")
{
   object->setProcessTicks(argc < 3 || strToBool(argv[2]));
}
