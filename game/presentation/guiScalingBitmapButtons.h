#pragma once
// Bitmap buttons that grow about their centre under the cursor.  The button
// logic and the choice of face are GuiBitmapButtonCtrl's; these draw the
// face stretched over the (grown) rectangle with the clip widened to it,
// and draw nothing at all, children included, when the face has no bitmap.
//  - GuiScalingBitmapButtonCtrl eases its scale from 1 to scaleFactor over
//    scaleTime ms while hovered and back when left (a scaleTime of 0 or less
//    jumps); the grown size shows while hovered and active, or always with
//    alwaysOverrideClip.
//  - GuiPulsingScalingBitmapButtonCtrl is drawn at scaleFactor at once while
//    hovered and active, and otherwise, while active, pulses its opacity
//    between 255 and minAlpha over pulseRateMS ms of virtual time (0 holds
//    it at 255); each return to pulsing starts opaque.

#include "core/iTickable.h"
#include "gui/controls/guiBitmapButtonCtrl.h"

class GuiScalingBitmapButtonCtrl : public GuiBitmapButtonCtrl, public virtual ITickable
{
   typedef GuiBitmapButtonCtrl Parent;

public:
   static void initPersistFields();
   DECLARE_CONOBJECT(GuiScalingBitmapButtonCtrl);

   void setActive(bool active) override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   void renderButton(const TextureRef& texture, Point2F offset, const RectF& updateRect) override;

   void interpolateTick(F32) override {}
   void processTick() override {}
   void advanceTime(F32 timeDelta) override;

   F32 getCurrentScale() const { return mCurrentScale; }

protected:
   /// Draws the texture stretched over the offset rectangle grown by `scale`
   /// when `grow`, clipped to exactly that rectangle.
   void drawScaled(const TextureRef& texture, Point2F offset, bool grow, F32 scale,
                   const ColorI* color);

   F32 mScaleTime = 100.0f;
   F32 mScaleTimer = 0.0f;
   F32 mScaleFactor = 1.1f;
   F32 mCurrentScale = 1.0f;
   bool mAlwaysOverrideClip = false;
};

class GuiPulsingScalingBitmapButtonCtrl : public GuiScalingBitmapButtonCtrl,
                                          public virtual ITickable
{
   typedef GuiScalingBitmapButtonCtrl Parent;

public:
   static void initPersistFields();
   DECLARE_CONOBJECT(GuiPulsingScalingBitmapButtonCtrl);

   void renderButton(const TextureRef& texture, Point2F offset, const RectF& updateRect) override;
   void advanceTime(F32 timeDelta) override;

   S32 getPulseAlpha() const { return mPulseAlpha; }

private:
   S32 mMinAlpha = 153;
   S32 mPulseAlpha = 255;
   S32 mPulseRateMS = 1000;
   U32 mPulseStartTime = 0;
};
