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

void GuiScrollCtrl::drawVScrollBar(const Point2F& offset)
{
   if (mBitmapRects.empty())
      return;
   const bool enabled = mVBarEnabled;
   Point2F pos = offset + mUpArrowRect.point;
   drawCell(cellFor(BmpUp, enabled, UpArrow), pos);
   pos.y += F32(mScrollBarArrowBtnLength);

   // The track above the thumb (the whole track while disabled).
   const F32 upperEnd = F32(enabled ? mTruncS32(F32(mVThumbPos) + offset.y)
                                    : mTruncS32(mDownArrowRect.point.y + offset.y));
   U32 cell = cellFor(BmpVPage, enabled, UpPage);
   if (pos.y < upperEnd)
      drawCellStretched(cell, RectF(pos.x, pos.y, mBitmapRects[cell].extent.x, upperEnd - pos.y));
   pos.y = upperEnd;

   if (enabled)
   {
      cell = cellFor(BmpVThumbTopCap, true, VertThumb);
      drawCell(cell, pos);
      pos.y += mBitmapRects[cell].extent.y;

      const U32 bottomCap = cellFor(BmpVThumbBottomCap, true, VertThumb);
      const F32 middleEnd = F32(mTruncS32(F32(mVThumbPos + mVThumbSize) -
                                          mBitmapRects[bottomCap].extent.y + offset.y));
      cell = cellFor(BmpVThumb, true, VertThumb);
      if (pos.y < middleEnd)
         drawCellStretched(cell,
                           RectF(pos.x, pos.y, mBitmapRects[cell].extent.x, middleEnd - pos.y));
      pos.y = middleEnd;
      drawCell(bottomCap, pos);
      pos.y += mBitmapRects[bottomCap].extent.y;

      const F32 lowerEnd =
          F32(mTruncS32(mVTrackRect.point.y + mVTrackRect.extent.y - 1.0f + offset.y));
      cell = cellFor(BmpVPage, true, DownPage);
      if (pos.y < lowerEnd)
         drawCellStretched(cell, RectF(pos.x, pos.y, mBitmapRects[cell].extent.x, lowerEnd - pos.y));
      pos.y = lowerEnd;
   }

   drawCell(cellFor(BmpDown, enabled, DownArrow), pos);
}

void GuiScrollCtrl::drawHScrollBar(const Point2F& offset)
{
   if (mBitmapRects.empty())
      return;
   const bool enabled = mHBarEnabled;
   Point2F pos = offset + mLeftArrowRect.point;
   drawCell(cellFor(BmpLeft, enabled, LeftArrow), pos);
   pos.x += F32(mScrollBarArrowBtnLength);

   const F32 leftEnd = F32(enabled ? mTruncS32(F32(mHThumbPos) + offset.x)
                                   : mTruncS32(mRightArrowRect.point.x + offset.x));
   U32 cell = cellFor(BmpHPage, enabled, LeftPage);
   if (pos.x < leftEnd)
      drawCellStretched(cell, RectF(pos.x, pos.y, leftEnd - pos.x, mBitmapRects[cell].extent.y));
   pos.x = leftEnd;

   if (enabled)
   {
      cell = cellFor(BmpHThumbLeftCap, true, HorizThumb);
      drawCell(cell, pos);
      pos.x += mBitmapRects[cell].extent.x;

      const U32 rightCap = cellFor(BmpHThumbRightCap, true, HorizThumb);
      const F32 middleEnd = F32(mTruncS32(F32(mHThumbPos + mHThumbSize) -
                                          mBitmapRects[rightCap].extent.x + offset.x));
      cell = cellFor(BmpHThumb, true, HorizThumb);
      if (pos.x < middleEnd)
         drawCellStretched(cell,
                           RectF(pos.x, pos.y, middleEnd - pos.x, mBitmapRects[cell].extent.y));
      pos.x = middleEnd;
      drawCell(rightCap, pos);
      pos.x += mBitmapRects[rightCap].extent.x;

      const F32 rightEnd =
          F32(mTruncS32(mHTrackRect.point.x + mHTrackRect.extent.x - 1.0f + offset.x));
      cell = cellFor(BmpHPage, true, RightPage);
      if (pos.x < rightEnd)
         drawCellStretched(cell, RectF(pos.x, pos.y, rightEnd - pos.x, mBitmapRects[cell].extent.y));
      pos.x = rightEnd;
   }

   drawCell(cellFor(BmpRight, enabled, RightArrow), pos);
}

void GuiScrollCtrl::drawScrollCorner(const Point2F& offset)
{
   if (mBitmapRects.empty())
      return;
   drawCell(BmpResize, offset + Point2F(mRightArrowRect.point.x + mRightArrowRect.extent.x,
                                        mRightArrowRect.point.y));
}
