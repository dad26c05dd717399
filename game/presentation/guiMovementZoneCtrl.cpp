// GuiMovementZoneCtrl: the motion offset, bounce and wrap, and the resets of
// the motion clock.
#include "game/presentation/guiMovementZoneCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "math/mRandom.h"
#include "platform/platformTime.h"
#include "render/draw2D.h"
#include "render/renderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Draws children displaced by an offset worked out anew from the virtual clock on each draw.
// renderChildControls gets it from computeMotionOffset, which takes either the path or the drift,
// adds the jitter and cuts the sum to whole pixels; the offset is then wrapped or bounced against
// the size of each visible child. The drift and the automatic slide share mMotionStartTime, so
// restarting one restarts the other. A nonzero mAutoSlideTime means that the slide owns the path
// fraction.
IMPLEMENT_CONOBJECT(GuiMovementZoneCtrl);

namespace {

const EnumTable::Enums constraintEnums[] = {
   {GuiMovementZoneCtrl::None, "None"},
   {GuiMovementZoneCtrl::X, "X"},
   {GuiMovementZoneCtrl::Y, "Y"},
};
const EnumTable constraintTable(3, constraintEnums);

/// The remainder in [0, m) for every finite value and positive modulus.
F32 flooredRemainder(F32 value, F32 modulus)
{
   // fmod keeps the sign of the value, so a negative remainder is lifted by one modulus: -10 with
   // modulus 120 gives 110.
   const F32 r = std::fmod(value, modulus);
   return r < 0.0f ? r + modulus : r;
}

/// Wraps one axis: re-enters from the far side, a child's size before it.
F32 wrapAxis(F32 offset, F32 child, F32 zone)
{
   // The result runs from -child up to the zone's size. With a child of 20 in a zone of 100 the
   // period is 120: offset 110 gives 90, and offset 125 gives -15, partly in view again at the
   // near side. The negated test also turns away a NaN period.
   const F32 period = child + zone;
   if (!(period > 0.0f) || !std::isfinite(offset))
      return offset;
   return flooredRemainder(offset, period) - child;
}

/// Bounces one axis between 0 and the room the child leaves in the zone.
F32 bounceAxis(F32 offset, F32 child, F32 zone)
{
   // A child that leaves less than one pixel of room is not bounced, which also keeps the modulus
   // below from being zero.
   const F32 room = std::max(0.0f, zone - child);
   if (!std::isfinite(offset) || room < 1.0f || !std::isfinite(room))
      return offset;
   // The span is cut to whole pixels, and the cap keeps the conversion to U32 in range. The motion
   // is a triangle wave of period 2 * span: with a span of 80, offset 130 is past the turn and
   // gives 30, while -10 becomes 150 and gives 10.
   const F32 span = F32(U32(std::min(room, 1e9f)));
   F32 r = flooredRemainder(offset, 2.0f * span);
   if (r > span)
      r = 2.0f * span - r;
   return r;
}

} // namespace

void GuiMovementZoneCtrl::initPersistFields()
{
   addGroup("Movement");
   addField("constrain", TypeEnum, Offset(mConstrain, GuiMovementZoneCtrl), 1, &constraintTable);
   addField("direction", TypePoint2F, Offset(mDirection, GuiMovementZoneCtrl));
   addField("wrap", TypeBool, Offset(mWrap, GuiMovementZoneCtrl));
   addField("turbulence", TypeBool, Offset(mTurbulence, GuiMovementZoneCtrl));
   addField("turbulenceFreq", TypeS32, Offset(mTurbulenceFreq, GuiMovementZoneCtrl));
   addField("turbulenceProb", TypeF32, Offset(mTurbulenceProb, GuiMovementZoneCtrl));
   addField("turbulenceFactor", TypePoint2F, Offset(mTurbulenceFactor, GuiMovementZoneCtrl));
   addField("specificPoint0", TypePoint2F, Offset(mSpecificPoint0, GuiMovementZoneCtrl));
   addField("specificMidPoint", TypePoint2F, Offset(mSpecificMidPoint, GuiMovementZoneCtrl));
   addField("specificPoint1", TypePoint2F, Offset(mSpecificPoint1, GuiMovementZoneCtrl));
   addField("specificPointPCT", TypeF32, Offset(mSpecificPointPCT, GuiMovementZoneCtrl));
   endGroup("Movement");
   inheritFields(&Parent::initPersistFields);
}

// An automatic slide keeps its duration and starting fraction, so after a restart it plays again
// from its beginning. The last jitter is kept as well.
void GuiMovementZoneCtrl::restartMotion()
{
   mMotionOffset.set(0, 0);
   mMotionStartTime = mLastTurbulenceTime = getVirtualMilliseconds();
}

void GuiMovementZoneCtrl::resize(const Point2F& newPosition, const Point2F& newExtent)
{
   Parent::resize(newPosition, newExtent);
   restartMotion();
}

void GuiMovementZoneCtrl::onChildAdded(GuiControl* child)
{
   Parent::onChildAdded(child);
   restartMotion();
}

void GuiMovementZoneCtrl::parentResized(const Point2F& oldParentExtent,
                                        const Point2F& newParentExtent)
{
   Parent::parentResized(oldParentExtent, newParentExtent);
   // The drift speed and the path points are in pixels, so they are scaled with the parent on each
   // axis where the zone itself stretches. A zero old extent gives no ratio and leaves them
   // unscaled.
   Point2F* points[] = {&mDirection, &mSpecificPoint0, &mSpecificMidPoint, &mSpecificPoint1};
   if ((mHorizSizing == horizResizeWidth || mHorizSizing == horizResizeRelative) &&
       oldParentExtent.x != 0.0f)
      for (Point2F* p : points)
         p->x *= newParentExtent.x / oldParentExtent.x;
   if ((mVertSizing == vertResizeHeight || mVertSizing == vertResizeRelative) &&
       oldParentExtent.y != 0.0f)
      for (Point2F* p : points)
         p->y *= newParentExtent.y / oldParentExtent.y;
}

