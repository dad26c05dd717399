// GuiScrollCtrl: fields, wake and sleep, the layout of the view and the
// bars, scrolling, the mouse, the wheel and the keys, and the script methods.
#include "gui/containers/guiScrollCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "gui/containers/guiContainers_local.h"
#include "math/mMathFn.h"
#include "platform/platform.h"
#include "platform/platformTime.h"
#include "platformSDL/platformInput.h"

#include <algorithm>
#include <vector>

// Lays out a view, its bars and its thumbs around the first child, and turns presses, drags, held
// buttons, wheel turns and keys into scrolls. computeSizes is the hub of the layout: waking,
// adding a child and resizing all run it, and it picks the bars, pulls the content flush, then
// derives the bar rectangles and thumbs from the result. Input becomes a region, scrollByRegion
// turns the region into a target offset, and scrollTo clamps it, moves the children and calls
// script. Because that script may delete the control, callers pass the false result up and touch
// no member after it.
IMPLEMENT_CONOBJECT(GuiScrollCtrl);

namespace {

// These labels are what script and saved files use for the two bar rules; the count given to the
// table below must match the number of rows here.
const EnumTable::Enums sScrollBarBehavior[] = {
   {GuiScrollCtrl::ScrollBarAlwaysOn, "alwaysOn"},
   {GuiScrollCtrl::ScrollBarAlwaysOff, "alwaysOff"},
   {GuiScrollCtrl::ScrollBarDynamic, "dynamic"},
};
const EnumTable sScrollBarTable(3, sScrollBarBehavior);

/// An extent component as a resize stores it: never below the minimum (a
/// missing number takes the minimum).
F32 atLeast(F32 value, F32 minimum) { return value >= minimum ? value : minimum; }

/// The distance that keeps the content flush with the view along one axis:
/// a child right of (below) the view's origin comes back to it; a child that
/// ends short of the view's far edge moves toward it, no further than the
/// origin.
F32 flushDelta(F32 contentPos, F32 contentExt, F32 childPos, F32 childExt)
{
   // Example with a view at 1, 100 long: a child at -150 of length 200 ends at 50, so it moves by
   // 51 to end at 101. A child at -20 of length 80 would need 41 to reach the far edge, but moves
   // only 21, which puts it at the origin.
   if (childPos > contentPos)
      return contentPos - childPos;
   const F32 childEnd = childPos + childExt;
   const F32 contentEnd = contentPos + contentExt;
   if (childEnd >= contentEnd)
      return 0.0f;
   const F32 toOrigin = contentPos - childPos;
   const F32 toEnd = contentEnd - childEnd;
   return toOrigin < toEnd ? toOrigin : toEnd;
}

/// The scroll needed along one axis to bring [start, start + size) into the
/// view [offset, offset + view).
F32 revealDelta(F32 start, F32 size, F32 offset, F32 view)
{
   // The near edge is tested first. With offset 0 and a view of 60, a span from 50 to 70 needs a
   // scroll of 10; a span already inside needs none.
   if (start < offset)
      return start - offset;
   if (start + size > offset + view)
      return start + size - (offset + view);
   return 0.0f;
}

} // namespace

GuiScrollCtrl::GuiScrollCtrl() { mBounds.extent.set(200, 200); }

void GuiScrollCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("willFirstRespond", TypeBool, Offset(mWillFirstRespond, GuiScrollCtrl));
   addField("hScrollBar", TypeEnum, Offset(mForceHScrollBar, GuiScrollCtrl), 1, &sScrollBarTable);
   addField("vScrollBar", TypeEnum, Offset(mForceVScrollBar, GuiScrollCtrl), 1, &sScrollBarTable);
   addField("constantThumbHeight", TypeBool, Offset(mUseConstantHeightThumb, GuiScrollCtrl));
   addField("childMargin", TypePoint2F, Offset(mChildMargin, GuiScrollCtrl));
}

// --- wake and sleep --------------------------------------------------------------------------

