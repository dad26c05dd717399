// GuiProgressCtrl and GuiAviBitmapCtrl.
#include "gui/controls/guiProgressCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "platform/platform.h"
#include "render/draw2D.h"

#include <algorithm>
#include <cstdio>

IMPLEMENT_CONOBJECT(GuiProgressCtrl);
IMPLEMENT_CONOBJECT(GuiAviBitmapCtrl);

namespace {

// Callers must filter NaN first, because std::clamp compares with it and hands it back.
F32 limitProgress(F32 value) { return std::clamp(value, 0.0f, 1.0f); }

} // namespace

const char* GuiProgressCtrl::getScriptValue()
{
   // The text goes into the console's return buffer because a local array would be gone once the
   // method returns.
   char* out = Con::getReturnBuffer(32);
   std::snprintf(out, 32, "%g", mProgress);
   return out;
}

void GuiProgressCtrl::setScriptValue(const char* value)
{
   // A text that is no number (NaN included) gives an empty bar.
   const F32 read = value && value[0] ? strToFloat(value) : 0.0f;
   // Only NaN differs from itself, so this comparison catches it before the clamp. A reading of
   // 1.7 becomes 1.
   mProgress = read == read ? limitProgress(read) : 0.0f;
   setUpdate();
}

void GuiProgressCtrl::onPreRender()
{
   // With no bound variable the progress last set by script stays.
   const char* value = getVariable();
   if (!value)
      return;
   const F32 read = strToFloat(value);
   const F32 progress = read == read ? limitProgress(read) : 0.0f;
   // A redraw is requested only when the limited value changes, so going from 1.2 to 1.5 requests
   // none.
   if (progress != mProgress)
   {
      mProgress = progress;
      setUpdate();
   }
}

void GuiProgressCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   if (!mProfile)
      return;
   // The width is cut to whole units: 150 at 0.333 fills 49, and anything below one unit draws no
   // bar.
   const S32 filled = S32(mBounds.extent.x * mProgress);
   if (filled > 0)
      drawRectFill(RectF(offset, Point2F(F32(filled), mBounds.extent.y)), mProfile->mFillColor);
   if (mProfile->mBorder)
      drawRect(RectF(offset, mBounds.extent), mProfile->mBorderColor);
   // The parent draws last so that the label lies over the bar and border.
   Parent::onRender(offset, updateRect);
}

void GuiAviBitmapCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Misc");
   addField("done", TypeBool, Offset(mDone, GuiAviBitmapCtrl));
   endGroup("Misc");
}
