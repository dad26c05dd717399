// GuiTextEditCtrl: drawing, sideways scrolling, the caret blink, the text
// cursor and the mouse.
//
// The text origin (canvas coordinates of the text's left end and top) is
// carried from frame to frame: it is set from the justification on the
// first draw and after a parent resize, a text that fits always snaps back
// to its justified place, and otherwise it moves only to bring the caret
// back between the margins, a quarter of the field's width per frame (or
// straight to the margin when that is nearer).
#include "gui/controls/guiTextEditCtrl.h"

#include "console/console.h"
#include "console/sim.h"
#include "dgl/gFont.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiDefaultControlRender.h"
#include "platform/platformTime.h"
#include "render/draw2D.h"

#include <algorithm>
#include <cstring>

// Draws the field and turns mouse positions into caret positions. Before a frame onPreRender
// blinks the caret and steps a drag that has left the field; renderEditText then lays out the text
// built here, settles mTextOrigin and draws. caretIndexAt measures from that stored origin, so a
// click is matched against the text as last drawn. The mouse handlers keep an anchor where the
// button went down, and the selection spans from there to the caret.
void GuiTextEditCtrl::buildShownText(StringBuffer& shown) const
{
   if (!mPassword)
   {
      shown.set(mEditText);
      return;
   }
   const StringBuffer mask(mPasswordMask ? mPasswordMask : "");
   shown.setUTF8("");
   for (U32 i = 0; i < mEditText.length(); ++i)
      shown.append(mask);
}

void GuiTextEditCtrl::onRender(Point2F offset, const RectF&)
{
   // A deleted profile leaves none: nothing to draw with.
   if (!mProfile)
      return;
   // Painted back to front: fill, border, then text.
   const RectF bounds(offset, mBounds.extent);
   if (mProfile->mOpaque)
      drawRectFill(bounds, mProfile->mFillColor);
   if (mProfile->mBorder)
      renderBorder(bounds, mProfile);
   renderEditText(bounds, isFirstResponder());
}

void GuiTextEditCtrl::parentResized(const Point2F& oldParentExtent, const Point2F& newParentExtent)
{
   Parent::parentResized(oldParentExtent, newParentExtent);
   // Only marked here; the new origin depends on the bounds and text width known when drawing.
   mOriginStale = true;
}

