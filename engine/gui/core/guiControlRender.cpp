// GuiControl: the default drawing of a control and its children, justified
// profile text, and the tooltip box.
//
// Each child is drawn clipped to its own rectangle within its parent's clip
// rectangle; a child whose clipped rectangle is empty is skipped with its
// whole subtree.  Face culling is off around each child's draw (2-D quads
// come in either winding).  A control without a profile draws nothing of
// its own, only its children.
#include "gui/core/guiControl.h"

#include "console/console.h"
#include "dgl/gFont.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiCore_local.h"
#include "gui/core/guiDefaultControlRender.h"
#include "platformSDL/platformVideo.h"
#include "render/draw2D.h"
#include "render/renderDevice.h"

namespace {

/// A colour's alpha times the control's opacity, cut to a whole number
/// within 0..255 (an opacity that is not a number draws nothing).
ColorI applyOpacity(ColorI color, F32 opacity)
{
   const F32 alpha = F32(color.alpha) * opacity;
   color.alpha = alpha >= 255.0f ? 255 : alpha > 0.0f ? U8(alpha) : 0;
   return color;
}

TextStyle profileTextStyle(const GuiControlProfile& profile)
{
   TextStyle style;
   style.shadowOffset = profile.mFontDropShadow;
   style.shadowColor = profile.mFontDropShadowColor;
   style.outlineWidth = profile.mFontOutline;
   style.outlineColor = profile.mFontOutlineColor;
   return style;
}

} // namespace

void setControlClipRect(const RectF& clip)
{
   static const MatrixF identity;
   const MatrixF* world = getMatrixPtr(MatrixWorld);
   setClipRect(clip, !world || !(*world == identity));
}

void GuiControl::onRender(Point2F offset, const RectF& updateRect)
{
   if (mProfile)
   {
      const RectF bounds(offset, mBounds.extent);
      if (mProfile->mOpaque)
         drawRectFill(bounds, applyOpacity(mProfile->mFillColor, mOpacity));
      if (mProfile->mBorder)
         renderBorder(bounds, mProfile);
   }
   renderChildControls(offset, updateRect);
}

void GuiControl::renderChildControls(Point2F offset, const RectF& updateRect)
{
   for (U32 i = 0; i < size(); ++i)
   {
      GuiControl* child = static_cast<GuiControl*>(at(i));
      if (!child->mVisible)
         continue;
      const Point2F childOffset = offset + child->mBounds.point;
      RectF clip(childOffset, child->mBounds.extent);
      if (!clip.intersect(updateRect))
         continue;
      setControlClipRect(clip);
      const S32 oldCull = setCullMode(0);
      child->onRender(childOffset, clip);
      setCullMode(oldCull);
   }
}

void GuiControl::renderJustifiedText(Point2F offset, Point2F extent, const char* text,
                                     const ColorI* color)
{
   if (!mProfile || !text)
      return;
   // A use taken and dropped at once loads (and rescales) the font; an awake
   // control keeps it loaded through its own use.
   mProfile->incRefCount();
   mProfile->decRefCount();
   GFont* font = mProfile->mFont;
   if (!font)
      return;

   const F32 width = F32(mProfile->getStringWidth(text));
   const F32 outline = mProfile->getOutlineWidth();
   F32 x = outline;
   if (mProfile->mJustify == GuiControlProfile::RightJustify)
      x = extent.x - width + outline;
   else if (mProfile->mJustify == GuiControlProfile::CenterJustify)
      x = (extent.x - width) * 0.5f + outline;
   // Centred vertically, also when taller than the extent.
   const F32 y = (extent.y - font->getHeight()) * 0.5f;

   const ColorI drawColor = applyOpacity(color ? *color : mProfile->mFontColor, mOpacity);
   const TextStyle style = profileTextStyle(*mProfile);
   drawText(font, offset + Point2F(x, y), text, &drawColor, &style);
}

bool GuiControl::renderTooltip(Point2F cursorPos, const char* tipText)
{
   if (!mAwake)
      return false;
   const bool textGiven = tipText && tipText[0];
   if (!textGiven && !(mTooltip && mTooltip[0]) && !(mTooltipID && mTooltipID[0]))
      return false;

   const char* text = textGiven ? tipText : mTooltip;
   if (!textGiven && mTooltipID && mTooltipID[0])
   {
      const S32 id = Con::getIntVariable(mTooltipID, -1);
      if (id != -1)
         if (const char* localised = getLangString(U32(id)))
            text = localised;
   }

   GuiCanvas* root = getRoot();
   if (!root)
      return false;
   if (!mTooltipProfile)
      mTooltipProfile = mProfile;
   GuiControlProfile* profile = mTooltipProfile;
   GFont* font = profile ? profile->mFont : nullptr;
   if (!font)
      return false;

   const F32 textWidth = F32(font->getTextWidth(text));
   const F32 boxWidth = textWidth + 8.0f;
   const F32 boxHeight = font->getHeight() + 4.0f;
   const GuiCursor* cursor = root->getDefaultCursor();
   Point2F corner(cursorPos.x, cursorPos.y + (cursor ? cursor->getExtent().y : 0.0f));
   // The box stays inside the window: left of the right edge, else above the cursor.
   const Point2I window = Video::getWindowSize();
   if (F32(window.x) < corner.x + boxWidth + 5.0f)
      corner.x = F32(window.x) - boxWidth - 5.0f;
   if (F32(window.y) < corner.y + boxHeight + 5.0f)
      corner.y = cursorPos.y - boxHeight - 5.0f;

   const RectF oldClip = getClipRect();
   const RectF box(corner, Point2F(boxWidth, boxHeight));
   setClipRect(box);
   drawRectFill(box, profile->mFillColor);
   drawRect(box, profile->mBorderColor);
   setDrawColor(profile->mFontColor);
   const Point2F start(corner.x + (boxWidth - textWidth) * 0.5f,
                       corner.y + (boxHeight - font->getHeight()) * 0.5f);
   drawText(font, start, text, &profile->mFontColor);
   setClipRect(oldClip);
   return true;
}
