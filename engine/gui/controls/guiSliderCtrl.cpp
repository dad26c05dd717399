// GuiSliderCtrl: art set-up, thumb placement, mouse, pad and drawing.
#include "gui/controls/guiSliderCtrl.h"

#include "audio/soundSystem.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "dgl/gFont.h"
#include "gui/core/guiDefaultControlRender.h"
#include "platform/platform.h"
#include "platformSDL/platformInput.h"
#include "platformSDL/platformVideo.h"
#include "render/draw2D.h"

#include <algorithm>
#include <cstdio>

// Turns a value in a range into a thumb on a track, and a pointer position back into a value.
// Mouse, pad and script input end in placeThumb, which clamps the value, computes mThumbRect,
// writes the bound variable and runs `AltCommand`. Waking and a parent's resize go through
// setupArt, which picks lines or bitmaps and sets the thumb size, track inset and shrink that
// placement, pointer reading and drawing share. Script run by placeThumb may delete the slider, so
// the press, drag and pad handlers check that it survived before going on.
IMPLEMENT_CONOBJECT(GuiSliderCtrl);

namespace {

// Bounds the tick loops in onRender: at most 4097 lines are drawn, however large `ticks` is.
constexpr S32 MaxTickGaps = 4096;

} // namespace

// takesMouse refuses presses, drags and releases while mActive is false, so a slider starts
// active.
GuiSliderCtrl::GuiSliderCtrl() { mActive = true; }

// These fields have no set function: writing `value` or `range` stores the number, and clamping
// and moving the thumb wait for the next placeThumb.
void GuiSliderCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Slider");
   addField("range", TypePoint2F, Offset(mRange, GuiSliderCtrl));
   addField("ticks", TypeS32, Offset(mTicks, GuiSliderCtrl));
   addField("value", TypeF32, Offset(mValue, GuiSliderCtrl));
   addField("displayBar", TypeBool, Offset(mDisplayBar, GuiSliderCtrl));
   addField("alternateBitmap", TypeBool, Offset(mAlternateBitmap, GuiSliderCtrl));
   endGroup("Slider");
}

// --- art and placement --------------------------------------------------------------------------

void GuiSliderCtrl::setupArt()
{
   GFont* font = mProfile ? mProfile->mFont : nullptr;
   const F32 fontHeight = font ? font->getHeight() : 0.0f;
   // The text needs room under the thumb, less 4 pixels of overlap: a thumb 20 high and a font 16
   // high need a height of at least 32.
   mShowValueText = !(mBounds.extent.y < mThumbExtent.y + fontHeight - 4.0f || isVertical());
   if (mProfile && !mAlternateBitmap)
   {
      const S32 cells = mProfile->constructBitmapArray();
      // More than 4 cells means at least 5, so CellThumbHover (4) is a valid index when drawing.
      mUseBitmaps = cells > S32(CellThumb + 1);
      if (mUseBitmaps)
      {
         mBitmapRects = mProfile->mBitmapArrayRects;
         const RectF& thumb = mBitmapRects[CellThumb];
         mThumbExtent = thumb.extent;
         // Half a thumb of inset at each end lets the thumb's centre reach both ends of the track
         // without the image leaving the control.
         mTrackInset = S32(thumb.extent.x * 0.5f);
         mTrackShrink = S32(thumb.extent.x);
      }
   }
   else if (mProfile)
   {
      const TextureRef& bitmap = mProfile->mTextureHandle;
      const RectF whole(0, 0, F32(bitmap.getWidth()), F32(bitmap.getHeight()));
      mUseBitmaps = true;
      mBitmapRects.clear();
      // Every cell is the whole bitmap, so drawing can index by Cell as it does with a real array.
      for (U32 i = 0; i < CellCount; ++i)
         mBitmapRects.push_back(whole);
      mThumbExtent = whole.extent * Video::getResolutionScale();
   }
   // Clamps the value to the current range and publishes it, but as waking, so `AltCommand` stays
   // quiet.
   placeThumb(mValue, true);
}

