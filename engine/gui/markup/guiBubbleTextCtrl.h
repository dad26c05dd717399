#pragma once
// GuiBubbleTextCtrl: a text label that, clicked, opens a small bubble at the
// cursor showing its text as markup, and closes it on the next click
// anywhere (it holds the mouse while the bubble is open).  The bubble's
// three controls (dialog, popup, markup text) exist only while it is shown
// and belong to this control: removing the control closes the bubble.

#include "console/simObject.h"
#include "gui/controls/guiTextCtrl.h"

class GuiMLTextCtrl;

class GuiBubbleTextCtrl : public GuiTextCtrl
{
   typedef GuiTextCtrl Parent;

public:
   DECLARE_CONOBJECT(GuiBubbleTextCtrl);

   void onMouseDown(const GuiEvent& event) override;
   void onSleep() override;
   void onRemove() override;

   bool isBubbleShown() const { return mShown; }
   GuiMLTextCtrl* getBubbleText() const { return mText; }

private:
   void openBubble(const Point2F& at);
   void closeBubble();

   bool mShown = false;
   SimObjectPtr<GuiControl> mDialog;
   SimObjectPtr<GuiControl> mPopup;
   SimObjectPtr<GuiMLTextCtrl> mText;
};
