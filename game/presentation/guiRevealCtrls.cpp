// The unveil, drift and slide-in controls.
#include "game/presentation/guiRevealCtrls.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "game/presentation/guiEffectBounds.h"
#include "gui/core/guiCanvas.h"
#include "platform/platform.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <strings.h>

// Moves and uncovers controls frame by frame. The console methods set up a motion, and advanceTime
// carries it out from the elapsed seconds. Each control keeps a reference apart from its current
// bounds (a base rectangle, a drift start or a home position) and must not let its own motion
// overwrite it, so the order in which flags and bounds change matters. prepareToUnveil sets the
// width and speed that unveil uses, and slideOut does nothing unless slideIn came before it.
IMPLEMENT_CONOBJECT(GuiUnveilChildCtrl);
IMPLEMENT_CONOBJECT(GuiDriftCtrl);
IMPLEMENT_CONOBJECT(GuiSlideInCtrl);

namespace {

// Multiplied by a frame time this gives infinity, or no number when the time or distance is 0. The
// end tests are written as !(a < b), so both results count as arrived.
constexpr F32 Instant = std::numeric_limits<F32>::infinity();

/// A rate per second that ends its motion on the next frame when it could
/// not move forward (a time of 0 or less, or no number).
F32 forwardRate(F32 rate) { return rate > 0.0f && std::isfinite(rate) ? rate : Instant; }

} // namespace

// --- GuiUnveilChildCtrl ----------------------------------------------------------------------

void GuiUnveilChildCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("timeToUnveil", TypeF32, Offset(mTimeToUnveil, GuiUnveilChildCtrl));
   addField("wipeTime", TypeF32, Offset(mWipeTime, GuiUnveilChildCtrl));
   addField("wipeScale", TypeF32, Offset(mWipeScale, GuiUnveilChildCtrl));
}

void GuiUnveilChildCtrl::resize(const Point2F& newPosition, const Point2F& newExtent)
{
   // A wipe still goes through the parent class; just the prepared and unveiling states write the
   // bounds directly.
   if (!mPrepared && !mUnveiling)
   {
      Parent::resize(newPosition, newExtent);
      return;
   }
   // The reveal: bounds as given, even 0 wide, and the children keep theirs
   // (the drawing clips them to this rectangle).
   setUpdate();
   mBounds.point = newPosition;
   mBounds.extent = newExtent;
   setUpdate();
}

void GuiUnveilChildCtrl::followBounds()
{
   mBaseExtent = getExtent();
   mBasePosition = getPosition();
}

// Idle, the base rectangle follows the bounds: an unveil or a wipe started
// takes them at once, not from the last frame, so that one started before
// the control's first frame is about its own rectangle.
void GuiUnveilChildCtrl::prepareToUnveil()
{
   // After a wipe the control is not idle, so the base stays the rectangle from before the wipe.
   if (isIdle())
      followBounds();
   mPrepared = true;
   mUnveiling = false;
   // In pixels per second: a width of 200 with timeToUnveil 0.5 gives 400. A width of 0 gives no
   // forward rate and ends on the first frame.
   mUnveilRate = forwardRate(mBaseExtent.x / mTimeToUnveil);
   mUnveiledWidth = 0.0f;
   // Has to follow the setting of mPrepared, which makes resize accept a width of 0 and leave the
   // children alone.
   resize(mBasePosition, Point2F(0.0f, mBaseExtent.y));
}

void GuiUnveilChildCtrl::unveil()
{
   // The width and rate are not reset here; the motion continues from what prepareToUnveil stored.
   mUnveiling = true;
   mPrepared = false;
}

