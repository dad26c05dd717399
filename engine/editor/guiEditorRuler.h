#pragma once
// Two small controls of the GUI editor.
//
// GuiEditorRuler: a measuring scale along the top (wider than high) or the
// left of the edited area, redrawn every frame.  Ticks mark every 10 units
// of the scale, longer every 20 and longest every 100, all ending 10 units
// from the ruler's edge.  With `refCtrl` naming a scroll control the scale
// follows that control's content, looked up again on every frame.
//
// GuiControlListPopUp: a pop-up that lists, sorted ignoring case, every
// control class script can create (never a canvas or an input control).
// It is filled once, when it is added: one unregistered instance of every
// class is made and deleted to learn what it is.

#include "gui/containers/guiPopUpCtrl.h"
#include "gui/core/guiControl.h"

class GuiEditorRuler : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiEditorRuler();

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiEditorRuler);

   void onRender(Point2F offset, const RectF& updateRect) override;
   void onPreRender() override;

private:
   StringTableEntry mRefCtrl;
};

class GuiControlListPopUp : public GuiPopUpMenuCtrl
{
   typedef GuiPopUpMenuCtrl Parent;

public:
   DECLARE_CONOBJECT(GuiControlListPopUp);

   bool onAdd() override;
};
