// The shake and splat controls.
#include "game/presentation/guiShakeSplatCtrls.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "game/presentation/guiEffectBounds.h"

#include <cmath>

// Animates a control's bounds from a stored rest rectangle, so no frame builds on the rounded or
// scaled result of the one before. Script starts an effect through shake() or splat(), which
// record the starting values and set a running flag. advanceTime then computes each frame's
// position or size until the effect ends and clears the flag. The shake returns early while idle,
// whereas the splat uses idle frames to refresh its base rectangle.
IMPLEMENT_CONOBJECT(GuiShakeCtrl);
IMPLEMENT_CONOBJECT(GuiSplatCtrl);

// --- GuiShakeCtrl ----------------------------------------------------------------------------

void GuiShakeCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("shakeDuration", TypeF32, Offset(mShakeDuration, GuiShakeCtrl));
   addField("shakeAmplitude", TypeF32, Offset(mShakeAmplitude, GuiShakeCtrl));
   addField("shakeFrequency", TypeF32, Offset(mShakeFrequency, GuiShakeCtrl));
   addField("shakeFalloff", TypeF32, Offset(mShakeFalloff, GuiShakeCtrl));
}

void GuiShakeCtrl::shake()
{
   if (mShaking)
      return;
   // Only x and y get an amplitude and a frequency, since a control moves in the plane of the
   // screen. The shaker works from these copies, so editing the amplitude, frequency or falloff
   // field affects the next shake, not the running one.
   mShaker.mStartAmplitude.set(mShakeAmplitude, mShakeAmplitude, 0.0f);
   mShaker.mDuration = mShakeDuration;
   mShaker.mFalloff = mShakeFalloff;
   mShaker.mFrequency.set(mShakeFrequency, mShakeFrequency, 0.0f);
   mShaker.init();
   mShakeElapsed = 0.0f;
   mShaking = true;
   mRestPosition = getPosition();
}

void GuiShakeCtrl::advanceTime(F32 timeDelta)
{
   if (!mShaking)
      return;
   mShakeElapsed += timeDelta;
   // A duration that is no number ends the shake as 0 does.
   if (!(mShakeElapsed < mShakeDuration))
   {
      setPosition(mRestPosition);
      mShaking = false;
      return;
   }
   mShaker.update(timeDelta);
   const MatrixF& transform = mShaker.getTransform();
   // Elements 3 and 7 are the x and y translation of the matrix. Truncation rounds towards zero,
   // so 2.7 gives 2, -2.7 gives -2, and anything under one pixel leaves the control at rest.
   const Point2F offset(std::trunc(transform[3]), std::trunc(transform[7]));
   const Point2F position = mRestPosition + offset;
   setPosition(isFinitePoint(position) ? position : mRestPosition);
}

ConsoleMethod(GuiShakeCtrl, shake, void, 2, 2, "") { object->shake(); }
ConsoleMethod(GuiShakeCtrl, isShaking, bool, 2, 2, "") { return object->isShaking(); }
ConsoleMethod(GuiShakeCtrl, shakeTimer, F32, 2, 2, "") { return object->getElapsed(); }
ConsoleMethod(GuiShakeCtrl, getDuration, F32, 2, 2, "") { return object->getDuration(); }

// --- GuiSplatCtrl ----------------------------------------------------------------------------

void GuiSplatCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("scaleFactor", TypeF32, Offset(mScaleFactor, GuiSplatCtrl));
   addField("timeToSplat", TypeF32, Offset(mTimeToSplat, GuiSplatCtrl));
}

void GuiSplatCtrl::setPosition(const Point2F& position)
{
   mBasePosition = position;
   resize(position, getExtent());
}

void GuiSplatCtrl::resizeScaled(F32 scale)
{
   Point2F position = mBasePosition, extent = mBaseExtent;
   scaleAboutCentre(mBasePosition, mBaseExtent, scale, position, extent);
   resize(position, extent);
}

// Must not run during a splat: the bounds then hold the scaled rectangle, and taking it as the
// base would make the scaling compound.
void GuiSplatCtrl::followBounds()
{
   mBaseExtent = getExtent();
   mBasePosition = getPosition();
}

void GuiSplatCtrl::splat()
{
   // Idle, the base rectangle follows the bounds: taken now, not at the
   // last frame, so that a splat started before the control's first frame
   // (or after a resize in the same frame) is about its own rectangle.
   if (!mSplatting)
      followBounds();
   resizeScaled(mScaleFactor);
   mSplatting = true;
   mCurrentScale = mScaleFactor;
}

void GuiSplatCtrl::advanceTime(F32 timeDelta)
{
   if (!mSplatting)
   {
      followBounds();
      return;
   }
   // timeToSplat is not the length of the effect. A scaleFactor of 2 with a timeToSplat of 1 gives
   // a rate of 2, and the distance of 1 back to normal size takes half a second.
   const F32 rate = mScaleFactor / mTimeToSplat;
   const F32 step = rate * timeDelta;
   bool finished;
   if (!(rate > 0.0f) || !std::isfinite(step))
      finished = true;
   else if (mScaleFactor > 1.0f)
      finished = (mCurrentScale -= step) <= 1.0f;
   else
      finished = (mCurrentScale += step) >= 1.0f;
   if (finished)
   {
      // The last step usually overshoots, so the scale is set to exactly 1.
      mCurrentScale = 1.0f;
      mSplatting = false;
      if (!raiseCallback("onDoneSplat"))
         return;
   }
   resizeScaled(mCurrentScale);
}

ConsoleMethod(GuiSplatCtrl, splat, void, 2, 2, "") { object->splat(); }
ConsoleMethod(GuiSplatCtrl, isSplatting, bool, 2, 2, "") { return object->isSplatting(); }