void GuiTextEditCtrl::renderEditText(const RectF& bounds, bool focused)
{
   if (!mFont)
      return;
   // Script may have shortened the text since the last key, and the caret indexes it below.
   mCaretPos = std::clamp(mCaretPos, 0, S32(mEditText.length()));

   StringBuffer shown;
   buildShownText(shown);
   const U32 shownLength = shown.length();
   // The extra unit holds the terminator and keeps the array non-empty for an empty text.
   std::vector<UTF16> text(shownLength + 1);
   shown.getCopy(text.data(), shownLength + 1);
   auto widthOf = [&](U32 start, U32 count) -> F32 {
      return F32(mFont->getTextWidthUTF16N(text.data() + start, count));
   };

   const Point2F& offset = bounds.point;
   const Point2F& extent = bounds.extent;
   const F32 margin = mProfile->mTextOffset.x != 0.0f ? mProfile->mTextOffset.x : 3.0f;
   const F32 inset = mProfile->mTextOffset.y;
   const F32 fontHeight = mFont->getHeight();
   // Centres the line in the height inside the insets: a 20-high field with no inset and a 14-high
   // font puts the text 3 below the top.
   mTextOrigin.y = offset.y + inset + (extent.y - 2.0f * inset - fontHeight) * 0.5f;

   const F32 width = widthOf(0, shownLength);
   const bool fits = width < extent.x - margin;
   const S32 justify = mProfile->mJustify;
   // A text that is too long starts at the left margin whatever the justification. One that fits,
   // say 40 wide in a 100-wide field with margin 3, starts at 57 when right-justified and at 30
   // when centred.
   F32 justifiedX = offset.x + margin;
   if (fits && justify == GuiControlProfile::RightJustify)
      justifiedX = offset.x + extent.x - width - margin;
   else if (fits && justify == GuiControlProfile::CenterJustify)
      justifiedX = offset.x + (extent.x - width) * 0.5f;

   const ColorI& color = mActive ? mProfile->mFontColor : mProfile->mFontColorNA;
   if (mOriginStale)
   {
      mTextOrigin.x = justifiedX;
      mOriginStale = false;
   }
   const F32 rightLimit = offset.x + extent.x - margin;
   if (fits)
      mTextOrigin.x = justifiedX;
   else if (justify != GuiControlProfile::LeftJustify && mTextOrigin.x + width < rightLimit)
      mTextOrigin.x = rightLimit - width;

   F32 caretX = 0.0f, caretTop = 0.0f, caretBottom = 0.0f;
   if (focused)
   {
      const F32 beforeCaret = widthOf(0, U32(mCaretPos));
      // Behind the last unit there is no character to measure, so the margin stands in for its
      // width.
      F32 caretWidth = F32(S32(margin));
      if (mCaretPos < S32(mEditText.length()))
         caretWidth = mFont->getCharInfo(mEditText.getChar(U32(mCaretPos))).width;
      const F32 leftLimit = offset.x + margin;
      const F32 quarter = F32(S32(extent.x * 0.25f));
      // For example, with a field 100 wide at x 0, margin 3, text 200 wide and 120 before the
      // caret, the origin goes from 3 to -22 and then to -47, where the caret at 73 is in view if
      // its character is narrower than 24. Within a quarter of the text's end, the end is put on
      // the right limit instead.
      if (mTextOrigin.x + beforeCaret + caretWidth >= rightLimit)
      {
         if (width < beforeCaret + quarter)
            mTextOrigin.x = rightLimit - width;
         else
            mTextOrigin.x -= quarter;
      }
      else if (mTextOrigin.x + beforeCaret < leftLimit)
      {
         if (beforeCaret < quarter)
            mTextOrigin.x = leftLimit;
         else
            mTextOrigin.x += quarter;
      }
      caretX = mTextOrigin.x + beforeCaret;
      const F32 wholeHeight = F32(S32(fontHeight));
      // A font as tall as the field or taller would push the caret outside, so it spans the
      // field's height.
      if (wholeHeight >= extent.y)
      {
         caretTop = offset.y;
         caretBottom = offset.y + extent.y;
      }
      else
      {
         caretTop = mTextOrigin.y;
         caretBottom = mTextOrigin.y + wholeHeight;
      }
   }
   else
      clearSelection();

   // The bounds index the unit array below, so a selection outside it must go first.
   if (mSelEnd > S32(shownLength) || mSelEnd < mSelStart || mSelStart < 0)
      clearSelection();

   // Up to three runs share one pen: "abcdef" with [2, 4) draws "ab", highlighted "cd", then "ef".
   // With no selection both ends are 0 and the last run draws everything.
   Point2F pen = mTextOrigin;
   if (mSelStart > 0)
   {
      drawTextUTF16N(mFont, pen, text.data(), U32(mSelStart), &color);
      pen.x += widthOf(0, U32(mSelStart));
   }
   if (mSelEnd > 0)
   {
      const U32 count = U32(mSelEnd - mSelStart);
      const F32 selected = widthOf(U32(mSelStart), count);
      drawRectFillPoints(Point2F(pen.x, offset.y), Point2F(pen.x + selected, offset.y + extent.y - 1),
                         mProfile->mFillColorHL);
      drawTextUTF16N(mFont, pen, text.data() + mSelStart, count, &mProfile->mFontColorHL);
      pen.x += selected;
   }
   if (U32(mSelEnd) < shownLength)
      drawTextUTF16N(mFont, pen, text.data() + mSelEnd, shownLength - U32(mSelEnd), &color);

   if (focused && mCaretVisible)
      drawLine(S32(caretX), S32(caretTop), S32(caretX), S32(caretBottom), mProfile->mCursorColor);
}

void GuiTextEditCtrl::onPreRender()
{
   if (!isFirstResponder())
      return;
   ++mBlinkFrames;
   const U32 now = getVirtualMilliseconds();
   // The unsigned difference stays right when the clock wraps; the frame count keeps slow frames
   // from flipping the caret every time.
   if (now - mLastBlinkTime > BlinkInterval && mBlinkFrames > BlinkFrames)
   {
      mCaretVisible = !mCaretVisible;
      mBlinkFrames = 0;
      mLastBlinkTime = now;
      setUpdate();
   }
   stepAutoScroll();
}

