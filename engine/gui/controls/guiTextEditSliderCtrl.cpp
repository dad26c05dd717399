// GuiTextEditSliderCtrl: the number field's value, arrows, repeats, drags
// and drawing.
#include "gui/controls/guiTextEditSliderCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "gui/core/guiCanvas.h"
#include "platform/platform.h"
#include "render/draw2D.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

IMPLEMENT_CONOBJECT(GuiTextEditSliderCtrl);

namespace {

/// The longest text shown: 19 characters and the terminator.
constexpr U32 ShownSize = 20;
/// A drag reaches the full rate this far from the field.
constexpr F32 DragSpan = 100.0f;

F32 clampToRange(F32 value, const Point2F& range)
{
   return std::min(std::max(value, range.x), range.y);
}

} // namespace

GuiTextEditSliderCtrl::GuiTextEditSliderCtrl() { mFormat = StringTable->insert(DefaultFormat); }

void GuiTextEditSliderCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("format", TypeString, Offset(mFormat, GuiTextEditSliderCtrl));
   addField("range", TypePoint2F, Offset(mRange, GuiTextEditSliderCtrl));
   addField("increment", TypeF32, Offset(mIncrement, GuiTextEditSliderCtrl));
}

bool GuiTextEditSliderCtrl::isSafeFormat(const char* format)
{
   if (!format)
      return false;
   U32 conversions = 0;
   for (const char* p = format; *p; ++p)
   {
      if (*p != '%')
         continue;
      ++p;
      if (*p == '%')
         continue;
      while (*p && std::strchr("-+ #0", *p))
         ++p;
      while (*p >= '0' && *p <= '9')
         ++p;
      if (*p == '.')
      {
         ++p;
         while (*p >= '0' && *p <= '9')
            ++p;
      }
      if (*p != 'f' && *p != 'e' && *p != 'g')
         return false;
      ++conversions;
   }
   return conversions == 1;
}

void GuiTextEditSliderCtrl::showValue()
{
   mValue = clampToRange(mValue, mRange);
   const char* format = isSafeFormat(mFormat) ? mFormat : DefaultFormat;
   char text[ShownSize];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
   std::snprintf(text, sizeof(text), format, double(mValue));
#pragma GCC diagnostic pop
   Parent::setText(text);
}

void GuiTextEditSliderCtrl::setText(const char* text)
{
   mValue = text ? F32(std::atof(text)) : 0.0f;
   showValue();
}

// --- the mouse -------------------------------------------------------------------------------

void GuiTextEditSliderCtrl::onMouseDown(const GuiEvent& event)
{
   char text[TextBufferSize];
   getText(text);
   mValue = F32(std::atof(text));
   mPressTime = Sim::getCurrentTime();
   GuiControl* parent = getParent();
   if (!parent)
      return;
   const Point2F corner = parent->localToGlobalCoord(mBounds.point);
   const F32 arrowsLeft = corner.x + mBounds.extent.x - ArrowColumnWidth;
   const F32 middle = corner.y + mBounds.extent.y * 0.5f;
   if (event.mousePoint.x <= arrowsLeft)
   {
      Parent::onMouseDown(event);
      return;
   }
   if (event.mousePoint.y <= middle)
   {
      mPressArea = PressUp;
      mRepeatRate = RepeatRate;
      mValue += mIncrement;
   }
   else
   {
      mPressArea = PressDown;
      mRepeatRate = -RepeatRate;
      mValue -= mIncrement;
   }
   showValue();
   mouseLock();
}

void GuiTextEditSliderCtrl::onMouseDragged(const GuiEvent& event)
{
   if (mPressArea != PressNone && mPressArea != PressDragged)
      return;
   mPressArea = PressDragged;
   GuiControl* parent = getParent();
   const Point2F corner = parent ? parent->localToGlobalCoord(mBounds.point) : mBounds.point;
   const F32 top = corner.y, bottom = corner.y + mBounds.extent.y;
   const F32 y = event.mousePoint.y;
   if (y >= top && y <= bottom)
   {
      mPressArea = PressNone;
      Parent::onMouseDragged(event);
      return;
   }
   if (y > bottom)
   {
      GuiCanvas* root = getRoot();
      const F32 space = (root ? root->getExtent().y : bottom) - bottom;
      mRepeatRate = space <= 0.0f ? -1.0f : (bottom - y) / std::min(space, DragSpan);
   }
   else
   {
      const F32 start = std::max(top - DragSpan, 0.0f);
      mRepeatRate = top <= 0.0f ? 1.0f : (start - y) / std::min(top, DragSpan) + 1.0f;
   }
   mRepeatRate = std::clamp(mRepeatRate, -1.0f, 1.0f);
}

void GuiTextEditSliderCtrl::onMouseUp(const GuiEvent& event)
{
   mRepeatRate = 0.0f;
   mouseUnlock();
   if (Sim::survives(this, [&] { Parent::onMouseUp(event); }) &&
       Sim::survives(this, [&] { runChangeCommand(); }))
      mPressArea = PressNone;
}

// --- repeats and drawing --------------------------------------------------------------------------

void GuiTextEditSliderCtrl::stepRepeat()
{
   const U32 elapsed = U32(Sim::getCurrentTime()) - mPressTime;
   if (elapsed <= RepeatDelay && mPressArea != PressDragged)
      return;
   if (mPressArea == PressUp || mPressArea == PressDown)
   {
      const U32 speed = elapsed / RepeatDelay;
      if (speed >= 1)
      {
         const F32 rate = F32(speed) * RepeatRate;
         mRepeatRate = std::clamp(mPressArea == PressUp ? rate : -rate, -1.0f, 1.0f);
      }
   }
   mRepeatSum += mRepeatRate;
   if (mRepeatSum >= 1.0f || mRepeatSum <= -1.0f)
   {
      mValue += mRepeatRate > 0.0f ? mIncrement : -mIncrement;
      mRepeatSum += mRepeatSum > 0.0f ? -1.0f : 1.0f;
      showValue();
   }
}

void GuiTextEditSliderCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   if (!mProfile)
      return;
   if (mPressArea != PressNone)
      stepRepeat();
   Parent::onRender(offset, updateRect);

   const F32 x = offset.x, y = offset.y, w = mBounds.extent.x, h = mBounds.extent.y;
   const F32 x0 = x + w - ArrowColumnWidth, mid = y + h * 0.5f;
   drawRectFillPoints(Point2F(x0 + 1, y + 1), Point2F(x0 + 13, y + h - 1), mProfile->mFillColor);
   drawLinePoints(Point2F(x0, y), Point2F(x0, y + h), mProfile->mFontColor);
   drawLinePoints(Point2F(x0, mid), Point2F(x0 + ArrowColumnWidth, mid), mProfile->mFontColor);

   // The held arrow is drawn a unit further out.
   const F32 up = mPressArea == PressUp ? 1.0f : 0.0f;
   const F32 down = mPressArea == PressDown ? 1.0f : 0.0f;
   const ColorI black(0, 0, 0, 255);
   drawTriangleFill(Point2F(x0 + 7, y + 2 - up), Point2F(x0 + 11, mid - 1 - up),
                Point2F(x0 + 3, mid - 1 - up), black);
   drawTriangleFill(Point2F(x0 + 7, y + h - 2 + down), Point2F(x0 + 11, mid + 2 + down),
                Point2F(x0 + 3, mid + 2 + down), black);
}