void GuiMovementZoneCtrl::setInitiativePCT(F32 fraction)
{
   mSpecificPointPCT = std::clamp(fraction, 0.0f, 1.0f);
   // Zero ends an automatic slide; otherwise the next draw would overwrite the fraction just set.
   mAutoSlideTime = 0;
}

// Slides from the current fraction, so a slide begun halfway through another continues without a
// jump. The target is not clamped, and zero milliseconds leaves the fraction where it is.
void GuiMovementZoneCtrl::startAutoSlideTo(U32 milliseconds, F32 target)
{
   mAutoSlideTime = milliseconds;
   mAutoSlideTarget = target;
   mAutoSlideStart = mSpecificPointPCT;
   mMotionStartTime = mLastTurbulenceTime = getVirtualMilliseconds();
}

Point2F GuiMovementZoneCtrl::computeMotionOffset()
{
   const U32 now = getVirtualMilliseconds();
   // The unsigned difference stays right when the millisecond counter wraps around.
   const F32 elapsed = F32(now - mMotionStartTime);
   if (mAutoSlideTime != 0)
   {
      // Going from 0.2 to 1 in 1000 ms, the fraction at 250 ms is 0.2 + 0.8 * 0.25 = 0.4. Past the
      // end c stays at 1.
      const F32 c = std::clamp(elapsed / F32(mAutoSlideTime), 0.0f, 1.0f);
      mSpecificPointPCT = mAutoSlideStart + (mAutoSlideTarget - mAutoSlideStart) * c;
   }

   Point2F offset;
   if (inPathMode())
   {
      const F32 p = mSpecificPointPCT;
      // Each half of the fraction covers one leg of the path: 0.75 gives h = 0.5, midway between
      // the middle and end points. At 0.5 the lower branch gives exactly the middle point, so the
      // legs join.
      if (p > 0.5f)
      {
         const F32 h = (p - 0.5f) * 2.0f;
         offset = mSpecificMidPoint * (1.0f - h) + mSpecificPoint1 * h;
      }
      else
      {
         const F32 h = 2.0f * p;
         offset = mSpecificPoint0 * (1.0f - h) + mSpecificMidPoint * h;
      }
   }
   else
   {
      offset = mDirection * (elapsed * 0.001f);
      if (mConstrain == X)
         offset.y = 0.0f;
      else if (mConstrain == Y)
         offset.x = 0.0f;
   }

   if (mTurbulence)
   {
      if (now - mLastTurbulenceTime > U32(mTurbulenceFreq))
      {
         // The time is noted before the draw of chance, so a draw that keeps the old jitter still
         // waits a full interval for the next one. A larger turbulenceProb renews the jitter less
         // often.
         mLastTurbulenceTime = now;
         if (globalRandom.randF() >= mTurbulenceProb)
         {
            const F32 jx = (2.0f * globalRandom.randF() - 1.0f) * mTurbulenceFactor.x;
            const F32 jy = (2.0f * globalRandom.randF() - 1.0f) * mTurbulenceFactor.y;
            mTurbulenceOffset.set(jx, jy);
         }
      }
      offset += mTurbulenceOffset;
   }

   mMotionOffset.set(std::trunc(offset.x), std::trunc(offset.y));
   return mMotionOffset;
}

void GuiMovementZoneCtrl::renderChildControls(Point2F offset, const RectF& updateRect)
{
   Point2F motion = computeMotionOffset();
   for (U32 i = 0; i < size(); ++i)
   {
      GuiControl* child = static_cast<GuiControl*>(at(i));
      if (!child->isVisible())
         continue;
      const Point2F& extent = child->getExtent();
      // Wrapping applies to both drift and path, bouncing to the drift alone, so an unwrapped path
      // may lead children out of the zone. The child's own position is added afterwards and takes
      // no part in either.
      if (mWrap)
      {
         motion.x = wrapAxis(motion.x, extent.x, mBounds.extent.x);
         motion.y = wrapAxis(motion.y, extent.y, mBounds.extent.y);
      }
      else if (!inPathMode())
      {
         motion.x = bounceAxis(motion.x, extent.x, mBounds.extent.x);
         motion.y = bounceAxis(motion.y, extent.y, mBounds.extent.y);
      }
      const Point2F childOffset = offset + motion + child->getPosition();
      RectF clip(childOffset, extent);
      if (!clip.intersect(updateRect))
         continue;
      setClipRect(clip);
      // The previous cull mode is put back after each child, so the change does not leak into
      // later drawing.
      const S32 oldCull = setCullMode(0);
      child->onRender(childOffset, clip);
      setCullMode(oldCull);
   }
}

ConsoleMethod(GuiMovementZoneCtrl, startAutoSlideTo, void, 4, 4, "")
{
   // Text that is not a number reads as 0, which as a duration means no slide.
   object->startAutoSlideTo(U32(std::atoi(argv[2])), F32(std::atof(argv[3])));
}

ConsoleMethod(GuiMovementZoneCtrl, setSlidePCT, void, 3, 3, "")
{
   object->setInitiativePCT(F32(std::atof(argv[2])));
}
