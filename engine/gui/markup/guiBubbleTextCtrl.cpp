// GuiBubbleTextCtrl: opening and closing the bubble.
#include "gui/markup/guiBubbleTextCtrl.h"

#include "core/stringTable.h"
#include "gui/core/guiCanvas.h"
#include "gui/markup/guiMLTextCtrl.h"

#include <cstring>
#include <initializer_list>

// Toggles a bubble on each press: openBubble nests a markup text in a popup in a dialog, pushes
// the dialog on the canvas and locks the mouse, and closeBubble undoes those steps and deletes the
// three controls. mShown decides which of the two a press runs. Sleep and removal close the bubble
// as well.
IMPLEMENT_CONOBJECT(GuiBubbleTextCtrl);

namespace {

/// Sets a field by name, as a script assignment would.
void setField(GuiControl* control, const char* name, const char* value)
{
   control->setDataField(StringTable->insert(name), nullptr, value);
}

} // namespace

void GuiBubbleTextCtrl::onMouseDown(const GuiEvent& event)
{
   if (mShown)
      closeBubble();
   else
      openBubble(event.mousePoint);
}

void GuiBubbleTextCtrl::openBubble(const Point2F& at)
{
   GuiControl* dialog = new GuiControl;
   setField(dialog, "profile", "GuiModelessDialogProfile");
   setField(dialog, "horizSizing", "width");
   setField(dialog, "vertSizing", "height");
   setField(dialog, "extent", "640 480");
   GuiControl* popup = new GuiControl;
   setField(popup, "profile", "GuiBubblePopupProfile");
   GuiMLTextCtrl* text = new GuiMLTextCtrl;
   setField(text, "profile", "GuiBubbleTextProfile");
   // A margin of 2 on each side of the 300 by 55 popup leaves 296 by 51.
   setField(text, "position", "2 2");
   setField(text, "extent", "296 51");
   // Set before registration, so GuiMLTextCtrl::onAdd finds the buffer filled and does not replace
   // it from its "text" field.
   text->setText(getText(), U32(std::strlen(getText())));
   text->registerObject();
   popup->registerObject();
   dialog->registerObject();
   popup->addObject(text);
   dialog->addObject(popup);
   popup->resize(at, Point2F(300, 55));
   mDialog = dialog;
   mPopup = popup;
   mText = text;
   if (GuiCanvas* root = getRoot())
      root->pushDialog(dialog, 0);
   mouseLock();
   mShown = true;
}

void GuiBubbleTextCtrl::closeBubble()
{
   if (!mShown)
      return;
   // Cleared first, so a nested call during the teardown returns at once.
   mShown = false;
   mouseUnlock();
   if (GuiCanvas* root = getRoot(); root && mDialog)
      root->popDialog(mDialog);
   // The controls are detached from each other first; the loop below then deletes them one by one,
   // innermost first.
   if (mDialog && mPopup)
      mDialog->removeObject(mPopup);
   if (mPopup && mText)
      mPopup->removeObject(mText);
   for (SimObject* made : {static_cast<SimObject*>(mText), static_cast<SimObject*>(mPopup),
                           static_cast<SimObject*>(mDialog)})
      if (made)
         made->deleteObject();
   mText = nullptr;
   mPopup = mDialog = nullptr;
}

void GuiBubbleTextCtrl::onSleep()
{
   closeBubble();
   Parent::onSleep();
}

void GuiBubbleTextCtrl::onRemove()
{
   closeBubble();
   Parent::onRemove();
}
