// The GUI editor as the controls see it: an installed record of three
// operations, or none.
#include "gui/core/guiEditorHook.h"

namespace {
const GuiEditorHook* sEditor = nullptr;
} // namespace

void setGuiEditorHook(const GuiEditorHook* hook) { sEditor = hook; }

bool isGuiEditorActive() { return sEditor && sEditor->isActive && sEditor->isActive(); }

GuiControl* getGuiEditorCurrentContainer()
{
   return sEditor && sEditor->getCurrentContainer ? sEditor->getCurrentContainer() : nullptr;
}

void setGuiEditorSelection(GuiControl* control)
{
   if (sEditor && sEditor->setSelection)
      sEditor->setSelection(control);
}