void GuiUnveilChildCtrl::doWipe()
{
   if (mPrepared || mUnveiling)
      return;
   // A second wipe without a reset keeps the first base, so wipes do not compound.
   if (isIdle())
      followBounds();
   mWiping = true;
   // Half of the growth goes to each side. A base of 100 x 50 at (10, 10) with wipeScale 1.2
   // becomes 120 x 60 at (0, 5).
   mWipeTargetExtent = mBaseExtent * mWipeScale;
   mWipeTargetPosition = mBasePosition - (mWipeTargetExtent - mBaseExtent) * 0.5f;
   if (!isFinitePoint(mWipeTargetExtent) || !isFinitePoint(mWipeTargetPosition))
   {
      // A target that is not finite is replaced by the base itself, so the wipe ends at its
      // original size.
      mWipeTargetExtent = mBaseExtent;
      mWipeTargetPosition = mBasePosition;
   }
   // This is only the starting speed: 20 pixels of growth with wipeTime 0.5 begin at 40 pixels a
   // second, and the acceleration in advanceTime then shortens the wipe.
   const F32 inv = forwardRate(1.0f / mWipeTime);
   mWipeExtentVelocity = (mWipeTargetExtent - mBaseExtent) * inv;
   mWipePositionVelocity = (mWipeTargetPosition - mBasePosition) * inv;
}

void GuiUnveilChildCtrl::resetAfterWipe()
{
   // Clearing both flags lets the base follow the bounds again, so the base has to be restored to
   // the control first.
   resize(mBasePosition, mBaseExtent);
   mWiping = false;
   mWiped = false;
}

void GuiUnveilChildCtrl::advanceTime(F32 timeDelta)
{
   if (mUnveiling)
   {
      mUnveiledWidth += timeDelta * mUnveilRate;
      if (!(mUnveiledWidth < mBaseExtent.x))
      {
         // The full size is set while mUnveiling still holds. With the flag cleared first, the
         // parent class would see a resize from the narrow width and could lay the children out
         // again.
         resize(mBasePosition, mBaseExtent);
         mUnveiling = false;
      }
      else
         resize(mBasePosition, Point2F(mUnveiledWidth, mBaseExtent.y));
   }
   else if (mPrepared)
      return;
   else if (mWiping)
   {
      const Point2F position = getPosition() + mWipePositionVelocity * timeDelta;
      const Point2F extent = getExtent() + mWipeExtentVelocity * timeDelta;
      // The width alone decides the end; the exact target is then set for both axes. A wipeScale
      // of 1 ends on the first frame.
      if (!(extent.x < mWipeTargetExtent.x) || !isFinitePoint(position) || !isFinitePoint(extent))
      {
         resize(mWipeTargetPosition, mWipeTargetExtent);
         mWiped = true;
         mWiping = false;
      }
      else
      {
         resize(position, extent);
         // Both velocities grow by the same factor, which keeps the wipe centred.
         mWipePositionVelocity *= 1.3f;
         mWipeExtentVelocity *= 1.3f;
      }
   }
   else if (!mWiped)
      followBounds();
}

ConsoleMethod(GuiUnveilChildCtrl, prepareToUnveil, void, 2, 2, "") { object->prepareToUnveil(); }
ConsoleMethod(GuiUnveilChildCtrl, unveil, void, 2, 2, "") { object->unveil(); }
ConsoleMethod(GuiUnveilChildCtrl, doWipe, void, 2, 2, "") { object->doWipe(); }
ConsoleMethod(GuiUnveilChildCtrl, resetAfterWipe, void, 2, 2, "") { object->resetAfterWipe(); }

// --- GuiDriftCtrl ----------------------------------------------------------------------------

void GuiDriftCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("driftVector", TypePoint2F, Offset(mDriftVector, GuiDriftCtrl));
}

void GuiDriftCtrl::setDriftVector(const char* text)
{
   std::sscanf(text, "%f %f", &mDriftVector.x, &mDriftVector.y);
}

