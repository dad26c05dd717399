// The four fade bitmap controls: their timelines, drawing and callbacks.
#include "game/presentation/guiFadeBitmapCtrls.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "platform/platform.h"
#include "platform/platformTime.h"
#include "render/draw2D.h"

#include <cmath>

IMPLEMENT_CONOBJECT(GuiFadeinBitmapCtrl);
IMPLEMENT_CONOBJECT(GuiFadeinAlphaBitmapCtrl);
IMPLEMENT_CONOBJECT(GuiFadeoutBitmapCtrl);
IMPLEMENT_CONOBJECT(GuiExpandAndFadeoutBitmapCtrl);

// Turns a fraction into an alpha level, truncating: 0.25 is 63.75 and gives 63. Negative values
// and values that are not a number give 0, and 1 or more gives 255, so the cast sees only what a
// byte can hold.
U8 fadeLevel(F32 x)
{
   const F32 v = x * 255.0f;
   if (!(v > 0.0f))
      return 0;
   return v >= 255.0f ? 255 : U8(v);
}

namespace {

/// The part of a phase of `length` ms done at `t` ms into it (only asked
/// while t < length, so length is never 0).
F32 phaseFraction(U32 t, U32 length) { return F32(t) / F32(length); }

} // namespace

// --- the shared timeline ---------------------------------------------------------------------

bool GuiFadeBitmapBase::onWake()
{
   if (!Parent::onWake())
      return false;
   // The timeline counts from waking, so a control that wakes again plays from the start.
   resetWakeTime();
   return true;
}

void GuiFadeBitmapBase::resetWakeTime()
{
   mWakeTime = getRealMilliseconds();
   mDone = false;
}

// Unsigned subtraction stays right when the millisecond counter wraps: a wake at 0xFFFFFFF0 read
// at 0x10 gives 32.
U32 GuiFadeBitmapBase::elapsed() const { return getRealMilliseconds() - mWakeTime; }

void GuiFadeBitmapBase::onPreRender()
{
   Parent::onPreRender();
   // The fade moves with time and not with input, so a redraw is requested before every frame.
   setUpdate();
}

void GuiFadeBitmapBase::onMouseDown(const GuiEvent&) { raiseCallback("click"); }

// Any key counts as a click, and returning true reports it as handled.
bool GuiFadeBitmapBase::onKeyDown(const GuiEvent&)
{
   raiseCallback("click");
   return true;
}

// --- GuiFadeinBitmapCtrl ---------------------------------------------------------------------

void GuiFadeinBitmapCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("fadeinTime", TypeS32, Offset(mFadeinTime, GuiFadeinBitmapCtrl));
   addField("waitTime", TypeS32, Offset(mWaitTime, GuiFadeinBitmapCtrl));
   addField("fadeoutTime", TypeS32, Offset(mFadeoutTime, GuiFadeinBitmapCtrl));
   addField("done", TypeBool, Offset(mDone, GuiFadeinBitmapCtrl));
}

// Restarts the clock but leaves mDone alone, unlike the base version. overlayAlpha only ever sets
// the flag, so a script that replays the fade clears the `done` field itself.
void GuiFadeinBitmapCtrl::resetWakeTime() { mWakeTime = getRealMilliseconds(); }

// Opacity of the black cover over the bitmap. With 1000 ms in, 500 wait and 1000 out, t = 250
// gives 255 - 63 = 192, t = 1200 gives 0, t = 1750 gives 63, and from 2500 on it stays 255. The
// tests run in time order, so each phase may subtract the ones before it.
U8 GuiFadeinBitmapCtrl::overlayAlpha(U32 t)
{
   const U32 in = U32(mFadeinTime), wait = U32(mWaitTime), out = U32(mFadeoutTime);
   if (t < in)
      return U8(255 - fadeLevel(phaseFraction(t, in)));
   if (t < in + wait)
      return 0;
   if (t < in + wait + out)
      return fadeLevel(phaseFraction(t - in - wait, out));
   mDone = true;
   // Without a fade-out the bitmap stays uncovered, and done is set as soon as the wait ends.
   return out != 0 ? 255 : 0;
}

void GuiFadeinBitmapCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   // Drawing the parent may end with this control deleted, in which case no member may be read
   // afterwards.
   if (!Sim::survives(this, [&] { Parent::onRender(offset, updateRect); }))
      return;
   const U8 alpha = overlayAlpha(elapsed());
   // Drawn after the parent so that the black lies over the bitmap.
   drawRectFillPoints(offset, offset + mBounds.extent, ColorI(0, 0, 0, alpha));
}

ConsoleMethod(GuiFadeinBitmapCtrl, resetWakeTime, void, 2, 2, "") { object->resetWakeTime(); }

// --- GuiFadeinAlphaBitmapCtrl ----------------------------------------------------------------

void GuiFadeinAlphaBitmapCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("waitTime", TypeS32, Offset(mWaitTime, GuiFadeinAlphaBitmapCtrl));
   addField("fadeinTime", TypeS32, Offset(mFadeinTime, GuiFadeinAlphaBitmapCtrl));
   addField("holdTime", TypeS32, Offset(mHoldTime, GuiFadeinAlphaBitmapCtrl));
   addField("fadeOutTime", TypeS32, Offset(mFadeOutTime, GuiFadeinAlphaBitmapCtrl));
   addField("done", TypeBool, Offset(mDone, GuiFadeinAlphaBitmapCtrl));
}

