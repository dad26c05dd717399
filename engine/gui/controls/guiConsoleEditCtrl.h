#pragma once
// The console's controls: its command line and a live expression display.
//
// GuiConsoleEditCtrl is a text field that completes script names with Tab
// (Shift+Tab walks the candidates backwards; text after the caret is
// dropped) and hands Page Up and Page Down to the first scroll control found
// in its parent's tree.  The scroller is found once and held by a reference
// that its deletion clears; a search that finds none is not repeated.  The
// line consumes every key it does not use.
//
// GuiConsoleTextCtrl evaluates its expression every frame ("$temp = EXPR;",
// so $temp holds the value too) and shows the result in a white box with a
// black outline, sizing itself to it when the profile asks.

#include "gui/controls/guiTextEditCtrl.h"

class GuiConsoleEditCtrl : public GuiTextEditCtrl
{
   typedef GuiTextEditCtrl Parent;

public:
   GuiConsoleEditCtrl();

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiConsoleEditCtrl);

   bool onKeyDown(const GuiEvent& event) override;

private:
   /// The remembered scroller, else the first scroll control of the
   /// parent's tree; none turns the search off for good.
   GuiControl* findSiblingScroller();

   bool mUseSiblingScroller = true;
   SimObjectPtr<GuiControl> mSiblingScroller;
};

class GuiConsoleTextCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiConsoleTextCtrl();
   ~GuiConsoleTextCtrl() override;

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiConsoleTextCtrl);

   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onPreRender() override;
   const char* getScriptValue() override { return mExpression; }
   void setScriptValue(const char*) override {}
   /// The expression shown (none for no text).
   virtual void setText(const char* text);

   const char* getResult() const { return mResult.c_str(); }

private:
   StringTableEntry mExpression = nullptr;
   std::string mResult;
   GFont* mFont = nullptr;  ///< one reference while held
};