void GuiDriftCtrl::advanceTime(F32 timeDelta)
{
   if (!isVisible())
      return;
   // The start is taken until some time has been counted, then stays fixed for the control's life.
   if (mDriftElapsed <= 0.0f)
      mDriftStart = getPosition();
   mDriftElapsed += timeDelta;
   // Recomputed from the start with all the elapsed time, in whole pixels: 10 pixels a second
   // after 0.25 s moves 2. Changing the vector to 20 at that moment makes the control jump to 5,
   // not continue from 2.
   const Point2F position(mDriftStart.x + std::trunc(mDriftElapsed * mDriftVector.x),
                          mDriftStart.y + std::trunc(mDriftElapsed * mDriftVector.y));
   if (isFinitePoint(position))
      setPosition(position);
}

ConsoleMethod(GuiDriftCtrl, setDriftVector, void, 3, 3, "") { object->setDriftVector(argv[2]); }

// --- GuiSlideInCtrl --------------------------------------------------------------------------

namespace {

// Manual has no row here, so it is chosen by word through setSlideFrom.
const EnumTable::Enums sSlideDirections[] = {
   {GuiSlideInCtrl::Top, "Top"},           {GuiSlideInCtrl::Left, "Left"},
   {GuiSlideInCtrl::Right, "Right"},       {GuiSlideInCtrl::Bottom, "Bottom"},
   {GuiSlideInCtrl::TopLeft, "TopLeft"},   {GuiSlideInCtrl::TopRight, "TopRight"},
   {GuiSlideInCtrl::BottomLeft, "BottomLeft"}, {GuiSlideInCtrl::BottomRight, "BottomRight"},
};
// The count must match the number of rows above.
const EnumTable sSlideDirectionTable(8, sSlideDirections);

/// The words of setSlideFrom; "left" and every other word select Left.
const EnumTable::Enums sSlideWords[] = {
   {GuiSlideInCtrl::Top, "top"},           {GuiSlideInCtrl::Right, "right"},
   {GuiSlideInCtrl::Bottom, "bottom"},     {GuiSlideInCtrl::TopLeft, "topleft"},
   {GuiSlideInCtrl::TopRight, "topright"}, {GuiSlideInCtrl::BottomLeft, "bottomleft"},
   {GuiSlideInCtrl::BottomRight, "bottomright"}, {GuiSlideInCtrl::Manual, "manual"},
};

} // namespace

void GuiSlideInCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("slideInFrom", TypeEnum, Offset(mSlideInFrom, GuiSlideInCtrl), 1,
            &sSlideDirectionTable);
   // In radians, as it goes straight into cos and sin.
   addField("manualStartAngle", TypeF32, Offset(mManualStartAngle, GuiSlideInCtrl));
}

bool GuiSlideInCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   if (!mTransitioning)
      mHomePosition = getPosition();
   return true;
}

void GuiSlideInCtrl::resize(const Point2F& newPosition, const Point2F& newExtent)
{
   Parent::resize(newPosition, newExtent);
   // Without this test a resize made during a slide would turn a point on the way into the home
   // position.
   if (!mTransitioning)
      mHomePosition = getPosition();
}

S32 GuiSlideInCtrl::directionOf(const char* word)
{
   for (const EnumTable::Enums& entry : sSlideWords)
      if (::strcasecmp(word, entry.label) == 0)
         return entry.index;
   return Left;
}

void GuiSlideInCtrl::setSlideFrom(S32 direction)
{
   if (mTransitioning)
   {
      Con::errorfCategory(Con::GUI, "Can not set the slide from direction while transitioning.");
      return;
   }
   // The value is not checked for range; one outside the enum slides like Left, through the
   // default cases.
   mSlideInFrom = direction;
}

Point2F GuiSlideInCtrl::referenceExtent() const
{
   // With neither a parent nor a canvas the extent is 0, and slides from the right or bottom use
   // coordinate 0.
   if (const GuiControl* parent = getParent())
      return parent->getExtent();
   if (const GuiCanvas* canvas = getCanvas())
      return canvas->getExtent();
   return Point2F(0, 0);
}

void GuiSlideInCtrl::moveX(F32 x)
{
   if (std::isfinite(x))
      setLeft(x);
}

