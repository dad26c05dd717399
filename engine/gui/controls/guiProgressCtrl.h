#pragma once
// GuiProgressCtrl: a text label over a bar that fills from the left with a
// progress from 0 to 1, set by script (setValue) or following a bound
// script variable every frame.

#include "gui/controls/guiTextCtrl.h"

class GuiProgressCtrl : public GuiTextCtrl
{
   typedef GuiTextCtrl Parent;

public:
   DECLARE_CONOBJECT(GuiProgressCtrl);

   const char* getScriptValue() override;
   void setScriptValue(const char* value) override;
   void onPreRender() override;
   void onRender(Point2F offset, const RectF& updateRect) override;

   F32 getProgress() const { return mProgress; }

private:
   F32 mProgress = 0;  ///< always within 0 to 1
};

/// GuiAviBitmapCtrl: the movie control.  Movies do not play in this game:
/// the control draws and behaves as a plain control and keeps one flag,
/// `done`, that nothing reads or changes.
class GuiAviBitmapCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   static void initPersistFields();
   DECLARE_CONOBJECT(GuiAviBitmapCtrl);

private:
   bool mDone = true;
};
