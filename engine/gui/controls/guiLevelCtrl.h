#pragma once
// GuiLevelCtrl: a value inside a range shown as a bar split in two, the part
// up to the value in the profile's highlight fill colour and the rest in
// its fill colour (or the two matching parts of the profile's bitmap).
// When active and interactive the mouse sets the value, the pad's left and
// right step it by PadStep, and a release plays the profile's press sound
// at a volume equal to the value (clamped to 0..1).  The presentation
// screens use meters as experience bars and set them through setValue.
//
// The fraction shown and the fraction under the pointer agree on both axes:
// it grows rightwards (horizontal) or downwards (vertical, highlighted from
// the top), with EndZone of the length at either end snapping to 0 and 1.
// A range whose ends are equal draws an empty bar.

#include "gui/core/guiControl.h"

class GuiLevelCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   static constexpr F32 PadStep = 0.01f;
   static constexpr F32 EndZone = 0.01f;

   GuiLevelCtrl();

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiLevelCtrl);

   void onRender(Point2F offset, const RectF& updateRect) override;
   void setScriptValue(const char* value) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   bool onNavigationEvent(const GuiEvent& event) override;
   void onGotFocus(bool quiet) override;
   void onLostFocus() override;

   /// Clamped to the range; no callback, no command.
   void setValue(F32 value);
   F32 getValue() const { return mValue; }
   /// The share of the bar highlighted, 0..1.
   F32 getFraction() const;

private:
   bool takesMouse() const;
   void setValueFromPointer(const Point2F& point);
   void playSound(StringTableEntry path);

   Point2F mRange{0, 1};
   F32 mValue = 0.5f;
   bool mHorizontal = true;
   bool mInteractive = true;
};