bool GuiScrollCtrl::onWake()
{
   // A refused wake leaves the skin and the layout untouched.
   if (!Parent::onWake())
      return false;

   mBitmapRects.clear();
   if (mProfile)
   {
      mTextureHandle = mProfile->mTextureHandle;
      mTextureHandle.setNearestFilter(true);
      // The sizes below index cells up to the thumb caps, so the count is checked before any
      // rectangle is read.
      const S32 cells = mProfile->constructBitmapArray();
      if (cells >= S32(BitmapCount) && mTextureHandle)
      {
         mBitmapRects = mProfile->mBitmapArrayRects;
         // One thickness serves both bars: the width of the vertical track image is also used as
         // the height of the horizontal bar.
         mScrollBarThickness = S32(mBitmapRects[BmpVPage].extent.x);
         mScrollBarArrowBtnLength = S32(mBitmapRects[BmpUp].extent.y);
         // The two caps are drawn at their own size, so their summed height is the shortest thumb
         // that can hold them; calcThumbs uses it as the lower limit for both bars.
         mBaseThumbSize = S32(mBitmapRects[BmpVThumbTopCap].extent.y +
                              mBitmapRects[BmpVThumbBottomCap].extent.y);
      }
      else
      {
         // The control still scrolls; it draws no bar images and keeps its
         // default sizes.
         Con::errorf("GuiScrollCtrl::onWake - profile %s gives %d of the %u bitmaps a scroll "
                     "control draws its bars from",
                     mProfile->getName() ? mProfile->getName() : "", cells, U32(BitmapCount));
         mTextureHandle.release();
      }
   }
   // Runs after the skin is read, because the view and the bar rectangles depend on the thickness
   // and arrow length just taken from it.
   computeSizes();
   return true;
}

// The texture is held only while awake; the next onWake takes it from the profile again.
void GuiScrollCtrl::onSleep()
{
   Parent::onSleep();
   mTextureHandle.release();
}

// --- layout --------------------------------------------------------------------------------

F32 GuiScrollCtrl::borderWidth() const
{
   return mProfile ? F32(mProfile->mBorderThickness) : 1.0f;
}

// The parent class must insert the object first, since the layout reads the first child from the
// list.
void GuiScrollCtrl::addObject(SimObject* object)
{
   Parent::addObject(object);
   computeSizes();
}

void GuiScrollCtrl::childResized(GuiControl* child) { computeSizes(); }

void GuiScrollCtrl::resize(const Point2F& newPosition, const Point2F& newExtent)
{
   mBounds.point = newPosition;
   // The old view size has to be saved before computeSizes overwrites it, as the children re-lay
   // out from the difference between old and new.
   const Point2F oldContentExt = mContentExt;
   mBounds.extent.set(atLeast(newExtent.x, mMinExtent.x), atLeast(newExtent.y, mMinExtent.y));
   computeSizes();
   setUpdate();
   // Copied: a child's own re-layout runs computeSizes again.
   const Point2F newContentExt = mContentExt;
   for (U32 i = 0; i < size(); ++i)
      static_cast<GuiControl*>(at(i))->parentResized(oldContentExt, newContentExt);
   // The parent hears of the change last, when this control and its children have settled.
   if (GuiControl* parent = getParent())
      parent->childResized(this);
   setUpdate();
}

// Records the first child's rectangle for the layout. False means there is no child, and
// computeSizes then leaves both bars disabled.
bool GuiScrollCtrl::calcChildExtents()
{
   if (empty())
      return false;
   const GuiControl* child = static_cast<GuiControl*>(at(0));
   mChildPos = child->getPosition();
   mChildExt = child->getExtent();
   return true;
}

void GuiScrollCtrl::moveChildren(const Point2F& delta)
{
   // Direct moves: a child's own resize would report back here while the
   // layout is half done.
   for (U32 i = 0; i < size(); ++i)
   {
      GuiControl* child = static_cast<GuiControl*>(at(i));
      child->setPositionDirect(child->getPosition() + delta);
   }
   // Keeps the recorded position in step with the real one, so callers need not read the child
   // again after a move.
   mChildPos += delta;
}

