// GuiButtonCtrl and GuiBorderButtonCtrl: the two drawn buttons of the base.
#include "gui/controls/guiButtonBaseCtrl.h"

#include "core/stringTable.h"
#include "gui/core/guiDefaultControlRender.h"
#include "platform/platformTime.h"
#include "render/draw2D.h"

#include <cmath>

// Turns the pressed, hover, on and active flags kept by the base class into pixels without
// changing them. Waking counts the profile's bitmap cells, and that result decides on later frames
// between a flat fill and the nine-piece frame. The push button paints frame, label and children
// in that order; the border button paints its outlines and then its children.
IMPLEMENT_CONOBJECT(GuiButtonCtrl);
IMPLEMENT_CONOBJECT(GuiBorderButtonCtrl);

namespace {

/// Four states of nine cells: normal, pressed or on, highlighted, inactive.
constexpr S32 ThemeCells = 36;

} // namespace

GuiButtonCtrl::GuiButtonCtrl()
{
   mBounds.extent.set(140, 30);
   mButtonText = StringTable->insert("", true);
}

bool GuiButtonCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   mHasTheme = mProfile && mProfile->constructBitmapArray() >= ThemeCells;
   return true;
}

F32 GuiButtonCtrl::blinkPhase(F32 blink, U32 elapsed)
{
   // The wrap at 500 is exactly one period of the sine (0.002 * 500 = 1), so the pulse has no
   // jump. With blink 1, 125 ms gives 1.0 and 375 ms gives 0.0.
   const F32 x = std::fmod(blink * F32(elapsed), 500.0f);
   return 0.5f + 0.5f * std::sin(2.0f * F32(M_PI) * 0.002f * x);
}

void GuiButtonCtrl::renderPlainButton(Point2F offset)
{
   if (!mProfile)
      return;
   const bool highlighted = mMouseOver || isFirstResponder();
   const bool depressed = mDepressed;

   ColorI fontColor = mProfile->mFontColor;
   if (!mActive)
      fontColor = mProfile->mFontColorNA;
   else if (highlighted && mBlink <= 0.0f)
      fontColor = mProfile->mFontColorHL;
   else if (highlighted)
   {
      // At elapsed 0 the phase is 0.5, so the pulse starts halfway between the two colours. A
      // channel going from 100 to 200 is then 150.
      const F32 p = blinkPhase(mBlink, getRealMilliseconds() - mFocusTime);
      auto mix = [p](U8 a, U8 b) { return U8(S32(F32(a) * (1.0f - p) + F32(b) * p + 0.5f)); };
      const ColorI& from = mProfile->mFontColor;
      const ColorI& to = mProfile->mFontColorHL;
      fontColor = ColorI(mix(from.red, to.red), mix(from.green, to.green),
                         mix(from.blue, to.blue), mix(from.alpha, to.alpha));
   }

   const RectF bounds(offset, mBounds.extent);
   if (mProfile->mBorder != 0 && !mHasTheme)
   {
      if (depressed || mStateOn)
         renderFilledBorder(bounds, mProfile->mBorderColorHL, mProfile->mFillColorHL);
      else
         renderFilledBorder(bounds, mProfile->mBorderColor, mProfile->mFillColor);
   }
   else if (mHasTheme)
   {
      // Highlight wins over pressed.
      S32 state = mActive ? 1 : 4;
      if (mMouseOver)
         state = 3;
      else if (depressed || mStateOn)
         state = 2;
      // States count from 1 in the order given at ThemeCells.
      drawNinePieceBorder(bounds, state, mProfile);
   }

   // Only the label moves while held; the frame and the children stay at offset.
   const Point2F textAt = depressed ? offset + Point2F(1, 1) : offset;
   renderJustifiedText(textAt, mBounds.extent, mButtonText, &fontColor);
}

void GuiButtonCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   renderPlainButton(offset);
   renderChildControls(offset, updateRect);
}

void GuiBorderButtonCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   if (!mProfile)
   {
      renderChildControls(offset, updateRect);
      return;
   }
   if (mActive && mProfile)
   {
      const RectF bounds(offset, mBounds.extent);
      // The hover outline sits two pixels in, inside the two rings below, so hover and on can show
      // together.
      if (mMouseOver)
         drawRect(RectF(bounds.point + Point2F(2, 2), bounds.extent - Point2F(4, 4)),
                  mProfile->mFontColorHL);
      if (mStateOn || mDepressed)
      {
         drawRect(bounds, mProfile->mFontColorHL);
         drawRect(RectF(bounds.point + Point2F(1, 1), bounds.extent - Point2F(2, 2)),
                  mProfile->mFontColorHL);
      }
   }
   renderChildControls(offset, updateRect);
}
