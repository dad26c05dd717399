// The scaling and pulsing bitmap buttons.
#include "game/presentation/guiScalingBitmapButtons.h"

#include "console/consoleTypes.h"
#include "game/presentation/guiEffectBounds.h"
#include "platform/platformTime.h"
#include "render/draw2D.h"

#include <algorithm>
#include <cmath>

// Draws bitmap buttons that grow about their centre under the mouse. Each frame advanceTime
// updates the animation state, and onRender hands the current face to renderButton, which draws it
// through drawScaled. The plain button eases its scale in and out. The pulsing one replaces both
// advanceTime and renderButton: it fades its alpha while the mouse is away and jumps straight to
// full scale under it.
IMPLEMENT_CONOBJECT(GuiScalingBitmapButtonCtrl);
IMPLEMENT_CONOBJECT(GuiPulsingScalingBitmapButtonCtrl);

namespace {

/// The blend kind of the stretched face: alpha blending.
constexpr S32 AlphaBlend = 3;

} // namespace

// --- GuiScalingBitmapButtonCtrl --------------------------------------------------------------

void GuiScalingBitmapButtonCtrl::initPersistFields()
{
   addField("scaleTime", TypeF32, Offset(mScaleTime, GuiScalingBitmapButtonCtrl));
   addField("scaleFactor", TypeF32, Offset(mScaleFactor, GuiScalingBitmapButtonCtrl));
   addField("alwaysOverrideClip", TypeBool, Offset(mAlwaysOverrideClip, GuiScalingBitmapButtonCtrl));
   inheritFields(&Parent::initPersistFields);
}

void GuiScalingBitmapButtonCtrl::setActive(bool active)
{
   // A button switched off while it holds the mouse releases it first, or the lock would outlast
   // its active state.
   if (!active && isMouseLocked())
      mouseUnlock();
   Parent::setActive(active);
}

void GuiScalingBitmapButtonCtrl::advanceTime(F32 timeDelta)
{
   // Counts milliseconds up under the mouse and down otherwise, so leaving halfway shrinks from
   // the scale reached. With scaleTime 200 and scaleFactor 1.2, 0.1 s gives a scale of 1.1.
   mScaleTimer += (mMouseOver ? timeDelta : -timeDelta) * 1000.0f;
   mScaleTimer = std::min(mScaleTimer, mScaleTime);
   // Applied after the upper limit, so a negative scaleTime also leaves the timer at 0.
   mScaleTimer = std::max(mScaleTimer, 0.0f);
   if (mScaleTime > 0.0f)
      mCurrentScale = 1.0f + (mScaleFactor - 1.0f) * mScaleTimer / mScaleTime;
   else  // no easing time: the scale jumps to its end
      mCurrentScale = mMouseOver ? mScaleFactor : 1.0f;
}

void GuiScalingBitmapButtonCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   // The face alone: a button without a bitmap shows nothing, not even its children.
   renderButton(currentFace(), offset, updateRect);
}

void GuiScalingBitmapButtonCtrl::drawScaled(const TextureRef& texture, Point2F offset, bool grow,
                                            F32 scale, const ColorI* color)
{
   // The grown face reaches beyond the button, so the clip is widened to it for this draw and
   // restored for whatever draws next.
   const RectF savedClip = getClipRect();
   RectF target(offset, mBounds.extent);
   if (grow)
   {
      const Point2F extent = mBounds.extent * scale;
      // A 100 x 40 button at (10, 10) with scale 1.2 is drawn 120 x 48 at (0, 6).
      const Point2F corner = offset - (extent - mBounds.extent) * 0.5f;
      if (isFinitePoint(extent) && isFinitePoint(corner))
      {
         target = RectF(corner, extent);
         setClipRect(target);
      }
   }
   resetDrawColor();
   drawBitmapStretch(texture.getObject(), target, U32(mFlip), 0.0f, false, AlphaBlend, color);
   setClipRect(savedClip);
}

void GuiScalingBitmapButtonCtrl::renderButton(const TextureRef& texture, Point2F offset,
                                              const RectF&)
{
   if (!texture)
      return;
   // Without alwaysOverrideClip the face returns to plain size as soon as the mouse leaves,
   // although the scale is still easing back.
   drawScaled(texture, offset, mAlwaysOverrideClip || (mMouseOver && mActive), mCurrentScale,
              nullptr);
}

// --- GuiPulsingScalingBitmapButtonCtrl -------------------------------------------------------

void GuiPulsingScalingBitmapButtonCtrl::initPersistFields()
{
   addField("minAlpha", TypeS32, Offset(mMinAlpha, GuiPulsingScalingBitmapButtonCtrl));
   addField("pulseRateMS", TypeS32, Offset(mPulseRateMS, GuiPulsingScalingBitmapButtonCtrl));
   inheritFields(&Parent::initPersistFields);
}

void GuiPulsingScalingBitmapButtonCtrl::advanceTime(F32)
{
   const U32 now = getVirtualMilliseconds();
   // Holds the wave at its start, so the button is opaque under the mouse or inactive, and fades
   // from there afterwards.
   if (mMouseOver || !mActive)
      mPulseStartTime = now;
   const U32 rate = U32(mPulseRateMS);
   if (rate == 0)
   {
      mPulseAlpha = 255;
      return;
   }
   // The rate is the full period, folded into a triangle. With pulseRateMS 1000 and minAlpha 55,
   // both 250 and 750 ms give x = 0.5, a drop of 100 and an alpha of 155.
   F32 x = std::fmod(F32(now - mPulseStartTime), F32(rate)) / (F32(rate) * 0.5f);
   if (x > 1.0f)
      x = 2.0f - x;
   // Kept within what an integer holds: the drawing clamps the alpha anyway.
   const F32 drop = std::clamp(x * (255.0f - F32(mMinAlpha)), 0.0f, 65535.0f);
   mPulseAlpha = 255 - S32(U32(drop));
}

void GuiPulsingScalingBitmapButtonCtrl::renderButton(const TextureRef& texture, Point2F offset,
                                                     const RectF&)
{
   if (!texture)
      return;
   const ColorI color(255, 255, 255, U8(std::clamp(mPulseAlpha, 0, 255)));
   // Uses the full factor because this class's advanceTime does not update mCurrentScale.
   drawScaled(texture, offset, mMouseOver && mActive, mScaleFactor, &color);
}
