// GuiScrollCtrl: drawing the frame, the two bars, the corner between them
// and the children clipped to the view.
//
// A bar is drawn along its length in one pass: the first arrow, the track
// up to the thumb, the thumb (its two caps at their size, the middle
// stretched), the track after it, the last arrow.  Each image starts from
// opaque white, so the skin shows in its own colours.
#include "gui/containers/guiScrollCtrl.h"

#include "gui/core/guiDefaultControlRender.h"
#include "math/mMathFn.h"
#include "render/draw2D.h"

void GuiScrollCtrl::drawCell(U32 index, const Point2F& at) const
{
   resetDrawColor();
   drawBitmapSubRegion(mTextureHandle.getObject(), at, mBitmapRects[index]);
}

void GuiScrollCtrl::drawCellStretched(U32 index, const RectF& destination) const
{
   resetDrawColor();
   drawBitmapStretchSubRegion(mTextureHandle.getObject(), destination, mBitmapRects[index]);
}

U32 GuiScrollCtrl::cellFor(U32 element, bool enabled, S32 region) const
{
   if (!enabled)
      return element + BmpDisabled;
   return element + ((mDepressed && mHitRegion == region) ? BmpPressed : BmpNormal);
}

void GuiScrollCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   const RectF bounds(offset, mBounds.extent);
   if (mProfile)
   {
      if (mProfile->mOpaque)
         drawRectFill(bounds, mProfile->mFillColor);
      if (mProfile->mBorder)
         renderProfileFilledBorder(bounds, mProfile);
   }

   if (!mBitmapRects.empty())
   {
      if (mHasVScrollBar)
         drawVScrollBar(offset);
      if (mHasHScrollBar)
         drawHScrollBar(offset);
      if (mHasVScrollBar && mHasHScrollBar)
         drawScrollCorner(offset);
   }

   RectF content(offset + mContentPos, mContentExt);
   if (content.intersect(updateRect))
      renderChildControls(offset, content);
}

void GuiScrollCtrl::drawBar(const BarLayout& bar, const Point2F& offset)
{
   if (mBitmapRects.empty())
      return;
   F32 Point2F::*const along = bar.vertical ? &Point2F::y : &Point2F::x;
   F32 Point2F::*const across = bar.vertical ? &Point2F::x : &Point2F::y;
   // A cell stretched from pos to end along the bar, at its own thickness.
   auto stretch = [&](U32 cell, const Point2F& pos, F32 end) {
      if (pos.*along >= end)
         return;
      Point2F extent;
      extent.*along = end - pos.*along;
      extent.*across = mBitmapRects[cell].extent.*across;
      drawCellStretched(cell, RectF(pos, extent));
   };

   Point2F pos = offset + bar.firstArrow.point;
   drawCell(cellFor(bar.firstArrowCell, bar.enabled, bar.firstArrowRegion), pos);
   pos.*along += F32(mScrollBarArrowBtnLength);

   // The track before the thumb (the whole track while disabled).
   const F32 firstEnd = F32(bar.enabled ? mTruncS32(F32(bar.thumbPos) + offset.*along)
                                        : mTruncS32(bar.lastArrow.point.*along + offset.*along));
   stretch(cellFor(bar.pageCell, bar.enabled, bar.firstPageRegion), pos, firstEnd);
   pos.*along = firstEnd;

   if (bar.enabled)
   {
      U32 cell = cellFor(bar.thumbFirstCapCell, true, bar.thumbRegion);
      drawCell(cell, pos);
      pos.*along += mBitmapRects[cell].extent.*along;

      const U32 lastCap = cellFor(bar.thumbLastCapCell, true, bar.thumbRegion);
      const F32 middleEnd = F32(mTruncS32(F32(bar.thumbPos + bar.thumbSize) -
                                          mBitmapRects[lastCap].extent.*along + offset.*along));
      stretch(cellFor(bar.thumbCell, true, bar.thumbRegion), pos, middleEnd);
      pos.*along = middleEnd;
      drawCell(lastCap, pos);
      pos.*along += mBitmapRects[lastCap].extent.*along;

      const F32 lastEnd = F32(mTruncS32(bar.track.point.*along + bar.track.extent.*along - 1.0f +
                                        offset.*along));
      stretch(cellFor(bar.pageCell, true, bar.lastPageRegion), pos, lastEnd);
      pos.*along = lastEnd;
   }

   drawCell(cellFor(bar.lastArrowCell, bar.enabled, bar.lastArrowRegion), pos);
}

void GuiScrollCtrl::drawVScrollBar(const Point2F& offset)
{
   drawBar({true, mVBarEnabled, mUpArrowRect, mDownArrowRect, mVTrackRect, mVThumbPos, mVThumbSize,
            BmpUp, BmpDown, BmpVPage, BmpVThumbTopCap, BmpVThumb, BmpVThumbBottomCap, UpArrow,
            DownArrow, UpPage, DownPage, VertThumb},
           offset);
}

void GuiScrollCtrl::drawHScrollBar(const Point2F& offset)
{
   drawBar({false, mHBarEnabled, mLeftArrowRect, mRightArrowRect, mHTrackRect, mHThumbPos,
            mHThumbSize, BmpLeft, BmpRight, BmpHPage, BmpHThumbLeftCap, BmpHThumb,
            BmpHThumbRightCap, LeftArrow, RightArrow, LeftPage, RightPage, HorizThumb},
           offset);
}

void GuiScrollCtrl::drawScrollCorner(const Point2F& offset)
{
   if (mBitmapRects.empty())
      return;
   drawCell(BmpResize, offset + Point2F(mRightArrowRect.point.x + mRightArrowRect.extent.x,
                                        mRightArrowRect.point.y));
}
