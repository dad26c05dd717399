#pragma once
// What controls need of the GUI editor, which lives in the tools' layer
// above the GUI: whether it is editing, the container it is editing in, and
// making one control its whole selection.  The tools' layer installs its
// editor at start-up; until one is installed the editor is never active and
// selecting does nothing.  Main thread only.

class GuiControl;

struct GuiEditorHook
{
   bool (*isActive)();
   /// The control the editor adds new controls to; none when it has none.
   GuiControl* (*getCurrentContainer)();
   /// The control becomes the editor's whole selection.
   void (*setSelection)(GuiControl* control);
};

/// Installs the editor (nullptr: none).  The record must outlive its use.
void setGuiEditorHook(const GuiEditorHook* hook);

bool isGuiEditorActive();
GuiControl* getGuiEditorCurrentContainer();
void setGuiEditorSelection(GuiControl* control);
