#pragma once
// GuiColorPickerCtrl: one of seventeen colour surfaces with a selector the
// user moves over it; the colour under the selector is picked by reading
// the finished pixel back from the frame being drawn, so a pick sees what
// was drawn before the control and its own surface, nothing drawn after.
//
// A pick happens in the first frame that draws the control after the
// selector moved (or updateColor, calculateSelectorPos); each pick sets
// PickColor (always opaque: the read-back reports full alpha), calls the
// script function setColorInfo(r, g, b, a) and, with ActionOnMove, runs the
// control's action.  Pallet (and any mode above 16) draws BaseColor and
// never picks; Dropper draws nothing and picks whatever lies under the
// cursor as it moves, with or without a button.
//
// Every stop and corner colour is scaled by ColorScale (red, green, blue)
// and ColorAlpha (alpha).  A scaled stop of the banded surfaces is taken as
// a byte (a product above 255 wraps); the corner blends and the HSV bands
// are clamped.

#include "gui/core/guiControl.h"
#include "math/mColor.h"

class GuiColorPickerCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   enum PickMode : S32
   {
      Pallet = 0,
      HorizColor,
      VertColor,
      HorizBrightnessColor,
      VertBrightnessColor,
      BlendColor,
      HorizAlpha,
      VertAlpha,
      Dropper,
      VertSaturation,
      VertValue,
      HorizSaturation,
      HorizValue,
      VertTwoColor,
      HorizTwoColor,
      VertBlendHSV,
      HorizBlendHSV,
   };

   GuiColorPickerCtrl();

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiColorPickerCtrl);

   void onRender(Point2F offset, const RectF& updateRect) override;
   const char* getScriptValue() override;
   void setScriptValue(const char* value) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;

   /// Each coordinate clamped into the control on its own; the next frame picks.
   void setSelectorPos(const Point2F& local);
   const Point2F& getSelectorPos() const { return mSelectorPos; }
   /// The next frame picks again.
   void updateColor();
   /// Moves the selector to where PickColor lies (VertColor and BlendColor)
   /// and gives the colour of that place.
   ColorF calculateSelectorPos();

   /// Standard RGB to hue, 0..1 with 0 red; 0 for a grey.
   static F32 hueOf(const ColorF& color);
   /// Six-sector HSV to RGB; a hue of exactly 1 counts as 0.
   static ColorF hsvToRgb(F32 hue, F32 saturation, F32 value);

private:
   enum SelectorLines
   {
      NoLines,
      VerticalLine,
      HorizontalLine,
      BothLines,
   };
   struct Surface;

   void drawSurface(const RectF& rect);
   void fillCornerBlend(const RectF& rect, const ColorF& topLeft, const ColorF& topRight,
                        const ColorF& bottomRight, const ColorF& bottomLeft);
   void fillStopBands(const RectF& rect, bool alongX, U32 count, const ColorI* stops);
   void fillHsvStopBands(const RectF& rect, bool alongX, U32 count, const ColorI* stops);
   /// Bands from stops already scaled into bytes.
   void fillBands(const RectF& rect, bool alongX, U32 count, const ColorI* stops);
   void drawSelectorLines(const RectF& rect, S32 lines);
   void pickColor(Point2F offset);

   ColorF mBaseColor{1, 0, 1, 1};
   ColorF mPickColor{0, 0, 0, 1};
   S32 mSelectorGap = 1;
   S32 mDisplayMode = Pallet;
   F32 mColorScale = 1.0f;
   F32 mColorValue = 1.0f;
   F32 mColorAlpha = 1.0f;
   F32 mColorSaturation = 1.0f;
   bool mActionOnMove = false;
   bool mInvert = false;

   Point2F mSelectorPos{0, 0};
   bool mPositionChanged = false;
   bool mMouseDown = false;
};
