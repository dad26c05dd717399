// The pulsing and scaling containers.
#include "game/presentation/guiPulsingScalingCtrls.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "game/presentation/guiEffectBounds.h"
#include "platform/platform.h"
#include "platform/platformTime.h"

#include <cmath>
#include <cstdlib>

// Animates the bounds of containers in two ways. GuiPulsingCtrl works at draw time: onRender calls
// applyPulse, which derives fresh bounds from a stored rest rectangle and the virtual clock, so
// errors do not add up from frame to frame. GuiScalingCtrl works on fixed ticks: processTick steps
// a current scale towards a target and writes the result into the children's bounds. The console
// methods at the end only change the scaling state or set a scale outright.
IMPLEMENT_CONOBJECT(GuiPulsingCtrl);
IMPLEMENT_CONOBJECT(GuiScalingCtrl);

// --- GuiPulsingCtrl --------------------------------------------------------------------------

namespace {

/// The scale of one axis `elapsed` ms into the wave.
F32 pulseScale(U32 elapsed, S32 halfPeriod, F32 minimum, F32 maximum)
{
   // Equal factors, and factors that are no number, fail the range test and give scale 1, not the
   // factor itself: minimum 2 with maximum 2 draws at rest size.
   const U32 f = U32(halfPeriod);
   const F32 range = std::fabs(maximum - minimum);
   if (f == 0 || !(range > 0.0f))
      return 1.0f;
   // The 64-bit type keeps the doubled half-period from overflowing. With a half-period of 500 and
   // factors 0.9 to 1.1, 700 ms gives r = 700, folded back to t = 300, so the scale is 0.9 + 0.2 *
   // 300 / 500 = 1.02.
   const U64 r = U64(elapsed) % (U64(f) * 2);
   const U64 t = r < f ? r : U64(f) * 2 - r;
   return minimum + range * F32(t) / F32(f);
}

} // namespace

void GuiPulsingCtrl::initPersistFields()
{
   addGroup("Pulsing");
   addField("maxPlusePctX", TypeF32, Offset(mMaxPlusePctX, GuiPulsingCtrl));
   addField("minPlusePctX", TypeF32, Offset(mMinPlusePctX, GuiPulsingCtrl));
   addField("pulseFreqMSX", TypeS32, Offset(mPulseFreqMSX, GuiPulsingCtrl));
   addField("maxPlusePctY", TypeF32, Offset(mMaxPlusePctY, GuiPulsingCtrl));
   addField("minPlusePctY", TypeF32, Offset(mMinPlusePctY, GuiPulsingCtrl));
   addField("pulseFreqMSY", TypeS32, Offset(mPulseFreqMSY, GuiPulsingCtrl));
   addField("pulsing", TypeBool, Offset(mPulsing, GuiPulsingCtrl));
   addField("initialPos", TypePoint2F, Offset(mInitialPos, GuiPulsingCtrl));
   addField("initialExtents", TypePoint2F, Offset(mInitialExtents, GuiPulsingCtrl));
   endGroup("Pulsing");
   inheritFields(&Parent::initPersistFields);
}

void GuiPulsingCtrl::resize(const Point2F& newPosition, const Point2F& newExtent)
{
   Parent::resize(newPosition, newExtent);
   // Any resize through this method redefines the rest rectangle, which is why applyPulse has to
   // put the old one back after its own call.
   mInitialPos = newPosition;
   mInitialExtents = newExtent;
}

void GuiPulsingCtrl::parentResized(const Point2F& oldParentExtent, const Point2F& newParentExtent)
{
   // Goes back to rest before the parent class reacts, so that its sizing starts from the rest
   // rectangle and not from a pulsed size.
   resize(mInitialPos, mInitialExtents);
   Parent::parentResized(oldParentExtent, newParentExtent);
}

bool GuiPulsingCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   setActive(true);
   // Restarting the clock here makes the wave begin at its minimum factor each time the control
   // wakes.
   mPulseStartTime = getVirtualMilliseconds();
   resize(mInitialPos, mInitialExtents);
   return true;
}

bool GuiPulsingCtrl::onMouseDownEditor(const GuiEvent&, Point2F)
{
   // Stops the wave so that the next draw no longer overwrites the bounds being edited.
   mPulsing = false;
   return false;
}

bool GuiPulsingCtrl::onMouseDraggedEditor(const GuiEvent&, Point2F)
{
   mPulsing = false;
   return false;
}