// Rebuilds everything from the bounds, the margin, the bar rules and the first child, so it can be
// run at any time and as often as needed. The order matters: bars shrink the view, the final view
// decides flushness and enabling, and the thumbs need the finished tracks.
void GuiScrollCtrl::computeSizes()
{
   const F32 b = borderWidth();
   mContentPos.set(b + mChildMargin.x, b + mChildMargin.y);
   mContentExt.set(mBounds.extent.x - 2.0f * mChildMargin.x - 2.0f * b,
                   mBounds.extent.y - 2.0f * mChildMargin.y - 2.0f * b);

   // Both flags start from the rule alone, so a dynamic bar shown by an earlier layout disappears
   // once the child fits again.
   mHasVScrollBar = mForceVScrollBar == ScrollBarAlwaysOn;
   mHasHScrollBar = mForceHScrollBar == ScrollBarAlwaysOn;
   mHBarEnabled = mVBarEnabled = false;
   setUpdate();

   if (calcChildExtents())
   {
      const F32 t = F32(mScrollBarThickness);
      if (mHasVScrollBar)
         mContentExt.x -= t;
      if (mHasHScrollBar)
         mContentExt.y -= t;

      // A dynamic bar appears when the child is larger; the vertical bar
      // narrows the view, which may call for the horizontal one after all.
      if (mChildExt.x > mContentExt.x && mForceHScrollBar == ScrollBarDynamic)
      {
         mHasHScrollBar = true;
         mContentExt.y -= t;
      }
      // This test sees the height already reduced by a horizontal bar. The reverse case needs the
      // second look below: in a 100 by 100 view with 16-unit bars, a child of 90 by 120 fits in
      // width at first, but the vertical bar cuts the width to 84, so the horizontal bar appears
      // too.
      if (mChildExt.y > mContentExt.y && mForceVScrollBar == ScrollBarDynamic)
      {
         mHasVScrollBar = true;
         mContentExt.x -= t;
         if (mChildExt.x > mContentExt.x && !mHasHScrollBar &&
             mForceHScrollBar == ScrollBarDynamic)
         {
            mHasHScrollBar = true;
            mContentExt.y -= t;
         }
      }

      const Point2F delta(flushDelta(mContentPos.x, mContentExt.x, mChildPos.x, mChildExt.x),
                          flushDelta(mContentPos.y, mContentExt.y, mChildPos.y, mChildExt.y));
      if (delta.x != 0.0f || delta.y != 0.0f)
         moveChildren(delta);

      // Enabling is separate from showing. With a rule of alwaysOff and a larger child the bar is
      // enabled but not shown, so the wheel and the keys still scroll while findHitRegion ignores
      // the bar.
      mHBarEnabled = mChildExt.x > mContentExt.x;
      mVBarEnabled = mChildExt.y > mContentExt.y;
      // Taken after the flush move, so the offset matches where the child now stands.
      mChildRelPos = mContentPos - mChildPos;
   }

   calcScrollRects();
   calcThumbs();
}

// Each track fills what its two arrows leave. For a 200 by 200 control with border 1, thickness
// 16, arrow length 16 and both bars, the down arrow starts at 166 and ends at 182, where the
// horizontal bar begins, and the vertical track runs from 17 for 149 units. A hidden bar keeps its
// old rectangles, so readers must check the shown flag first.
void GuiScrollCtrl::calcScrollRects()
{
   const F32 b = borderWidth();
   const F32 t = F32(mScrollBarThickness);
   const F32 a = F32(mScrollBarArrowBtnLength);
   const F32 w = mBounds.extent.x;
   const F32 h = mBounds.extent.y;

   if (mHasHScrollBar)
   {
      // The bar's row sits one unit above the bottom border.
      const F32 y = h - b - t - 1.0f;
      mLeftArrowRect.set(b, y, a, t);
      mRightArrowRect.set(w - b - (mHasVScrollBar ? t : 0.0f) - a, y, a, t);
      mHTrackRect.set(b + a, y, mRightArrowRect.point.x - (b + a), t);
   }
   if (mHasVScrollBar)
   {
      const F32 x = w - b - t;
      mUpArrowRect.set(x, b, t, a);
      mDownArrowRect.set(x, h - b - a - (mHasHScrollBar ? t + 1.0f : 0.0f), t, a);
      mVTrackRect.set(x, b + a, t, mDownArrowRect.point.y - (b + a));
   }
}

