#pragma once
// GuiTextEditSliderCtrl: a text field that holds a number inside a range.
//
// A column of two arrow buttons, ArrowColumnWidth units wide, at the right
// edge steps the value by `increment`; holding an arrow repeats after
// 750 ms, faster every further 750 ms; pressing in the text and dragging
// above or below the field changes the value at a rate that grows with the
// distance (full at 100 units or the canvas's edge).  Repeats follow the
// simulation clock and are taken at the start of each draw.  Every text set
// is normalised: read as a number, clamped to `range` and shown through
// `format`.  `Command` runs once per release, not per step.
//
// `format` is used only when it holds exactly one floating conversion (%f,
// %e or %g with flags, width and precision) beside literal text and "%%";
// anything else shows through DefaultFormat, so a field's text can never
// make the formatter read arguments that do not exist.

#include "gui/controls/guiTextEditCtrl.h"

class GuiTextEditSliderCtrl : public GuiTextEditCtrl
{
   typedef GuiTextEditCtrl Parent;

public:
   static constexpr F32 ArrowColumnWidth = 14.0f;
   static constexpr const char* DefaultFormat = "%3.2f";
   /// Holding an arrow: the first repeat and each speed-up this far apart.
   static constexpr U32 RepeatDelay = 750;
   static constexpr F32 RepeatRate = 0.15f;

   enum PressArea : S32
   {
      PressNone = 0,    ///< nothing, or the text
      PressDragged = 1, ///< a press in the text dragged out above or below
      PressUp = 2,
      PressDown = 3,
   };

   GuiTextEditSliderCtrl();

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiTextEditSliderCtrl);

   void onRender(Point2F offset, const RectF& updateRect) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void setText(const char* text) override;

   /// True when the text is a format this control may hand the formatter.
   static bool isSafeFormat(const char* format);

   F32 getValue() const { return mValue; }
   F32 getRepeatRate() const { return mRepeatRate; }
   S32 getPressArea() const { return mPressArea; }

private:
   /// The value clamped to the range, formatted and shown; no command.
   void showValue();
   void stepRepeat();

   Point2F mRange{0, 1};
   F32 mIncrement = 1.0f;
   StringTableEntry mFormat;
   F32 mValue = 0.0f;
   F32 mRepeatRate = 0.0f;
   F32 mRepeatSum = 0.0f;
   U32 mPressTime = 0;
   S32 mPressArea = PressNone;
};
