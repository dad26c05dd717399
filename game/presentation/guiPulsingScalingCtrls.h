#pragma once
// Containers that animate bounds:
//  - GuiPulsingCtrl, while `pulsing`, breathes about its rest rectangle
//    (initialPos, initialExtents): each axis scales along a triangle wave on
//    the virtual clock from its minimum factor, rising by |max - min| over
//    one half-period and falling back over the next.  The pulsed bounds are
//    computed at draw time from the rest rectangle, which they never change,
//    and show one frame late (the parent placed this frame's drawing from
//    the last one).  A half-period of 0 keeps its axis at scale 1.
//  - GuiScalingCtrl moves currentScale towards targetScale by 0.032 /
//    scaleTime every 32 ms tick while scaling, and lays its children out
//    across its width and that fraction of its height, from the top or
//    (scaleFromBottom) up from the bottom.  Only ticks while scaling and
//    setCurrentScalePercentage lay children out.

#include "core/iTickable.h"
#include "gui/core/guiControl.h"

class GuiPulsingCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   static void initPersistFields();
   DECLARE_CONOBJECT(GuiPulsingCtrl);

   void resize(const Point2F& newPosition, const Point2F& newExtent) override;
   void parentResized(const Point2F& oldParentExtent, const Point2F& newParentExtent) override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;
   bool onMouseDownEditor(const GuiEvent& event, Point2F offset) override;
   bool onMouseDraggedEditor(const GuiEvent& event, Point2F offset) override;

   /// The bounds of the wave at the current virtual time, written through resize.
   void applyPulse();
   bool isPulsing() const { return mPulsing; }
   const Point2F& getInitialPos() const { return mInitialPos; }
   const Point2F& getInitialExtents() const { return mInitialExtents; }

private:
   F32 mMaxPlusePctX = 1.0f;
   F32 mMinPlusePctX = 1.0f;
   S32 mPulseFreqMSX = 500;
   F32 mMaxPlusePctY = 1.0f;
   F32 mMinPlusePctY = 1.0f;
   S32 mPulseFreqMSY = 500;
   U32 mPulseStartTime = 0;
   bool mPulsing = false;
   Point2F mInitialPos{0, 0};
   Point2F mInitialExtents{64, 64};
};

class GuiScalingCtrl : public GuiControl, public virtual ITickable
{
   typedef GuiControl Parent;

public:
   static void initPersistFields();
   DECLARE_CONOBJECT(GuiScalingCtrl);

   void processTick() override;
   void interpolateTick(F32) override {}
   void advanceTime(F32) override {}

   void setCurrentScalePercentage(F32 scale);
   void startScaling() { mScaling = true; }
   void stopScaling() { mScaling = false; }
   void setPaused(bool paused) { mPaused = paused; }
   bool isScaling() const { return mScaling; }
   F32 getCurrentScale() const { return mCurrentScale; }

private:
   /// Every child across the full width and currentScale of the height.
   void layoutChildren();

   bool mScaling = false;
   bool mPaused = false;
   bool mScaleFromBottom = false;
   F32 mScaleTime = 1.0f;
   F32 mCurrentScale = 1.0f;
   F32 mTargetScale = 1.0f;
};