void GuiPulsingCtrl::applyPulse()
{
   // Unsigned subtraction stays correct when the millisecond counter wraps.
   const U32 elapsed = getVirtualMilliseconds() - mPulseStartTime;
   const Point2F extent(
       pulseScale(elapsed, mPulseFreqMSX, mMinPlusePctX, mMaxPlusePctX) * mInitialExtents.x,
       pulseScale(elapsed, mPulseFreqMSY, mMinPlusePctY, mMaxPlusePctY) * mInitialExtents.y);
   // Whole pixels of growth keep the position from shifting by fractions. A 64 wide rest at scale
   // 1.1 is 70.4 wide and grows by 6, so the left edge moves 3 to the left; the extent itself
   // stays 70.4.
   const Point2F growth(std::trunc(extent.x - mInitialExtents.x),
                        std::trunc(extent.y - mInitialExtents.y));
   // Growth beyond what an integer holds (or no number) leaves the rest bounds.
   if (!isFinitePoint(extent) || !(std::fabs(growth.x) < 2e9f) || !(std::fabs(growth.y) < 2e9f))
      return;
   const Point2F position(mInitialPos.x - F32(S32(growth.x) / 2),
                          mInitialPos.y - F32(S32(growth.y) / 2));
   // resize records what it is given as the rest rectangle. Without these copies every frame would
   // scale the previous frame's result.
   const Point2F restPos = mInitialPos, restExtent = mInitialExtents;
   resize(position, extent);
   mInitialPos = restPos;
   mInitialExtents = restExtent;
}

void GuiPulsingCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   if (mPulsing)
      applyPulse();
   Parent::onRender(offset, updateRect);
}

// --- GuiScalingCtrl --------------------------------------------------------------------------

void GuiScalingCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("scaleFromBottom", TypeBool, Offset(mScaleFromBottom, GuiScalingCtrl));
   addField("targetScale", TypeF32, Offset(mTargetScale, GuiScalingCtrl));
   addField("scaleTime", TypeF32, Offset(mScaleTime, GuiScalingCtrl));
}

void GuiScalingCtrl::layoutChildren()
{
   const Point2F own = getExtent();
   const F32 height = mCurrentScale * own.y;
   // With a height of 200 and a scale of 0.25 the children are 50 high, at 0 from the top or at
   // 150 when growing from the bottom.
   const F32 top = mScaleFromBottom ? (1.0f - mCurrentScale) * own.y : 0.0f;
   if (!std::isfinite(height) || !std::isfinite(top))
      return;
   for (U32 i = 0; i < size(); ++i)
   {
      // Relies on every child being a GuiControl. Their own positions and sizes are overwritten,
      // so several children end up on top of each other.
      GuiControl* child = static_cast<GuiControl*>(at(i));
      child->setExtent(Point2F(own.x, height));
      child->setPosition(Point2F(0, top));
   }
}

void GuiScalingCtrl::setCurrentScalePercentage(F32 scale)
{
   // Moving the target along leaves nothing to travel: a later startScaling stops on its first
   // tick unless targetScale is changed.
   mTargetScale = mCurrentScale = scale;
   mScaling = false;
   layoutChildren();
}

void GuiScalingCtrl::processTick()
{
   // Pausing leaves mScaling set, so the motion resumes from the same scale.
   if (!mScaling || mPaused)
      return;
   if (mCurrentScale == mTargetScale || !std::isfinite(mTargetScale))
   {
      // A target that is no number stops the scaling where it is.
      mScaling = false;
      layoutChildren();
      return;
   }
   if (!std::isfinite(mCurrentScale))
      mCurrentScale = mTargetScale;
   const bool falling = mCurrentScale > mTargetScale;
   // scaleTime is the time for a whole unit of scale, not for the distance left. With a scaleTime
   // of 1, going from 0 to 1 takes 32 ticks and from 1 to 0.5 takes 16.
   F32 step = ITickable::TickSec / mScaleTime;
   // No time (or no number) reaches the target on the first tick.
   if (!(step > 0.0f) || !std::isfinite(step))
      step = std::fabs(mTargetScale - mCurrentScale);
   mCurrentScale += falling ? -step : step;
   // The last step usually overshoots, so the scale is set to the target exactly.
   if (falling ? mCurrentScale <= mTargetScale : mCurrentScale >= mTargetScale)
   {
      mCurrentScale = mTargetScale;
      mScaling = false;
   }
   layoutChildren();
}

ConsoleMethod(GuiScalingCtrl, setCurrentScalePercentage, void, 3, 3, "")
{
   // Text without a number reads as 0, which gives the children no height.
   object->setCurrentScalePercentage(F32(std::atof(argv[2])));
}
ConsoleMethod(GuiScalingCtrl, startScaling, void, 2, 2, "") { object->startScaling(); }
ConsoleMethod(GuiScalingCtrl, stopScaling, void, 2, 2, "") { object->stopScaling(); }
ConsoleMethod(GuiScalingCtrl, setPaused, void, 3, 3, "") { object->setPaused(strToBool(argv[2])); }