void GuiSlideInCtrl::moveY(F32 y)
{
   if (std::isfinite(y))
      setTop(y);
}

bool GuiSlideInCtrl::canStartSlide() const
{
   if (!mTransitioning)
      return true;
   Con::errorfCategory(Con::GUI,
                       "Can not start a new GuiSlideInCtrl transition while one is engaged.");
   return false;
}

void GuiSlideInCtrl::beginSlide(F32 milliseconds)
{
   mSlideElapsed = 0.0f;
   // Kept in seconds, the unit advanceTime receives.
   mSlideTime = milliseconds * 0.001f;
   setVisible(true);
   // Must be set before slideIn moves the control outside, or that position would be recorded as
   // home.
   mTransitioning = true;
}

void GuiSlideInCtrl::slideIn(F32 milliseconds)
{
   if (!canStartSlide() || mSlidIn)
      return;
   // Set at the start, so isSlidIn is already true on the way in. finishSlide reads it as the
   // direction of the slide.
   mSlidIn = true;
   beginSlide(milliseconds);
   mSlideTarget = mHomePosition;

   const Point2F parent = referenceExtent();
   const Point2F own = getExtent();
   // An edge sets one coordinate and leaves the other as it is. In a parent 800 wide, a control
   // 100 wide starts at x = 800 from the right and at x = -100 from the left.
   switch (mSlideInFrom)
   {
   case Top: moveY(-own.y); break;
   case Right: moveX(parent.x); break;
   case Bottom: moveY(parent.y); break;
   case TopLeft: moveY(-own.y); moveX(-own.x); break;
   case TopRight: moveX(parent.x); moveY(-own.y); break;
   case BottomLeft: moveY(parent.y); moveX(-own.x); break;
   case BottomRight: moveY(parent.y); moveX(parent.x); break;
   case Manual:
      // 0.707 is about the cosine of 45 degrees: angles within 45 degrees of 0 start at the right,
      // all others at the left. An angle of 0 starts at the parent's right edge with y = 0.
      moveX(std::cos(mManualStartAngle) > 0.707f ? parent.x : -own.x);
      moveY(parent.y * std::sin(mManualStartAngle));
      break;
   default: moveX(-own.x); break;
   }
   // The whole path, which advanceTime subtracts from the target. From -100 to a home of 50 it is
   // 150, so at fraction 0.2 the control is at 50 - 150 * 0.8 = -70.
   mSlideDelta = mSlideTarget - getPosition();
   // A false result means the callback deleted the control, so nothing may touch it afterwards.
   if (!(milliseconds > 0.0f) && finishSlide())
      setVisible(true);
}

void GuiSlideInCtrl::slideOut(F32 milliseconds)
{
   if (!canStartSlide() || !mSlidIn)
      return;
   mSlidIn = false;
   beginSlide(milliseconds);

   const Point2F parent = referenceExtent();
   const Point2F own = getExtent();
   // The target still holds where the last slideIn ended, and an edge replaces just one of its
   // coordinates.
   Point2F& target = mSlideTarget;
   switch (mSlideInFrom)
   {
   case Top: target.y = -own.y; break;
   case Right: target.x = parent.x; break;
   case Bottom: target.y = parent.y; break;
   case TopLeft: target.set(-own.x, -own.y); break;
   case TopRight: target.set(parent.x, -own.y); break;
   case BottomLeft: target.set(-own.x, parent.y); break;
   case BottomRight: target.set(parent.x, parent.y); break;
   case Manual:
   {
      const F32 y = parent.y * std::sin(mManualStartAngle);
      target.set(std::cos(mManualStartAngle) > 0.707f ? parent.x : -own.x,
                 std::isfinite(y) ? y : target.y);
      break;
   }
   default: target.x = -own.x; break;
   }
   mSlideDelta = mSlideTarget - getPosition();
   if (!(milliseconds > 0.0f))
      finishSlide();
}

