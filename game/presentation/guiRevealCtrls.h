#pragma once
// Controls that move or reveal GUI content over time, advanced once per frame
// (advanceTime) and drawn as plain controls:
//  - GuiUnveilChildCtrl collapses to zero width (prepareToUnveil) and widens
//    back at a constant speed (unveil), its children clipped at the growing
//    edge; it also wipes, growing about its centre to wipeScale times its
//    base size with a speed that rises 30 per cent a frame (so the wipe's
//    length depends on the frame rate), until resetAfterWipe.  While idle its
//    base rectangle follows its bounds; while prepared or unveiling, resize
//    stores the bounds as given (a width of 0 too) without telling anyone.
//  - GuiDriftCtrl moves at driftVector pixels a second from where it was at
//    its first visible frame; hidden frames do not count, and the path is
//    recomputed every frame, so a move by script lasts one frame.
//  - GuiSlideInCtrl slides from outside its parent (an edge or a corner) to
//    its home position and back out, linearly, with "onDoneSlide" at the end
//    and "onCallbackPositionReached" at a chosen fraction.  Home follows the
//    control's position whenever no slide runs.
// A time of 0 or less (or no number) ends its motion on the next frame; no
// bound is ever set to a value that is not finite.

#include "core/iTickable.h"
#include "gui/controls/guiTickCtrl.h"
#include "gui/core/guiControl.h"

class GuiUnveilChildCtrl : public virtual ITickable, public GuiControl
{
   typedef GuiControl Parent;

public:
   static void initPersistFields();
   DECLARE_CONOBJECT(GuiUnveilChildCtrl);

   void processTick() override {}
   void interpolateTick(F32) override {}
   void advanceTime(F32 timeDelta) override;
   void resize(const Point2F& newPosition, const Point2F& newExtent) override;

   void prepareToUnveil();
   void unveil();
   /// Ignored while prepared or unveiling.
   void doWipe();
   void resetAfterWipe();
   bool isUnveiling() const { return mUnveiling; }
   bool isWiping() const { return mWiping; }

private:
   bool isIdle() const { return !mPrepared && !mUnveiling && !mWiping && !mWiped; }
   /// The base rectangle becomes the control's bounds (while idle).
   void followBounds();

   Point2F mBaseExtent{100, 100};
   Point2F mBasePosition{0, 0};
   F32 mTimeToUnveil = 1.0f;
   F32 mUnveilRate = 1.0f;
   F32 mUnveiledWidth = 0.0f;
   F32 mWipeScale = 1.0f;
   F32 mWipeTime = 1.0f;
   Point2F mWipePositionVelocity{0, 0};
   Point2F mWipeExtentVelocity{0, 0};
   Point2F mWipeTargetPosition{0, 0};
   Point2F mWipeTargetExtent{0, 0};
   bool mPrepared = false;
   bool mUnveiling = false;
   bool mWiping = false;
   bool mWiped = false;
};

class GuiDriftCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   static void initPersistFields();
   DECLARE_CONOBJECT(GuiDriftCtrl);

   void advanceTime(F32 timeDelta) override;

   /// Reads "%f %f"; a component the text does not give keeps its value.
   void setDriftVector(const char* text);
   const Point2F& getDriftVector() const { return mDriftVector; }

private:
   Point2F mDriftVector{0, 0};
   Point2F mDriftStart{0, 0};
   F32 mDriftElapsed = 0.0f;
};

class GuiSlideInCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   enum SlideDirection : S32
   {
      Top = 0,
      Left = 1,
      Right = 2,
      Bottom = 3,
      TopLeft = 4,
      TopRight = 5,
      BottomLeft = 6,
      BottomRight = 7,
      Manual = 8,
   };

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiSlideInCtrl);

   bool onAdd() override;
   void resize(const Point2F& newPosition, const Point2F& newExtent) override;
   void advanceTime(F32 timeDelta) override;

   /// Refused with an error while a slide runs.
   void setSlideFrom(S32 direction);
   /// The direction of a word, without regard to case; unknown words are Left.
   static S32 directionOf(const char* word);
   void slideIn(F32 milliseconds);
   void slideOut(F32 milliseconds);
   /// Finishes the running slide at once (nothing when none runs).
   void abortSlide() { finishSlide(); }
   void changeSlideTime(F32 milliseconds);
   void setCallbackPosition(F32 fraction) { mCallbackPosition = fraction; }
   void setPaused(bool paused) { mPaused = paused; }
   bool transitioning() const { return mTransitioning; }
   bool isSlidIn() const { return mSlidIn; }
   S32 getSlideFrom() const { return mSlideInFrom; }

private:
   /// The parent's extent, else the canvas's.
   Point2F referenceExtent() const;
   /// Moves one coordinate (values that are not finite are not set).
   void moveX(F32 x);
   void moveY(F32 y);
   /// Puts the control at its target, ends the slide and raises
   /// "onDoneSlide"; false when the callback deleted the control.
   bool finishSlide();
   /// Refuses a new slide while one runs.
   bool canStartSlide() const;
   /// Begins a slide of `milliseconds` towards mSlideTarget.
   void beginSlide(F32 milliseconds);

   Point2F mHomePosition{0, 0};
   Point2F mSlideTarget{0, 0};
   Point2F mSlideDelta{0, 0};
   F32 mManualStartAngle = 0.0f;
   F32 mCallbackPosition = 0.0f;
   F32 mSlideTime = 0.0f;
   F32 mSlideElapsed = 0.0f;
   S32 mSlideInFrom = Left;
   bool mTransitioning = false;
   bool mSlidIn = false;
   bool mPaused = false;
};
