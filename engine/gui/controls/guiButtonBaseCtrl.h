#pragma once
// The buttons: GuiButtonBaseCtrl holds what makes a control behave as a
// button and draws nothing; GuiButtonCtrl is the labelled push button drawn
// from the profile's colours or a themed nine-piece frame; GuiBorderButtonCtrl
// draws highlight outlines only, its children over them.
//
// States: depressed (the mouse, Return/Space or the accelerator holds it
// down), mouse-over (the pointer or the navigation focus is on it, or a
// script highlighted it) and stateOn (the on/off state of toggle and radio
// buttons), together with the inherited Active flag.  A press dragged off
// the button loses depressed and a release then does nothing; dragging back
// on before the release gives it back.  Inactive buttons swallow their keys
// so that Return on a greyed button never reaches the dialog behind it.
//
// Radio groups: a radio button that turns on tells its siblings its
// groupNum through messageSiblings; siblings that are radio buttons of the
// same group turn off.  The sender keeps the state it set itself.
//
// Sounds are the profile's event paths (soundButtonDown, soundButtonOver,
// soundOnActivate), started fire-and-forget; an empty path plays nothing.

#include "gui/core/guiControl.h"

class GuiButtonBaseCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   enum ButtonType : S32
   {
      ButtonTypePush = 0,
      ButtonTypeCheck = 1,  ///< "ToggleButton": each action flips stateOn
      ButtonTypeRadio = 2,
   };

   GuiButtonBaseCtrl();

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiButtonBaseCtrl);

   bool onAdd() override;
   void onActivate() override;
   void getCursor(GuiCursor*& cursor, bool& showCursor, const GuiEvent& lastEvent) override;
   void setCursor(GuiCursor* cursor) override;
   bool onWake() override;
   const char* getScriptValue() override;
   void setScriptValue(const char* value) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   void onRightMouseUp(const GuiEvent& event) override;
   void acceleratorKeyPress(U32 index) override;
   void acceleratorKeyRelease(U32 index) override;
   bool onKeyDown(const GuiEvent& event) override;
   bool onKeyUp(const GuiEvent& event) override;
   void onAction() override;
   void onMessage(GuiControl* sender, S32 message) override;
   void onGotFocus(bool quiet) override;
   void onLostFocus() override;

   /// Nothing while inactive; push buttons only redraw.
   void setStateOn(bool on);
   void setText(const char* text);
   /// Takes the label from the language-table index the named global holds;
   /// an unset global (-1) changes nothing.
   void setTextID(const char* variableName);
   /// The label from the language table, when the index has a string.
   void setTextID(S32 index);
   const char* getText() const { return mButtonText; }
   void setHighlighted(bool highlighted) { mMouseOver = highlighted; }

   bool isDepressed() const { return mDepressed; }
   bool isHighlighted() const { return mMouseOver; }
   bool getStateOn() const { return mStateOn; }
   S32 getButtonType() const { return mButtonType; }

protected:
   /// Plays the profile's event path, when it names one.
   static void playSound(StringTableEntry path);
   /// A key event of Return or Space without modifiers.
   static bool isPressKey(const GuiEvent& event);
   /// Resolves textID to the label (wake and add).
   void applyTextID();
   /// The mouse press: key focus, the optional down sound, the mouse lock.
   void pressByMouse(bool withSound);
   /// The release: the lock goes, and a press still held acts.
   void releaseByMouse();

   StringTableEntry mButtonText;
   StringTableEntry mButtonTextID;
   bool mDepressed = false;
   bool mMouseOver = false;
   bool mStateOn = false;
   S32 mButtonType = ButtonTypePush;
   S32 mRadioGroup = -1;
   F32 mBlink = 0.0f;
   U32 mFocusTime = 0;  ///< real milliseconds of the last navigation-focus gain
   SimObjectPtr<GuiCursor> mCursor;
};

class GuiButtonCtrl : public GuiButtonBaseCtrl
{
   typedef GuiButtonBaseCtrl Parent;

public:
   GuiButtonCtrl();
   DECLARE_CONOBJECT(GuiButtonCtrl);

   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;

   /// The blink pulse (0..1) of a label highlighted for the given milliseconds.
   static F32 blinkPhase(F32 blink, U32 elapsed);

protected:
   /// The frame and the label, without the children (bitmap buttons reuse it).
   void renderPlainButton(Point2F offset);

   bool mHasTheme = false;  ///< the profile's bitmap array holds the four nine-piece states
};

class GuiBorderButtonCtrl : public GuiButtonBaseCtrl
{
   typedef GuiButtonBaseCtrl Parent;

public:
   DECLARE_CONOBJECT(GuiBorderButtonCtrl);

   void onRender(Point2F offset, const RectF& updateRect) override;
};
