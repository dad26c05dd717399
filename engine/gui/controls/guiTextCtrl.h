#pragma once
// GuiTextCtrl: a one-line text label in the profile's font.
//
// The text comes from the "text" field, from the control's language table
// by the id held in the script variable that "textID" names, from a bound
// script variable (followed every frame) or from script.  With the
// profile's auto-size flags the control fits its width and height to the
// text.  A highlighted label blinks between the profile's highlight and
// normal font colours, changing at most once per 500 ms and never on
// consecutive frames.  Windows, tab pages and several game widgets are text
// controls.

#include "gui/core/guiControl.h"

class GFont;

class GuiTextCtrl : public GuiControl
{
   // The wake and per-frame rules both labels share.
   template <class Label> friend void wakeLabelText(Label&);
   template <class Label> friend void followBoundValue(Label&);

   typedef GuiControl Parent;

public:
   static constexpr U32 MaxTextLength = 1024;

   GuiTextCtrl();
   ~GuiTextCtrl() override;

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiTextCtrl);

   bool onAdd() override;
   void inspectPostApply() override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onPreRender() override;
   const char* getScriptValue() override { return mText; }
   void setScriptValue(const char* value) override { setText(value); }

   /// Copies at most MaxTextLength characters; nullptr keeps the text and
   /// only fits, publishes and redraws it.
   virtual void setText(const char* text);
   virtual void setTextNoStringTable(const char* text) { setText(text); }
   /// The language table's string of the id, when it has one.
   virtual void setTextID(S32 id);
   /// Takes the id from the named script variable; false when it is unset.
   virtual bool setTextID(const char* variableName);

   const char* getText() const { return mText; }
   void setHighlight(bool on);
   bool isHighlighted() const { return mHighlight; }

protected:
   /// Fits the extent to the text as the profile's auto-size flags ask.
   void autoSize();
   /// Copies, fits and redraws the text; publish also writes it to the
   /// bound variable.
   void showText(const char* text, bool publish);
   /// The text of the id variable, else the text the layout gave.
   void applyInitialText();
   /// Holds the profile's current font (or none).
   void holdFont();

   StringTableEntry mInitialText;
   StringTableEntry mInitialTextID;
   char mText[MaxTextLength + 1] = {};
   S32 mMaxStrLen = MaxTextLength;
   GFont* mFont = nullptr;  ///< one reference while held

private:
   static bool setTextField(void* object, const char* data);
   static const char* getTextField(void* object, const char* data);

   S32 mBlinkFrames = 0;     ///< frames since the colour last changed
   U32 mLastBlinkTime = 0;   ///< virtual clock at that change
   bool mBlinkHighlighted = false;
   bool mHighlight = false;
};