// The thumb takes the same share of the track as the view takes of the child, and its position
// maps the offset onto the free part of the track. With a track of 100 starting at 17, a view of
// 200 and a child of 800, the thumb is 25 long unless the minimum is larger; at offset 300 of 600
// it sits at 37.5 + 17, truncated to 54. The enabled test also keeps the divisor, child less view,
// above zero.
void GuiScrollCtrl::calcThumbs()
{
   if (mHBarEnabled)
   {
      const U32 track = U32(std::max(mTruncS32(mHTrackRect.extent.x), 0));
      if (mUseConstantHeightThumb)
         mHThumbSize = mBaseThumbSize;
      else
         mHThumbSize = std::max(mBaseThumbSize,
                                mTruncS32(F64(track) * mContentExt.x / mChildExt.x));
      mHThumbPos = mTruncS32(F64(S32(track) - mHThumbSize) * mChildRelPos.x /
                                 (mChildExt.x - mContentExt.x) +
                             mHTrackRect.point.x);
   }
   if (mVBarEnabled)
   {
      const U32 track = U32(std::max(mTruncS32(mVTrackRect.extent.y), 0));
      if (mUseConstantHeightThumb)
         mVThumbSize = mBaseThumbSize;
      else
         mVThumbSize = std::max(mBaseThumbSize,
                                mTruncS32(F64(track) * mContentExt.y / mChildExt.y));
      mVThumbPos = mTruncS32(F64(S32(track) - mVThumbSize) * mChildRelPos.y /
                                 (mChildExt.y - mContentExt.y) +
                             mVTrackRect.point.y);
   }
}

// A bar that is hidden or disabled yields no region, so pressing it scrolls nothing. The thumb is
// half-open: at 54 with length 25 it covers 54 up to but not including 79, the track before it
// pages back and the track from 79 on pages forward.
S32 GuiScrollCtrl::findHitRegion(const Point2F& p) const
{
   if (mVBarEnabled && mHasVScrollBar)
   {
      if (rectContains(mUpArrowRect, p))
         return UpArrow;
      if (rectContains(mDownArrowRect, p))
         return DownArrow;
      if (rectContains(mVTrackRect, p))
      {
         if (p.y < F32(mVThumbPos))
            return UpPage;
         if (p.y >= F32(mVThumbPos + mVThumbSize))
            return DownPage;
         return VertThumb;
      }
   }
   if (mHBarEnabled && mHasHScrollBar)
   {
      if (rectContains(mLeftArrowRect, p))
         return LeftArrow;
      if (rectContains(mRightArrowRect, p))
         return RightArrow;
      if (rectContains(mHTrackRect, p))
      {
         if (p.x < F32(mHThumbPos))
            return LeftPage;
         if (p.x >= F32(mHThumbPos + mHThumbSize))
            return RightPage;
         return HorizThumb;
      }
   }
   return None;
}

GuiControl* GuiScrollCtrl::findHitControl(const Point2F& point, S32 initialLayer)
{
   // Children are not clipped in their positions, so a scrolled child may lie under a bar or the
   // border. Answering with this control there keeps such presses from reaching the child.
   const F32 b = borderWidth();
   const F32 t = F32(mScrollBarThickness);
   if (point.x < b || point.y < b)
      return this;
   if (point.x >= mBounds.extent.x - b - (mHasVScrollBar ? t : 0.0f) ||
       point.y >= mBounds.extent.y - b - (mHasHScrollBar ? t : 0.0f))
      return this;
   return Parent::findHitControl(point, initialLayer);
}

// --- scrolling ---------------------------------------------------------------------------

