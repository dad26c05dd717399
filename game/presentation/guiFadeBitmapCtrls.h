#pragma once
// Bitmap controls that fade on a wall-clock timeline starting at their wake
// (or at resetWakeTime), so that a picture shows up, stays and goes by
// itself whatever the game's pause or time scale:
//  - GuiFadeinBitmapCtrl covers the bitmap with black that fades away, stays
//    clear for waitTime and fades back to black;
//  - GuiFadeinAlphaBitmapCtrl waits invisible, fades the bitmap in, holds it
//    and, with a fadeOutTime, fades it out and hides itself;
//  - GuiFadeoutBitmapCtrl shows the bitmap, waits and fades it out; while
//    paused the bitmap keeps its last alpha (the clock runs on);
//  - GuiExpandAndFadeoutBitmapCtrl also grows about its centre to
//    expansionMultiple times its size while it fades, writing its bounds
//    directly (no resize notices), and is put back once done.
//
// t = now - wakeTime in unsigned 32-bit arithmetic, and every phase test
// compares unsigned sums: a negative time field is a phase of about 49 days,
// a zero one skips its phase.  Each sets `done` when its timeline has ended
// and raises "click" on a mouse press or a key press (the key is consumed).

#include "gui/controls/guiBitmapCtrl.h"

/// The fade byte of a fraction: the integer part of x * 255, never below 0.
U8 fadeLevel(F32 x);

/// What the four share: the timeline restarted at each wake, `done`, a
/// redraw requested every frame and "click".  Not a script class: scripts
/// see the four as bitmap controls.
class GuiFadeBitmapBase : public GuiBitmapCtrl
{
   typedef GuiBitmapCtrl Parent;

public:
   bool onWake() override;
   void onPreRender() override;
   void onMouseDown(const GuiEvent& event) override;
   bool onKeyDown(const GuiEvent& event) override;

   /// Restarts the timeline and clears `done`.
   void resetWakeTime();
   bool isDone() const { return mDone; }

protected:
   /// Milliseconds since the timeline started (unsigned).
   U32 elapsed() const;

   U32 mWakeTime = 0;
   bool mDone = false;
};

class GuiFadeinBitmapCtrl : public GuiFadeBitmapBase
{
   typedef GuiFadeBitmapBase Parent;

public:
   static void initPersistFields();
   DECLARE_CONOBJECT(GuiFadeinBitmapCtrl);

   void onRender(Point2F offset, const RectF& updateRect) override;

   /// Restarts the timeline; `done` keeps its value until it ends again.
   void resetWakeTime();
   /// The black overlay's alpha at t (sets `done` past the end).
   U8 overlayAlpha(U32 t);

private:
   S32 mFadeinTime = 1000;
   S32 mWaitTime = 2000;
   S32 mFadeoutTime = 1000;
};

class GuiFadeinAlphaBitmapCtrl : public GuiFadeBitmapBase
{
   typedef GuiFadeBitmapBase Parent;

public:
   static void initPersistFields();
   DECLARE_CONOBJECT(GuiFadeinAlphaBitmapCtrl);

   void onRender(Point2F offset, const RectF& updateRect) override;

   /// The bitmap's alpha at t (sets `done`, and hides past a fade-out).
   U8 bitmapAlpha(U32 t);
   /// Milliseconds of the fade-in, read as unsigned.
   U32 getFadeinTime() const { return U32(mFadeinTime); }

private:
   S32 mWaitTime = 2000;
   S32 mFadeinTime = 2000;
   S32 mHoldTime = 0;
   S32 mFadeOutTime = 0;
};

class GuiFadeoutBitmapCtrl : public GuiFadeBitmapBase
{
   typedef GuiFadeBitmapBase Parent;

public:
   static void initPersistFields();
   DECLARE_CONOBJECT(GuiFadeoutBitmapCtrl);

   void onRender(Point2F offset, const RectF& updateRect) override;

   void setPaused(bool paused) { mPaused = paused; }
   U8 getAlpha() const { return mColorOverride.alpha; }
   void setAlpha(U8 alpha) { mColorOverride.alpha = alpha; }

protected:
   /// While not paused: the alpha of this moment into colorOverride.
   void updateFade();

   bool mPaused = false;
   S32 mWaitTime = 2000;
   S32 mFadeoutTime = 2000;
};

class GuiExpandAndFadeoutBitmapCtrl : public GuiFadeoutBitmapCtrl
{
   typedef GuiFadeoutBitmapCtrl Parent;

public:
   static void initPersistFields();
   DECLARE_CONOBJECT(GuiExpandAndFadeoutBitmapCtrl);

   void onRender(Point2F offset, const RectF& updateRect) override;

   /// The next frame captures the position and extent again.
   void positionReset() { mPositionSaved = false; }
   /// The growth of this moment, written into the bounds directly.
   void updateExpansion();

private:
   bool mPositionSaved = false;
   F32 mExpansionMultiple = 1.5f;
   Point2F mSavedPosition{0, 0};
   Point2F mSavedExtent{0, 0};
};
