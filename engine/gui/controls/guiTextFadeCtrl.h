#pragma once
// GuiTextFadeCtrl: a one-line label that fades out.  After setFadeTime(T)
// the text is drawn with an alpha falling linearly from the profile's font
// alpha to 0 over T seconds of ticks, and the control then hides itself
// (again at every later tick while the fade is over).  Text, text id and
// bound variable follow the rules of the text label.  A fade time of 0 or
// less shows the text at full alpha until the first tick hides it.

#include "gui/controls/guiTickCtrl.h"

class GFont;

class GuiTextFadeCtrl : public GuiTickCtrl
{
   // The wake and per-frame rules both labels share.
   template <class Label> friend void wakeLabelText(Label&);
   template <class Label> friend void followBoundValue(Label&);

   typedef GuiTickCtrl Parent;

public:
   static constexpr U32 MaxTextLength = 1024;

   GuiTextFadeCtrl();
   ~GuiTextFadeCtrl() override;

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiTextFadeCtrl);

   bool onAdd() override;
   void inspectPostApply() override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onPreRender() override;
   const char* getScriptValue() override { return mText; }
   void setScriptValue(const char* value) override { setText(value); }
   void advanceTime(F32 seconds) override;

   /// Keeps at most MaxTextLength bytes; fitting and publishing wait for a profile.
   virtual void setText(const char* text);
   virtual void setTextID(S32 index);
   virtual void setTextID(const char* variableName);

   void setFadeTime(F32 seconds);
   const char* getText() const { return mText; }
   /// The alpha the text is drawn with now.
   U8 getFadeAlpha() const;

private:
   static bool setTextField(void* object, const char* data);
   static const char* getTextField(void* object, const char* data);
   /// Copies, fits and redraws the text; publish also writes it to the bound variable.
   void showText(const char* text, bool publish);
   void autoSize();
   void applyInitialText();

   StringTableEntry mInitialText;
   StringTableEntry mInitialTextID;
   char mText[MaxTextLength + 1] = {};
   S32 mMaxStrLen = MaxTextLength;
   F32 mFadeTime = 0.0f;
   F32 mElapsed = 0.0f;
   GFont* mFont = nullptr;  ///< one reference while held
};
