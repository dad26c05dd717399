// GuiTreeViewCtrl: drawing one row, left to right: indentation with tree
// lines, the expand glyph from the profile's bitmap array, icons from the
// icon table, and the display text on its highlight.
//
// Glyphs by bitmap-array index: 1/2 a leaf without/with a next sibling;
// 3/4 (open) and 7/8 (closed) the first root item without/with a next
// sibling; 5/6 (open) and 9/10 (closed) any other parent; 11 a tree line at
// an ancestor's indentation; 12 drawn under a parent's glyph while the mouse
// is over it.  Icons: 1/2 open/closed group, 3/4 open/closed instant group,
// 11 hidden, 14 locked.
#include "gui/containers/guiTreeViewCtrl.h"

#include "console/simSet.h"
#include "dgl/gFont.h"
#include "gui/core/guiTypes.h"
#include "render/draw2D.h"

namespace {

constexpr S32 kTreeLineGlyph = 11;
constexpr S32 kMouseOverGlyph = 12;
constexpr U32 kHiddenIcon = 11;
constexpr U32 kLockedIcon = 14;

} // namespace

S32 GuiTreeViewCtrl::glyphIndex(const Item* item, bool parent, bool expanded)
{
   if (!parent)
      return item->next ? 2 : 1;
   S32 glyph = expanded ? 3 : 7;
   if (item->parent || item->previous)
      glyph += item->next ? 3 : 2;
   else
      glyph += item->next ? 1 : 0;
   return glyph;
}

void GuiTreeViewCtrl::onRenderCell(Point2F offset, Point2I cell, bool, bool)
{
   if (!mProfile)
      return;
   if (mVisibleItems.empty() || cell.y < 0 || cell.y >= S32(mVisibleItems.size()))
      return;
   Item* item = mVisibleItems[cell.y];
   if (item->isInspectorData() && !item->object)
      return;
   resetDrawColor();

   const Vector<RectF>& rects = mProfile->mBitmapArrayRects;
   const TextureObject* skin = mProfile->mTextureHandle.getObject();
   auto drawGlyph = [&](S32 index, F32 x, F32 y) {
      if (index >= 0 && index < S32(rects.size()) && skin)
         drawBitmapSubRegion(skin, Point2F(x, y), rects[index]);
   };

   F32 x = offset.x + F32(S32(item->tabLevel) * mTabSize);
   F32 y = offset.y;
   if (mFlags & ShowTreeLines)
   {
      F32 lineX = x;
      U32 level = 0;
      for (Item* up = item->parent; up && level < item->tabLevel; up = up->parent, ++level)
      {
         lineX -= F32(mTabSize);
         if (up->next)
            drawGlyph(kTreeLineGlyph, lineX, y);
      }
   }

   const bool parent = isParent(item);
   const bool expanded = isExpanded(item);
   if (parent && item->has(Item::MouseOverBmp))
      drawGlyph(kMouseOverGlyph, x, y);
   const S32 glyph = glyphIndex(item, parent, expanded);
   F32 glyphWidth = 0;
   if (glyph >= 0 && glyph < S32(rects.size()))
   {
      drawGlyph(glyph, x, y);
      glyphWidth = F32(S32(rects[glyph].extent.x));
   }

   // Each icon advances the pen by its width first and is drawn there.
   auto drawIcon = [&](U32 index, bool centred) {
      if (index == 0 || index >= IconCount || !mIconTable[index])
         return;
      const TextureRef& icon = mIconTable[index];
      F32 iconY = y;
      if (centred)
      {
         const S32 d = (mItemHeight - S32(icon.getHeight())) / 2;
         if (d > 0)
            iconY += F32(d);
      }
      x += F32(icon.getWidth());
      drawBitmap(icon.getObject(), Point2F(x, iconY));
   };

   if (item->isInspectorData())
   {
      SimObject* object = item->object;
      if (object->isLocked() && mIconTable[kLockedIcon])
         drawIcon(kLockedIcon, false);
      if (object->isHidden() && mIconTable[kHiddenIcon])
         drawIcon(kHiddenIcon, false);
      const bool group = dynamic_cast<SimGroup*>(object) != nullptr;
      if (parent)
         item->icon = group && expanded ? 1 : 2;
      if (item->id == mInstantGroup && group)
         item->icon = expanded ? 3 : 4;
      drawIcon(U32(item->icon), true);
   }
   else
      drawIcon(U32(S32(expanded ? item->expandedImage : item->normalImage)), true);

   x += glyphWidth;
   const std::string text = getDisplayText(item);
   const F32 width = F32(textWidth(text.c_str()));
   x += F32(mTextOffset);
   const RectF highlight(x, y, width + F32(2 * mTextOffset), mCellSize.y);

   ColorI colour = mProfile->mFontColor;
   if (item->has(Item::Selected))
   {
      drawRectFill(highlight, mProfile->mFillColorHL);
      colour = mProfile->mFontColorSEL;
   }
   else if (item->has(Item::MouseOverText))
   {
      drawRectFill(highlight, mProfile->mFontColorNA);
      colour = mProfile->mFontColorHL;
   }
   if (item->id == mInstantGroup)
      colour = mProfile->mFontColorHL;

   setDrawColor(colour);
   if (mFont)
   {
      const S32 down = S32(F32(mItemHeight - S32(mFont->getHeight())) * 0.5f);
      if (down > 0)
         y += F32(down);
      x += 2;
      drawText(mFont, Point2F(x, y), text.c_str(), &colour);
   }
}
