#pragma once
// Controls that hand raw input to script.
//
// GuiInputCtrl captures, while awake, the next key, mouse button or hat
// press anywhere on the canvas (it locks the mouse and is the first
// responder, which sees every raw input record before routing) and reports
// it as onInputEvent(device, input, "1"), the input named as a binding would
// name it ("shift a").  A modifier key pressed alone is reported on its
// release instead, as (keyboard, its name, "0"), so that a binding screen
// can take Shift itself without taking every Shift combination.  Anything
// else (other releases, axis moves) is routed normally.
//
// GuiMouseEventCtrl raises one script callback per mouse event over its
// rectangle, with the modifier bits, the point in canvas coordinates and
// the click count.  With lockMouse it holds the mouse from a press to the
// next release, so a release outside still reaches it.  The modifier bits
// are named by the $EventModifier:: globals.

#include "gui/core/guiControl.h"

class GuiInputCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiInputCtrl);

   bool onWake() override;
   void onSleep() override;
   bool onInputEvent(const InputEvent& event) override;
};

class GuiMouseEventCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   static void initPersistFields();
   static void consoleInit();
   DECLARE_CONOBJECT(GuiMouseEventCtrl);

   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   void onRightMouseDown(const GuiEvent& event) override;
   void onRightMouseUp(const GuiEvent& event) override;
   void onRightMouseDragged(const GuiEvent& event) override;

private:
   /// Raises the callback with the event's modifiers, point and click count.
   void sendMouseEvent(const char* callback, const GuiEvent& event);

   bool mLockMouse = false;
};

/// A plain GuiControl under a name of its own, for layouts that want one.
class GuiNoMouseCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiNoMouseCtrl);
};