bool GuiScrollCtrl::scrollTo(S32 x, S32 y)
{
   // With no child there is no range to clamp to and no callback is raised, so the control is
   // certainly still alive.
   if (empty())
      return true;
   setUpdate();
   // The upper limit is applied before zero, so a child smaller than the view, whose limit is
   // negative, ends at 0.
   x = std::max(std::min(x, mTruncS32(mChildExt.x - mContentExt.x)), 0);
   y = std::max(std::min(y, mTruncS32(mChildExt.y - mContentExt.y)), 0);

   // The children move against the offset: going from 0 to 50 moves a child at 1 to -49.
   const Point2F delta = Point2F(F32(x), F32(y)) - mChildRelPos;
   mChildRelPos.set(F32(x), F32(y));
   // moveChildren also moves the recorded child position.
   moveChildren(-delta);

   // Scrolling changes neither view nor child size, so only the thumbs need recomputing. The
   // callback comes last, when all state is consistent, and is raised even if the clamped offset
   // equals the old one.
   calcThumbs();
   return raiseCallback("scrolledTo", Con::getIntArg(x), Con::getIntArg(y));
}

bool GuiScrollCtrl::scrollDelta(S32 dx, S32 dy)
{
   return scrollTo(mTruncS32(F64(mChildRelPos.x) + dx), mTruncS32(F64(mChildRelPos.y) + dy));
}

bool GuiScrollCtrl::scrollRectVisible(RectF rect)
{
   // Cutting the rectangle to the view keeps its start visible when it is too large to fit. With
   // offset 0 and a view of 60, a span at 50 of length 100 would otherwise scroll by 90 and pass
   // its own start; cut to 60 it scrolls by 50.
   rect.extent.x = std::min(rect.extent.x, mContentExt.x);
   rect.extent.y = std::min(rect.extent.y, mContentExt.y);
   const F32 dx = revealDelta(rect.point.x, rect.extent.x, mChildRelPos.x, mContentExt.x);
   const F32 dy = revealDelta(rect.point.y, rect.extent.y, mChildRelPos.y, mContentExt.y);
   if (dx == 0.0f && dy == 0.0f)
      return true;
   return scrollTo(mTruncS32(dx + mChildRelPos.x), mTruncS32(dy + mChildRelPos.y));
}

// The content child supplies the line sizes, and scrollTo clamps the target, so no end-of-range
// test is needed here. A region along an axis that is not enabled falls through and counts as
// success.
bool GuiScrollCtrl::scrollByRegion(S32 region)
{
   setUpdate();
   if (empty())
      return true;
   U32 rowHeight = 0, columnWidth = 0;
   static_cast<GuiControl*>(at(0))->getScrollLineSizes(&rowHeight, &columnWidth);
   // A page is the view less one line, so one line stays in sight across the jump: a view of 184
   // with rows of 20 pages by 164. A view no larger than a line still moves by 1.
   const U32 pageHeight =
       mContentExt.y > F32(rowHeight) ? U32(mTruncS32(mContentExt.y - F32(rowHeight))) : 1;
   const U32 pageWidth =
       mContentExt.x > F32(columnWidth) ? U32(mTruncS32(mContentExt.x - F32(columnWidth))) : 1;

   const S32 x = mTruncS32(mChildRelPos.x);
   const S32 y = mTruncS32(mChildRelPos.y);
   if (mVBarEnabled)
   {
      if (region == UpArrow)
         return scrollTo(x, y - S32(rowHeight));
      if (region == DownArrow)
         return scrollTo(x, y + S32(rowHeight));
      if (region == UpPage)
         return scrollTo(x, y - S32(pageHeight));
      if (region == DownPage)
         return scrollTo(x, y + S32(pageHeight));
   }
   if (mHBarEnabled)
   {
      if (region == LeftArrow)
         return scrollTo(x - S32(columnWidth), y);
      if (region == RightArrow)
         return scrollTo(x + S32(columnWidth), y);
      if (region == LeftPage)
         return scrollTo(x - S32(pageWidth), y);
      if (region == RightPage)
         return scrollTo(x + S32(pageWidth), y);
   }
   return true;
}