bool GuiSlideInCtrl::finishSlide()
{
   if (!mTransitioning)
      return true;
   // The position is set while mTransitioning still holds, so an outside target does not become
   // the home position.
   setPosition(mSlideTarget);
   mTransitioning = false;
   if (!mSlidIn)
   {
      // Hidden first, then put back home, so the return is not seen and the next slideIn starts
      // from the usual place.
      setVisible(false);
      setPosition(mHomePosition);
   }
   // Comes last because the callback may delete the control. The slide is already over by then, so
   // the callback can start another.
   return raiseCallback("onDoneSlide", mSlidIn ? "1" : "0");
}

void GuiSlideInCtrl::changeSlideTime(F32 milliseconds)
{
   if (!mTransitioning)
      return;
   F32 length = milliseconds * 0.001f;
   if (!(length > 0.0f) || !std::isfinite(length))
      length = 0.0f;
   // Scales the elapsed time to keep the fraction, so the control does not jump: 0.25 s of 1 s
   // becomes 0.5 s of 2 s. A new length of 0 finishes on the next unpaused frame.
   if (mSlideTime > 0.0f)
      mSlideElapsed = mSlideElapsed * length / mSlideTime;
   mSlideTime = length;
}

void GuiSlideInCtrl::advanceTime(F32 timeDelta)
{
   if (!mTransitioning || mPaused)
      return;
   const F32 previous = mSlideTime > 0.0f ? mSlideElapsed / mSlideTime : 0.0f;
   mSlideElapsed += timeDelta;
   const bool done = !(mSlideElapsed < mSlideTime);
   const F32 fraction = done ? 1.0f : mSlideElapsed / mSlideTime;
   // Fires in the frame that crosses the position, for example 0.5 when going from 0.45 to 0.55. A
   // position of 1 fires just before the slide ends; 0 or less is off.
   if (mCallbackPosition > 0.0f && previous < mCallbackPosition && mCallbackPosition <= fraction)
   {
      // Cleared before the call, so it fires once and the callback can set a later position.
      mCallbackPosition = 0.0f;
      // The callback may delete the control or end the slide itself.
      if (!raiseCallback("onCallbackPositionReached", mSlidIn ? "1" : "0") || !mTransitioning)
         return;
   }
   if (done)
      finishSlide();
   else
      setPosition(mSlideTarget - mSlideDelta * (1.0f - fraction));
}

ConsoleMethod(GuiSlideInCtrl, setSlideFrom, void, 3, 3, "")
{
   object->setSlideFrom(GuiSlideInCtrl::directionOf(argv[2]));
}
// Text without a number reads as 0, which completes the slide within this call.
ConsoleMethod(GuiSlideInCtrl, slideIn, void, 3, 3, "") { object->slideIn(F32(std::atof(argv[2]))); }
ConsoleMethod(GuiSlideInCtrl, slideOut, void, 3, 3, "") { object->slideOut(F32(std::atof(argv[2]))); }
ConsoleMethod(GuiSlideInCtrl, abortSlide, void, 2, 2, "") { object->abortSlide(); }
ConsoleMethod(GuiSlideInCtrl, changeSlideTime, void, 3, 3, "")
{
   object->changeSlideTime(F32(std::atof(argv[2])));
}
ConsoleMethod(GuiSlideInCtrl, setCallbackPosition, void, 3, 3, "")
{
   object->setCallbackPosition(F32(std::atof(argv[2])));
}
ConsoleMethod(GuiSlideInCtrl, cancelPositionCallback, void, 2, 2, "")
{
   object->setCallbackPosition(0.0f);
}
ConsoleMethod(GuiSlideInCtrl, isSlidIn, bool, 2, 2, "") { return object->isSlidIn(); }
// Freezes the elapsed time, also for a slide started later. abortSlide still ends a paused slide.
ConsoleMethod(GuiSlideInCtrl, pause, void, 2, 2, "") { object->setPaused(true); }
ConsoleMethod(GuiSlideInCtrl, unpause, void, 2, 2, "") { object->setPaused(false); }
