#pragma once
// GuiSliderCtrl: a thumb dragged along a track picks a value in a range.
//
// A slider is vertical when taller than wide.  The track is drawn as lines
// with `ticks` evenly spaced ticks between two end ticks, or from the
// profile's bitmap array (left cap, bar middle, right cap, thumb, hovered
// thumb: more than 4 cells), or with `alternateBitmap` the whole bitmap is
// the thumb.  A wide enough horizontal slider prints the value under the
// thumb.  Changes reach script as they happen (`AltCommand`, the bound
// variable, "onMouseDragged") and once more at release (`Command`); Shift
// drags snap to the ticks; the pad's directions step by PadStep.
//
// A range whose ends are equal puts the thumb at the start; the bitmap
// slider draws its thumb at the thumb's own place and its value text under
// it, like the line slider.

#include "gui/core/guiControl.h"

class GuiSliderCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   static constexpr F32 PadStep = 0.05f;
   /// Bitmap array cells: caps, bar, thumb, hovered thumb.
   enum Cell : U32
   {
      CellLeftCap = 0,
      CellBar = 1,
      CellRightCap = 2,
      CellThumb = 3,
      CellThumbHover = 4,
      CellCount = 5,
   };

   GuiSliderCtrl();

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiSliderCtrl);

   void parentResized(const Point2F& oldParentExtent, const Point2F& newParentExtent) override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;
   void setScriptValue(const char* value) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   bool onNavigationEvent(const GuiEvent& event) override;

   F32 getValue() const { return mValue; }
   const RectF& getThumbRect() const { return mThumbRect; }
   bool showsValueText() const { return mShowValueText; }
   bool usesBitmaps() const { return mUseBitmaps; }

private:
   bool isVertical() const { return mBounds.extent.y > mBounds.extent.x; }
   bool takesMouse() const { return mActive && mAwake && mVisible; }
   void setupArt();
   /// Clamps and places the value, publishes it and (unless waking) runs `AltCommand`.
   void placeThumb(F32 value, bool waking);
   F32 valueAtPointer(const Point2F& point) const;

   Point2F mRange{0, 1};
   S32 mTicks = 10;
   F32 mValue = 0.5f;
   bool mDisplayBar = true;
   bool mAlternateBitmap = false;
   RectF mThumbRect{0, 0, 0, 0};
   Point2F mThumbExtent{8, 20};
   S32 mTrackInset = 5;
   S32 mTrackShrink = 10;
   bool mShowValueText = false;
   bool mHovered = false;
   bool mUseBitmaps = false;
   Vector<RectF> mBitmapRects;
};
