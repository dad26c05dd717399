#pragma once
// GuiMovementZoneCtrl: a container whose children are drawn displaced by a
// motion offset computed at every draw (their own bounds never change),
// clipped to the zone.  Three motions combine:
//  - a drift at `direction` pixels a second, optionally on one axis, the
//    children bouncing inside the zone or wrapping to re-enter from the
//    other side;
//  - instead of the drift, while specificPoint0 and specificPoint1 differ, a
//    place on the path start - middle - end chosen by a fraction that script
//    sets, that slides towards a target over time, or that an initiative
//    button drives through setInitiativePCT;
//  - on top of either, a random jitter renewed at intervals.
// Everything follows from the virtual clock at each draw; moving, resizing
// or adding a child restarts the drift and an automatic slide.
//
// Bounce and wrap use a floored remainder, so a leftward drift bounces and
// wraps as a rightward one does.  The adjusted offset carries over from one
// child to the next, and an automatic slide keeps writing its target until
// setInitiativePCT or setSlidePCT ends it.

#include "gui/core/guiControl.h"

class GuiMovementZoneCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   enum MovementConstraint : S32
   {
      None = 0,
      X = 1,
      Y = 2,
   };

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiMovementZoneCtrl);

   void resize(const Point2F& newPosition, const Point2F& newExtent) override;
   void parentResized(const Point2F& oldParentExtent, const Point2F& newParentExtent) override;
   void renderChildControls(Point2F offset, const RectF& updateRect) override;
   void onChildAdded(GuiControl* child) override;
   void setInitiativePCT(F32 fraction) override;

   void startAutoSlideTo(U32 milliseconds, F32 target);
   /// The offset of this moment, in whole pixels (also stored as motionOffset).
   Point2F computeMotionOffset();
   bool inPathMode() const { return mSpecificPoint0 != mSpecificPoint1; }
   F32 getSlidePCT() const { return mSpecificPointPCT; }
   const Point2F& getTurbulenceOffset() const { return mTurbulenceOffset; }
   const Point2F& getDirection() const { return mDirection; }
   const Point2F& getSpecificMidPoint() const { return mSpecificMidPoint; }

private:
   void restartMotion();

   S32 mConstrain = None;
   Point2F mDirection{0, 0};
   bool mWrap = false;
   bool mTurbulence = false;
   S32 mTurbulenceFreq = 0;
   F32 mTurbulenceProb = 0.0f;
   Point2F mTurbulenceFactor{0, 0};
   Point2F mTurbulenceOffset{0, 0};
   Point2F mSpecificPoint0{0, 0};
   Point2F mSpecificMidPoint{0, 0};
   Point2F mSpecificPoint1{0, 0};
   F32 mSpecificPointPCT = 0.0f;
   U32 mAutoSlideTime = 0;
   F32 mAutoSlideTarget = 1.0f;
   F32 mAutoSlideStart = 0.0f;
   Point2F mMotionOffset{0, 0};
   U32 mMotionStartTime = 0;
   U32 mLastTurbulenceTime = 0;
};