// Opacity of the bitmap itself. With 500 ms wait, 1000 in, 2000 hold and 1000 out, t = 750 gives
// 63, t = 2000 gives 255, t = 3750 gives 191 (0.75 of 255), and from 4500 on it is 0.
U8 GuiFadeinAlphaBitmapCtrl::bitmapAlpha(U32 t)
{
   const U32 wait = U32(mWaitTime), in = U32(mFadeinTime), hold = U32(mHoldTime),
             out = U32(mFadeOutTime);
   if (t < wait)
      return 0;
   if (t < wait + in)
      return fadeLevel(phaseFraction(t - wait, in));
   // No fade-out means the bitmap stays for good: the hold time is ignored, done is set when the
   // fade-in ends, and the control remains visible.
   if (out == 0)
   {
      mDone = true;
      return 255;
   }
   if (t < wait + in + hold)
      return 255;
   if (t < wait + in + hold + out)
      return fadeLevel(1.0f - phaseFraction(t - wait - in - hold, out));
   mDone = true;
   // The base resetWakeTime restarts the clock without showing the control, so a replay also needs
   // it made visible.
   setVisible(false);
   return 0;
}

void GuiFadeinAlphaBitmapCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   // Set before the parent draws, so that the frame uses its own alpha. The call may hide the
   // control, and that last frame is then drawn at alpha 0.
   mColorOverride.alpha = bitmapAlpha(elapsed());
   Parent::onRender(offset, updateRect);
}

ConsoleMethod(GuiFadeinAlphaBitmapCtrl, resetWakeTime, void, 2, 2, "") { object->resetWakeTime(); }

// --- GuiFadeoutBitmapCtrl --------------------------------------------------------------------

void GuiFadeoutBitmapCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("waitTime", TypeS32, Offset(mWaitTime, GuiFadeoutBitmapCtrl));
   addField("fadeoutTime", TypeS32, Offset(mFadeoutTime, GuiFadeoutBitmapCtrl));
   addField("done", TypeBool, Offset(mDone, GuiFadeoutBitmapCtrl));
}

void GuiFadeoutBitmapCtrl::updateFade()
{
   // While paused, the last alpha and the done flag stay as they are.
   if (mPaused)
      return;
   const U32 t = elapsed(), wait = U32(mWaitTime), out = U32(mFadeoutTime);
   U8 alpha;
   // With 1000 ms wait and 2000 out, t = 1500 is a quarter through and gives 255 - 63 = 192; from
   // 3000 on alpha is 0 and done is set. The control is not hidden here, only fully transparent.
   if (t < wait)
      alpha = 255;
   else if (t < wait + out)
      alpha = U8(255 - fadeLevel(phaseFraction(t - wait, out)));
   else
   {
      mDone = true;
      alpha = 0;
   }
   mColorOverride.alpha = alpha;
}

void GuiFadeoutBitmapCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   updateFade();
   Parent::onRender(offset, updateRect);
}

ConsoleMethod(GuiFadeoutBitmapCtrl, resetWakeTime, void, 2, 2, "") { object->resetWakeTime(); }

ConsoleMethod(GuiFadeoutBitmapCtrl, setPaused, void, 3, 3, "")
{
   object->setPaused(strToBool(argv[2]));
}

// --- GuiExpandAndFadeoutBitmapCtrl -----------------------------------------------------------

void GuiExpandAndFadeoutBitmapCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("expansionMultiple", TypeF32,
            Offset(mExpansionMultiple, GuiExpandAndFadeoutBitmapCtrl));
}

void GuiExpandAndFadeoutBitmapCtrl::updateExpansion()
{
   if (mPaused)
      return;
   // The rest bounds are taken once, at the first unpaused update. Each frame scales from them and
   // not from the current bounds, or the growth would compound.
   if (!mPositionSaved)
   {
      mSavedPosition = mBounds.point;
      mSavedExtent = mBounds.extent;
      mPositionSaved = true;
   }
   const U32 t = elapsed(), wait = U32(mWaitTime), out = U32(mFadeoutTime);
   F32 scale = 1.0f;
   // Scale runs from 1 to the multiple over the fade. A frame past the end but before done is set
   // uses the full multiple; once done is set, scale is 1 again and the rest bounds return.
   if (t >= wait && !mDone)
      scale = t < wait + out
                  ? 1.0f + phaseFraction(t - wait, out) * (mExpansionMultiple - 1.0f)
                  : mExpansionMultiple;
   const Point2F extent = mSavedExtent * scale;
   // Moves the corner back by half the growth so the centre stays put: position 100 and extent 200
   // at scale 1.5 become 50 and 300, centred on 200 as before.
   const Point2F position = mSavedPosition - (extent - mSavedExtent) * 0.5f;
   // A factor that is not a number (or overflows) leaves the rest bounds.
   if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(extent.x) ||
       !std::isfinite(extent.y))
   {
      mBounds.point = mSavedPosition;
      mBounds.extent = mSavedExtent;
      return;
   }
   mBounds.point = position;
   mBounds.extent = extent;
}

void GuiExpandAndFadeoutBitmapCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   // Runs before the parent draws, so the bitmap is drawn with this frame's bounds.
   updateExpansion();
   Parent::onRender(offset, updateRect);
}

ConsoleMethod(GuiExpandAndFadeoutBitmapCtrl, positionReset, void, 2, 2, "")
{
   object->positionReset();
}