void GuiTextEditCtrl::stepAutoScroll()
{
   if (!mDragging)
      return;
   if (mAutoScroll < 0)
      mCaretPos = std::max(mCaretPos - 1, 0);
   else if (mAutoScroll > 0)
      mCaretPos = std::min(mCaretPos + 1, S32(mEditText.length()));
}

// --- the mouse ---------------------------------------------------------------------------------

S32 GuiTextEditCtrl::caretIndexAt(const Point2F& point)
{
   const Point2F origin = localToGlobalCoord(Point2F(0, 0));
   const S32 x = S32(point.x - origin.x);
   setUpdate();
   if (x < 0)
      return -1;
   if (x >= S32(mBounds.extent.x))
      return -2;
   const S32 length = S32(mEditText.length());
   if (length == 0 || !mFont)
      return 0;
   // Negative when the point lies in the left margin, which makes the first unit match and gives
   // 0.
   const S32 distance = S32(point.x - mTextOrigin.x);
   UTF16 maskUnit = 0;
   if (mPassword)
   {
      const StringBuffer mask(mPasswordMask ? mPasswordMask : "");
      maskUnit = mask.getChar(0);
   }
   S32 sum = 0;
   for (S32 i = 0; i < length; ++i)
   {
      const UTF16 unit = mPassword ? maskUnit : mEditText.getChar(U32(i));
      sum += S32(mFont->getCharInfo(unit).xIncrement);
      // A point anywhere on a character puts the caret before it: with advances of 8 and a
      // distance of 20, the sums 8, 16, 24 give index 2.
      if (sum > distance)
         return i;
   }
   return length;
}

void GuiTextEditCtrl::onMouseDown(const GuiEvent& event)
{
   mDragging = false;
   clampEditState();
   if (event.mouseClickCount < 2)
      clearSelection();
   else
      selectAllText();
   const S32 hit = caretIndexAt(event.mousePoint);
   // A double click keeps the whole text selected while the caret goes to the clicked place.
   mCaretPos = hit == -1 ? 0 : hit == -2 ? S32(mEditText.length()) : hit;
   mDragAnchor = mCaretPos;
   mouseLock();
   mDragging = true;
   setFirstResponder();
}

void GuiTextEditCtrl::onMouseDragged(const GuiEvent& event)
{
   clampEditState();
   // The text may have become shorter since the button went down.
   mDragAnchor = std::clamp(mDragAnchor, 0, S32(mEditText.length()));
   const S32 hit = caretIndexAt(event.mousePoint);
   // Outside the field the caret is left to stepAutoScroll, which moves it once per frame.
   if (hit == -1)
      mAutoScroll = -1;
   else if (hit == -2)
      mAutoScroll = 1;
   else
   {
      mAutoScroll = 0;
      mCaretPos = hit;
   }
   mSelStart = std::max(std::min(mCaretPos, mDragAnchor), 0);
   mSelEnd = std::max(mCaretPos, mDragAnchor);
   // An empty range such as [4, 4) would pass for a selection, since hasSelection tests only the
   // end.
   if (mSelStart == mSelEnd)
      clearSelection();
}

void GuiTextEditCtrl::onMouseUp(const GuiEvent&)
{
   mDragging = false;
   mAutoScroll = 0;
   mouseUnlock();
}

void GuiTextEditCtrl::getCursor(GuiCursor*& cursor, bool& showCursor, const GuiEvent& lastEvent)
{
   showCursor = true;
   if (!mEditCursorLooked)
   {
      // Set before the search, so a missing cursor object is not looked up again on each call.
      mEditCursorLooked = true;
      GuiCursor* found = nullptr;
      if (Sim::findObject("TextEditCursor", found))
         mEditCursor = found;
   }
   const Point2F corner = localToGlobalCoord(Point2F(0, 0));
   const Point2F& p = lastEvent.mousePoint;
   const bool inside = p.x >= corner.x && p.y >= corner.y && p.x < corner.x + mBounds.extent.x &&
                       p.y < corner.y + mBounds.extent.y;
   cursor = inside ? mEditCursor.getObject() : nullptr;
}