// --- the mouse ------------------------------------------------------------------------------

void GuiScrollCtrl::onMouseDown(const GuiEvent& event)
{
   // The lock keeps drags and the release coming here after the pointer leaves the control.
   mouseLock();
   setUpdate();
   const Point2F p = globalToLocalCoord(event.mousePoint);
   // Region, pressed state and repeat time are all stored before scrolling, because nothing may be
   // written once the script has deleted the control.
   mHitRegion = findHitRegion(p);
   mDepressed = true;
   mLastUpdated = getVirtualMilliseconds() + RepeatStartDelay;
   if (!scrollByRegion(mHitRegion))
      return;

   // The thumb regions do not scroll in scrollByRegion, so the offset and thumb position recorded
   // here are those at the moment of the grab. The pointer's distance into the thumb keeps the
   // thumb from jumping to the pointer on the first drag.
   if (mHitRegion == VertThumb)
   {
      mChildRelPosAnchor = mChildRelPos;
      mThumbMouseDelta = mTruncS32(p.y - F32(mVThumbPos));
   }
   else if (mHitRegion == HorizThumb)
   {
      mChildRelPosAnchor = mChildRelPos;
      mThumbMouseDelta = mTruncS32(p.x - F32(mHThumbPos));
   }
}

void GuiScrollCtrl::onMouseDragged(const GuiEvent& event)
{
   const Point2F p = globalToLocalCoord(event.mousePoint);
   setUpdate();
   const F32 tolerance = F32(mScrollBarDragTolerance);
   const S32 anchorX = mTruncS32(mChildRelPosAnchor.x);
   const S32 anchorY = mTruncS32(mChildRelPosAnchor.y);

   if (mHitRegion == VertThumb || mHitRegion == HorizThumb)
   {
      const bool vertical = mHitRegion == VertThumb;
      const RectF& track = vertical ? mVTrackRect : mHTrackRect;
      const bool near = track.point.x - tolerance <= p.x &&
                        p.x <= track.point.x + track.extent.x - 1.0f + tolerance &&
                        track.point.y - tolerance <= p.y &&
                        p.y <= track.point.y + track.extent.y - 1.0f + tolerance;
      if (!near)
      {
         // Too far away: the content goes back to where the drag began.
         scrollTo(anchorX, anchorY);
         return;
      }
      if (vertical)
      {
         const S32 newPos = mTruncS32(p.y - F32(mThumbMouseDelta));
         // Scrolling is skipped while the thumb has not moved, since the reverse mapping is
         // inexact. With the track at 17, length 100, thumb 25 and range 600, offset 300 gives
         // thumb position 54, but 54 maps back to 37 * 600 / 75 = 296, so a mere click would shift
         // the content. The other axis keeps its anchor value.
         if (newPos != mVThumbPos)
            scrollTo(anchorX, mTruncS32(F64(newPos - track.point.y) *
                                        (mChildExt.y - mContentExt.y) /
                                        (track.extent.y - F32(mVThumbSize))));
      }
      else
      {
         const S32 newPos = mTruncS32(p.x - F32(mThumbMouseDelta));
         if (newPos != mHThumbPos)
            scrollTo(mTruncS32(F64(newPos - track.point.x) * (mChildExt.x - mContentExt.x) /
                               (track.extent.x - F32(mHThumbSize))),
                     anchorY);
      }
      return;
   }
   // A held button repeats only while the pointer is on it.
   mDepressed = findHitRegion(p) == mHitRegion;
}

void GuiScrollCtrl::onMouseUp(const GuiEvent& event)
{
   mouseUnlock();
   setUpdate();
   mHitRegion = None;
   mDepressed = false;
}

