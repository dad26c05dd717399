#pragma once
// GuiCheckBoxCtrl: a toggle button drawn as a state image from the
// profile's bitmap array (0 off, 1 on, 2 off pressed and every state of an
// inactive box, 3 on pressed) followed by its label.  With
// useInactiveState the box cycles on, off, inactive: Active becomes part of
// its value (script value "-1"), and only the mouse brings an inactive box
// back, since keys and accelerators are ignored by inactive buttons.
// GuiRadioCtrl is the same control set up as a radio button.

#include "gui/controls/guiButtonBaseCtrl.h"

class GuiCheckBoxCtrl : public GuiButtonBaseCtrl
{
   typedef GuiButtonBaseCtrl Parent;

public:
   GuiCheckBoxCtrl();

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiCheckBoxCtrl);

   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;
   const char* getScriptValue() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onAction() override;

   /// Above 0 on, 0 off, below 0 inactive (with useInactiveState).
   void setStateOn(S32 value);
   /// How far from the left edge the box is drawn (the label follows it).
   void setBoxIndent(F32 indent) { mBoxIndent = indent; }

protected:
   bool mUseInactiveState = false;
   F32 mBoxIndent = 0.0f;
};

class GuiRadioCtrl : public GuiCheckBoxCtrl
{
   typedef GuiCheckBoxCtrl Parent;

public:
   GuiRadioCtrl();
   DECLARE_CONOBJECT(GuiRadioCtrl);
};