void GuiSliderCtrl::placeThumb(F32 value, bool waking)
{
   // With a reversed range (x above y) this order of min and max gives mRange.y for any value.
   mValue = std::min(std::max(value, mRange.x), mRange.y);
   const F32 span = mRange.y - mRange.x;
   const F32 f = span != 0.0f ? (mValue - mRange.x) / span : 0.0f;
   const Point2F& extent = mBounds.extent;
   // The rectangle is relative to the track's start; onRender adds mTrackInset. With width 100,
   // shrink 10, inset 5 and a thumb 8 wide, travel is 91: the full value puts the left edge at 91
   // - 4 + 5 = 92, so the thumb ends at 100.
   const F32 travel = extent.x - F32(mTrackShrink + mThumbExtent.x) * 0.5f;
   if (isVertical())
      mThumbRect = RectF(F32(S32(travel * 0.5f)) - mThumbExtent.x * 0.5f,
                         F32(S32(extent.y * f)) - mThumbExtent.y * 0.5f, mThumbExtent.y,
                         mThumbExtent.y);
   else
   {
      const F32 h = mShowValueText ? mThumbExtent.y : extent.y;
      mThumbRect = RectF(F32(S32(travel * f)) - mThumbExtent.x * 0.5f,
                         F32(S32(h * 0.5f)) - mThumbExtent.y * 0.5f, mThumbExtent.x,
                         mThumbExtent.y);
   }
   setFloatVariable(mValue);
   setUpdate();
   // Runs last, after the variable is set, so the script reads the new value and no member is
   // touched if it deletes the slider.
   if (!waking && mAltConsoleCommand && mAltConsoleCommand[0])
      Con::evaluate(mAltConsoleCommand, false);
}

bool GuiSliderCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // Needs the profile, so it follows the parent's wake.
   setupArt();
   return true;
}

void GuiSliderCtrl::parentResized(const Point2F& oldParentExtent, const Point2F& newParentExtent)
{
   setupArt();
   Parent::parentResized(oldParentExtent, newParentExtent);
}

// Text that is not a number reads as 0 and is then clamped; unlike waking, this runs `AltCommand`.
void GuiSliderCtrl::setScriptValue(const char* value)
{
   placeThumb(F32(std::atof(value ? value : "")), false);
}

// --- mouse and pad ------------------------------------------------------------------------------------

F32 GuiSliderCtrl::valueAtPointer(const Point2F& point) const
{
   // The result may lie outside the range, and callers clamp it. With width 100, inset 5 and
   // shrink 10, a local x of 50 gives (50 - 5) / 90 = 0.5. A track of zero length gives the start
   // of the range.
   const Point2F local = globalToLocalCoord(point);
   F32 t = 0.0f;
   if (isVertical())
      t = mBounds.extent.y != 0.0f ? local.y / mBounds.extent.y : 0.0f;
   else
   {
      const F32 track = mBounds.extent.x - F32(mTrackShrink);
      t = track != 0.0f ? (local.x - F32(mTrackInset)) / track : 0.0f;
   }
   return mRange.x + t * (mRange.y - mRange.x);
}

void GuiSliderCtrl::onMouseDown(const GuiEvent& event)
{
   if (!takesMouse())
      return;
   mouseLock();
   setFirstResponder();
   if (Sim::survives(this, [&] { placeThumb(valueAtPointer(event.mousePoint), false); }))
      raiseCallback("onMouseDown");
}

void GuiSliderCtrl::onMouseDragged(const GuiEvent& event)
{
   if (!takesMouse())
      return;
   // Clamped before snapping, so the rounding below, which truncates after adding a half, starts
   // from a value inside the range.
   F32 value = std::min(std::max(valueAtPointer(event.mousePoint), mRange.x), mRange.y);
   if ((event.modifier & InputModShift) && mTicks > 2)
   {
      // `ticks` counts only the inner ticks, hence one more gap. Three ticks over 0 to 1 give
      // steps of 0.25: 0.4 becomes 1.6, rounds to 2 and lands on 0.5. A zero step, from equal
      // range ends, would divide by zero.
      const F32 step = (mRange.y - mRange.x) / F32(mTicks + 1);
      if (step != 0.0f)
         value = mRange.x + step * F32(S32((value - mRange.x) / step + 0.5f));
   }
   if (Sim::survives(this, [&] { placeThumb(value, false); }))
      raiseCallback("onMouseDragged");
}

