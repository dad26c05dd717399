// Tab order kept inside a window or a tab page.
#include "gui/containers/guiContainers_local.h"

#include "gui/core/guiControl.h"

GuiControl* findTabableWithin(GuiControl* root, GuiControl* current, bool forward, bool firstCall)
{
   if (!current || !root->controlIsChild(current))
      return nullptr;
   // The searches of GuiControl itself, run over root's subtree alone.
   GuiControl* found = forward ? root->GuiControl::findNextTabable(current, firstCall)
                               : root->GuiControl::findPrevTabable(current, firstCall);
   if (!found)
      found = forward ? root->GuiControl::findFirstTabable()
                      : root->GuiControl::findLastTabable(true);
   return found;
}
