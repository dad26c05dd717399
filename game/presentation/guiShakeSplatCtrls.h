#pragma once
// Impact effects that animate their own bounds once per frame (advanceTime),
// awake or not, and draw as plain controls:
//  - GuiShakeCtrl shakes about the position it had when `shake` started,
//    with the decaying motion of a CameraShake it owns and only reads (the
//    camera is not touched), and always ends on that rest position;
//  - GuiSplatCtrl jumps to scaleFactor times its base size about its
//    centre and eases linearly back at scaleFactor / timeToSplat scale
//    units a second, then raises "onDoneSplat".  While idle its base
//    rectangle follows its bounds; during a splat only setPosition moves it
//    (and so recentres the splat).
// A splat that cannot move towards scale 1 (a timeToSplat of 0, or a rate
// scaleFactor / timeToSplat that is not a positive number) ends on the next
// frame.

#include "core/iTickable.h"
#include "game/cameraFX.h"
#include "gui/core/guiControl.h"

class GuiShakeCtrl : public virtual ITickable, public GuiControl
{
   typedef GuiControl Parent;

public:
   static void initPersistFields();
   DECLARE_CONOBJECT(GuiShakeCtrl);

   void processTick() override {}
   void interpolateTick(F32) override {}
   void advanceTime(F32 timeDelta) override;

   /// Starts a shake from the current position; ignored while one runs.
   void shake();
   bool isShaking() const { return mShaking; }
   F32 getElapsed() const { return mShakeElapsed; }
   F32 getDuration() const { return mShakeDuration; }

private:
   CameraShake mShaker;
   F32 mShakeDuration = 1.0f;
   F32 mShakeAmplitude = 0.0f;
   F32 mShakeFrequency = 10.0f;
   F32 mShakeFalloff = 10.0f;
   F32 mShakeElapsed = 0.0f;
   Point2F mRestPosition{0, 0};
   bool mShaking = false;
};

class GuiSplatCtrl : public virtual ITickable, public GuiControl
{
   typedef GuiControl Parent;

public:
   static void initPersistFields();
   DECLARE_CONOBJECT(GuiSplatCtrl);

   void processTick() override {}
   void interpolateTick(F32) override {}
   void advanceTime(F32 timeDelta) override;
   void setPosition(const Point2F& position) override;

   /// Starts (or restarts) a splat from scaleFactor.
   void splat();
   bool isSplatting() const { return mSplatting; }
   F32 getCurrentScale() const { return mCurrentScale; }

private:
   /// Resizes to the base rectangle scaled about its centre.
   void resizeScaled(F32 scale);
   /// The base rectangle becomes the control's bounds (while idle).
   void followBounds();

   Point2F mBaseExtent{100, 100};
   Point2F mBasePosition{0, 0};
   F32 mScaleFactor = 1.0f;
   F32 mTimeToSplat = 1.0f;
   F32 mCurrentScale = 1.0f;
   bool mSplatting = false;
};