void GuiSliderCtrl::onMouseUp(const GuiEvent&)
{
   if (!takesMouse())
      return;
   mouseUnlock();
   runCommand(mConsoleCommand);
}

void GuiSliderCtrl::onMouseEnter(const GuiEvent&)
{
   setUpdate();
   // No sound when the pointer comes back during a locked drag.
   if (!isMouseLocked() && mActive && mProfile && mProfile->mSoundButtonOver &&
       mProfile->mSoundButtonOver[0])
      SoundSystem::playEvent(mProfile->mSoundButtonOver);
   mHovered = true;
   raiseCallback("onMouseEnter");
}

void GuiSliderCtrl::onMouseLeave(const GuiEvent&)
{
   setUpdate();
   mHovered = false;
   raiseCallback("onMouseLeave");
}

bool GuiSliderCtrl::onNavigationEvent(const GuiEvent& event)
{
   const bool pressed = (event.modifier & (InputModPadPressed | InputModPadRepeat)) != 0;
   // A square slider passes both tests and answers all four directions. Up subtracts because a
   // vertical value grows downward. PadStep is in value units, not a share of the range.
   const bool alongY = mBounds.extent.x <= mBounds.extent.y;
   const bool alongX = mBounds.extent.y <= mBounds.extent.x;
   F32 value = mValue;
   switch (event.navigationCode)
   {
   case LOGICAL_UP:
      if (pressed && alongY)
         value -= PadStep;
      break;
   case LOGICAL_DOWN:
      if (pressed && alongY)
         value += PadStep;
      break;
   case LOGICAL_RIGHT:
      if (pressed && alongX)
         value += PadStep;
      break;
   case LOGICAL_LEFT:
      if (pressed && alongX)
         value -= PadStep;
      break;
   case LOGICAL_CLICK:
      // The script's onAction can end the event by returning false; a slider without that method
      // skips the call.
      if ((event.modifier & InputModPadReleased) && isMethod("onAction") &&
          !raiseCallback("onAction"))
         return true;
      break;
   default:
      break;
   }
   // Reached by other codes and by releases too, with the value unchanged. The parent sees the
   // event only if the slider survives and the callback returns true.
   if (!Sim::survives(this, [&] { placeThumb(value, false); }) ||
       !raiseCallback("onMouseDragged"))
      return true;
   return Parent::onNavigationEvent(event);
}

// --- drawing ------------------------------------------------------------------------------------------------

void GuiSliderCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   if (!mProfile)
   {
      renderChildControls(offset, updateRect);
      return;
   }
   const Point2F& extent = mBounds.extent;
   const F32 x0 = offset.x + F32(mTrackInset), y0 = offset.y;
   const F32 travel = extent.x - F32(mTrackShrink);
   const RectF thumb(mThumbRect.point + Point2F(x0, y0), mThumbRect.extent);
   const ColorI lineColor(mProfile->mFontColor.red, mProfile->mFontColor.green,
                          mProfile->mFontColor.blue, 255);
   if (!mUseBitmaps)
   {
      // More ticks than a screen has pixels would only cost time.
      const S32 gaps = std::clamp(mTicks + 1, 1, MaxTickGaps);
      if (isVertical())
      {
         const F32 cx = x0 + travel * 0.5f;
         drawLinePoints(Point2F(cx, y0), Point2F(cx, y0 + extent.y), lineColor);
         for (S32 i = 0; i <= gaps; ++i)
         {
            const F32 y = y0 + F32(S32((extent.y - 1.0f) / F32(gaps) * F32(i)));
            drawLinePoints(Point2F(cx - F32(mTrackInset), y), Point2F(cx + F32(mTrackInset), y),
                           lineColor);
         }
         // setupArt's choice may predate a change of shape, so the text is switched off here
         // before the test below.
         mShowValueText = false;
      }
      else
      {
         const F32 h = mShowValueText ? mThumbExtent.y : extent.y;
         const F32 cy = y0 + h * 0.5f;
         drawLinePoints(Point2F(x0, cy), Point2F(x0 + travel, cy), lineColor);
         for (S32 i = 0; i <= gaps; ++i)
         {
            const F32 x = x0 + F32(S32((travel - 1.0f) / F32(gaps) * F32(i)));
            drawLinePoints(Point2F(x, cy - F32(mTrackInset)), Point2F(x, cy + F32(mTrackInset)),
                           lineColor);
         }
      }
      drawRaisedBevelBox(thumb, mProfile);
   }
   else
   {
      resetDrawColor();
      const TextureObject* texture = mProfile->mTextureHandle.getObject();
      const RectF& thumbImage = mBitmapRects[mHovered ? CellThumbHover : CellThumb];
      if (isVertical())
      {
         const RectF destination(offset.x, thumb.point.y, thumb.extent.x, thumb.extent.y);
         const RectF oldClip = getClipRect();
         // Near either end half the thumb's height hangs outside the control, so it is cut to the
         // current clip, which is then restored for later drawing.
         RectF clip = destination;
         if (clip.intersect(oldClip))
         {
            setClipRect(clip);
            drawBitmapStretchSubRegion(texture, destination, thumbImage);
            setClipRect(oldClip);
         }
      }
      else
      {
         if (mDisplayBar)
         {
            const RectF& left = mBitmapRects[CellLeftCap];
            const RectF& right = mBitmapRects[CellRightCap];
            RectF bar = mBitmapRects[CellBar];
            const F32 y = offset.y + extent.y * 0.25f;
            drawBitmapSubRegion(texture, Point2F(offset.x, y), left);
            drawBitmapSubRegion(texture, Point2F(offset.x + extent.x - right.extent.x, y), right);
            // The bar's outer pixel columns are left out of the stretch. Caps keep their size and
            // the bar fills the rest: width 200 with caps of 10 leaves 180.
            bar.point.x += 1.0f;
            bar.extent.x -= 2.0f;
            drawBitmapStretchSubRegion(
               texture,
               RectF(offset.x + left.extent.x, y, extent.x - left.extent.x - right.extent.x,
                     mBitmapRects[CellBar].extent.y),
               bar);
         }
         drawBitmapSubRegion(texture, Point2F(thumb.point.x, offset.y), thumbImage);
      }
   }

   GFont* font = mProfile->mFont;
   if (mShowValueText && font)
   {
      char text[32];
      // A very large value is cut to fit the buffer.
      std::snprintf(text, sizeof(text), "%0.3f", double(mValue));
      const S32 textWidth = S32(font->getTextWidth(text));
      // Centred under the thumb, then pushed back inside the control when it would cross an edge,
      // as it does near the track's ends.
      F32 x = thumb.point.x + F32(S32(thumb.extent.x * 0.5f)) - F32(textWidth / 2);
      F32 y = thumb.point.y + thumb.extent.y - 2.0f;
      const F32 right = offset.x + extent.x, bottom = offset.y + extent.y;
      if (x < offset.x)
         x = offset.x;
      else if (x + F32(textWidth) > right)
         x = right - F32(textWidth);
      if (y < offset.y)
         y = offset.y;
      else if (y + F32(S32(font->getHeight())) > bottom)
         y = bottom - F32(S32(font->getHeight()));
      drawText(font, Point2F(x, y), text, &mProfile->mFontColor);
   }
   renderChildControls(offset, updateRect);
}

ConsoleMethod(GuiSliderCtrl, getValue, F32, 2, 2, "") { return object->getValue(); }