void GuiScrollCtrl::onPreRender()
{
   // Thumbs and empty areas never repeat; only the eight arrow and page regions do.
   if (!mDepressed || mHitRegion < UpArrow || mHitRegion > RightPage)
      return;
   const U32 now = getVirtualMilliseconds();
   const U32 wait = mHitRegion <= RightArrow ? ArrowRepeatTime : PageRepeatTime;
   // Signed: the first repeat time lies in the future.
   if (S32(now - mLastUpdated) > S32(wait))
   {
      // The time is stored before scrolling because the callback may delete the control. At most
      // one step is made per frame, however late the frame is.
      mLastUpdated = now;
      scrollByRegion(mHitRegion);
   }
}

bool GuiScrollCtrl::wheel(const GuiEvent& event, S32 lineRegion, S32 pageRegion, bool up)
{
   if (!mAwake || !mVisible)
      return false;
   // Kept to tell afterwards whether the content really moved; a scroll clamped at the end of the
   // range leaves the position equal.
   const Point2F before = mChildPos;
   // A deleted control still reports the event as handled, so it is not passed on.
   if (!scrollByRegion((event.modifier & InputModCtrl) ? pageRegion : lineRegion))
      return true;
   // Hover states follow the content that moved under the pointer; a
   // child's script may delete controls, so the walk goes over a copy.
   std::vector<SimObjectPtr<GuiControl>> children(size());
   for (U32 i = 0; i < size(); ++i)
      children[i] = static_cast<GuiControl*>(at(i));
   for (const SimObjectPtr<GuiControl>& child : children)
      if (child && !Sim::survives(this, [&] { child->onMouseMove(event); }))
         return true;

   GuiControl* parent = getParent();
   if (!parent || mChildPos != before)
      return true;
   // At the end of the range an enclosing scroll area takes the wheel.
   return up ? parent->onMouseWheelUp(event) : parent->onMouseWheelDown(event);
}

bool GuiScrollCtrl::onMouseWheelUp(const GuiEvent& event)
{
   return wheel(event, UpArrow, UpPage, true);
}

bool GuiScrollCtrl::onMouseWheelDown(const GuiEvent& event)
{
   return wheel(event, DownArrow, DownPage, false);
}

// --- keys -----------------------------------------------------------------------------------

bool GuiScrollCtrl::onKeyDown(const GuiEvent& event)
{
   // Arrow and page keys are consumed even when the content is already at its end, unlike the
   // wheel. With the flag off, or for other keys, the parent class decides.
   if (mWillFirstRespond)
   {
      S32 region = None;
      switch (event.keyCode)
      {
      case KEY_PAGE_DOWN: region = DownPage; break;
      case KEY_PAGE_UP: region = UpPage; break;
      case KEY_LEFT: region = LeftArrow; break;
      case KEY_UP: region = UpArrow; break;
      case KEY_RIGHT: region = RightArrow; break;
      case KEY_DOWN: region = DownArrow; break;
      default: break;
      }
      if (region != None)
      {
         // The result can be ignored because no member is used after the scroll.
         scrollByRegion(region);
         return true;
      }
   }
   return Parent::onKeyDown(event);
}

// --- script methods ---------------------------------------------------------------------------

ConsoleMethod(GuiScrollCtrl, scrollToTop, void, 2, 2, "()") { object->scrollTo(0, 0); }

ConsoleMethod(GuiScrollCtrl, scrollToBottom, void, 2, 2, "() also returns to the left edge")
{
   // The largest integer stands for the bottom; scrollTo clamps it to the real range, or to 0 when
   // the child fits.
   object->scrollTo(0, 0x7fffffff);
}

ConsoleMethod(GuiScrollCtrl, setScrollPosition, void, 4, 4, "(x, y)")
{
   // Script may pass values out of range, negative ones included, as scrollTo clamps both.
   object->scrollTo(strToInt(argv[2]), strToInt(argv[3]));
}

ConsoleMethod(GuiScrollCtrl, getScrollPositionX, S32, 2, 2, "()")
{
   // The offset can be fractional after a layout, so script gets it cut to a whole number.
   return mTruncS32(object->getChildRelPos().x);
}

ConsoleMethod(GuiScrollCtrl, getScrollPositionY, S32, 2, 2, "()")
{
   return mTruncS32(object->getChildRelPos().y);
}
