// GuiMenuBar: title layout and drawing, the mouse over the titles, hover
// timing and accelerator keys.
#include "editor/guiMenuBar.h"

#include "console/consoleTypes.h"
#include "dgl/gFont.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiDefaultControlRender.h"
#include "platformSDL/actionMap.h"
#include "render/draw2D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Places the visible titles from left to right, draws them, and turns mouse and key input into
// actions and script callbacks. onPreRender redoes the layout when it is marked dirty, so drawing
// and hit tests work from the same stored bounds. mHoverMenu and mPressedMenu point into the menu
// list and decide how a title is drawn, while a separate tick count times the hover report.
// Accelerator keys arrive as numbers that buildAcceleratorMap hands out. Script may remove menus
// during a callback, so records are looked up again before further use.
IMPLEMENT_CONOBJECT(GuiMenuBar);

GuiMenuBar::GuiMenuBar()
{
   mActive = true;
   // Hover counting waits for script to turn ticking on.
   setProcessTicks(false);
}

GuiMenuBar::~GuiMenuBar() = default;

void GuiMenuBar::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("Padding", TypeS32, Offset(mPadding, GuiMenuBar));
}

void GuiMenuBar::onRemove()
{
   // Pop-ups left open would cover the canvas with nothing to close them.
   discardPopups();
   Parent::onRemove();
}

bool GuiMenuBar::onWake()
{
   if (!Parent::onWake())
      return false;
   // Starts from zero on each wake, so a profile with smaller bitmaps can also lower the maximum.
   mMaxBitmapSize.set(0, 0);
   if (mProfile)
   {
      mProfile->constructBitmapArray();
      for (const RectF& rect : mProfile->mBitmapArrayRects)
      {
         mMaxBitmapSize.x = std::max(mMaxBitmapSize.x, rect.extent.x);
         mMaxBitmapSize.y = std::max(mMaxBitmapSize.y, rect.extent.y);
      }
   }
   return true;
}

void GuiMenuBar::onSleep()
{
   if (mDropDownList)
      mDropDownList->clearSelection();
   // When closeDropDown returns false the function leaves at once, without calling the parent or
   // touching another member.
   if (mDropDownBackground && !closeDropDown())
      return;
   Parent::onSleep();
}

bool GuiMenuBar::hasBitmapCells(S32 bitmapIndex) const
{
   if (bitmapIndex < 0 || !mProfile)
      return false;
   // A title owns three consecutive cells, so index 2 needs cells 6 to 8 and at least 9
   // rectangles. The 64-bit arithmetic keeps a huge index from overflowing.
   return S64(bitmapIndex) * 3 + 2 < S64(mProfile->mBitmapArrayRects.size());
}

// --- layout and drawing ---------------------------------------------------------------------

void GuiMenuBar::layoutTitles()
{
   mLayoutDirty = false;
   GFont* font = mProfile ? mProfile->mFont : nullptr;
   const F32 height = mBounds.extent.y;
   // A negative padding starts the titles at the bar's left edge.
   S32 x = std::max(mPadding, 0);
   for (const std::unique_ptr<Menu>& menu : mMenus)
   {
      // A hidden menu takes no room and keeps its old bounds, which is why drawing and hit tests
      // check visible first.
      if (!menu->visible)
         continue;
      const F32 textWidth = font ? F32(font->getTextWidth(menu->text.c_str())) : 0.0f;
      F32 width, titleHeight;
      if (!hasBitmapCells(menu->bitmapIndex))
      {
         width = textWidth + 2.0f * F32(mHorizontalMargin);
         titleHeight = height - 2.0f * F32(mVerticalMargin);
      }
      else
      {
         const F32 bitmapWidth = mProfile->mBitmapArrayRects[menu->bitmapIndex].extent.x;
         width = (menu->bitmapOnly ? F32(mBitmapMargin) : textWidth) + bitmapWidth +
                 2.0f * F32(mHorizontalMargin);
         titleHeight = height + 2.0f * F32(mVerticalMargin);
      }
      menu->bounds = RectF(F32(x), 0, width, titleHeight);
      // The next title starts where this one ends, cut to a whole unit and never left of the bar:
      // from 4, a width of 52 leads to 56.
      x = S32(std::max(F32(x) + width, 0.0f));
   }
   // The titles may have moved under the mouse, so the old hover and press no longer hold.
   mPressedMenu = nullptr;
   mHoverMenu = nullptr;
}

void GuiMenuBar::onPreRender()
{
   Parent::onPreRender();
   // Waiting until just before drawing lets several changes share one layout.
   if (mLayoutDirty)
      layoutTitles();
}

void GuiMenuBar::onRender(Point2F offset, const RectF& updateRect)
{
   if (!mProfile)
   {
      renderChildControls(offset, updateRect);
      return;
   }
   const RectF bar(offset, mBounds.extent);
   if (mProfile->mOpaque)
      drawRectFill(bar, mProfile->mFillColor);
   if (mProfile->mBorder)
      renderBorder(bar, mProfile);

   GFont* font = mProfile->mFont;
   const TextureObject* texture = mProfile->mTextureHandle.getObject();
   for (const std::unique_ptr<Menu>& menu : mMenus)
   {
      if (!menu->visible)
         continue;
      const bool pressed = menu.get() == mPressedMenu;
      // While any title is pressed, no other is drawn as hovered.
      const bool hovered = !mPressedMenu && menu.get() == mHoverMenu;
      const RectF& b = menu->bounds;
      const F32 left = b.point.x + F32(mHorizontalMargin);
      const F32 textTop = (b.extent.y - (font ? F32(font->getHeight()) : 0.0f)) * 0.5f + b.point.y;

      if (menu->drawBorder && (pressed || hovered))
      {
         const RectF box(offset.x + b.point.x + 1, offset.y + b.point.y + 1, b.extent.x - 2,
                         b.extent.y - 2);
         if (pressed)
            renderFilledBorder(box, mProfile->mBorderColorHL, mProfile->mFillColorHL);
         else
            renderFilledBorder(box, mProfile->mBorderColor, mProfile->mFillColor);
      }

      F32 textLeft = left;
      bool drawTitleText = true;
      if (hasBitmapCells(menu->bitmapIndex))
      {
         // The three cells are normal, pressed and hovered, in that order: index 1 uses 3, 4 or 5.
         const S32 cell = menu->bitmapIndex * 3 + (pressed ? 1 : (hovered ? 2 : 0));
         const RectF& source = mProfile->mBitmapArrayRects[cell];
         resetDrawColor();
         drawBitmapSubRegion(texture,
                             Point2F(offset.x + left,
                                     offset.y + (b.extent.y - source.extent.y) * 0.5f + b.point.y),
                             source);
         // The text begins a fixed distance from the title's left margin, whatever the width of
         // the bitmap.
         textLeft = left + F32(mBitmapMargin);
         drawTitleText = !menu->bitmapOnly;
      }
      if (drawTitleText && font)
         drawText(font, Point2F(offset.x + textLeft, offset.y + textTop), menu->text.c_str(),
                  &mProfile->mFontColor);
   }
   renderChildControls(offset, updateRect);
}

// --- the mouse ------------------------------------------------------------------------------

GuiMenuBar::Menu* GuiMenuBar::hitTitle(const Point2F& canvasPoint)
{
   // Bounds include their left and top edges but not the right and bottom, so a point on the line
   // between two touching titles belongs to the right one.
   const Point2F p = globalToLocalCoord(canvasPoint);
   for (const std::unique_ptr<Menu>& menu : mMenus)
   {
      const RectF& b = menu->bounds;
      if (menu->visible && p.x >= b.point.x && p.y >= b.point.y &&
          p.x < b.point.x + b.extent.x && p.y < b.point.y + b.extent.y)
         return menu.get();
   }
   return nullptr;
}

void GuiMenuBar::onMouseMove(const GuiEvent& event)
{
   Menu* hit = hitTitle(event.mousePoint);
   if (hit == mHoverMenu)
      return;
   // Entering a title restarts the count. Moving to an empty part of the bar clears the hovered
   // title but lets the count run on.
   if (hit)
   {
      mHoverTicks = 0;
      mHoverActive = true;
   }
   mHoverMenu = hit;
   setUpdate();
}

void GuiMenuBar::onMouseDragged(const GuiEvent& event)
{
   // Compared before onMouseMove, which overwrites mHoverMenu and would hide the change. Dragging
   // off the titles sets mPressedMenu to null and still calls onAction.
   Menu* hit = hitTitle(event.mousePoint);
   if (hit == mHoverMenu)
      return;
   onMouseMove(event);
   mPressedMenu = hit;
   onAction();
}

void GuiMenuBar::onMouseDown(const GuiEvent& event)
{
   // The hover is set as well, so that a drag within the same title does not count as a change.
   mPressedMenu = mHoverMenu = hitTitle(event.mousePoint);
   setUpdate();
   onAction();
}

void GuiMenuBar::onMouseUp(const GuiEvent&)
{
   mPressedMenu = nullptr;
   setUpdate();
}

void GuiMenuBar::onMouseLeave(const GuiEvent&)
{
   if (mHoverMenu)
      setUpdate();
   mHoverMenu = nullptr;
   // Worked out before the count is cleared; the script call comes last, when the hover state is
   // already reset.
   const bool report = mHoverActive && mHoverTicks >= mHoverThreshold;
   mHoverActive = false;
   mHoverTicks = 0;
   if (report)
      callScript("onMouseInMenu", "0");
}

void GuiMenuBar::processTick()
{
   // With a threshold of 30, thirty ticks count up, the next one raises the count to 31 and calls
   // script, and later ticks stop here. One hover therefore reports once.
   if (!mHoverActive || mHoverTicks > mHoverThreshold)
      return;
   if (mHoverTicks < mHoverThreshold)
   {
      ++mHoverTicks;
      return;
   }
   ++mHoverTicks;
   callScript("onMouseInMenu", "1");
}

// --- accelerators ---------------------------------------------------------------------------

void GuiMenuBar::buildAcceleratorMap()
{
   Parent::buildAcceleratorMap();
   GuiCanvas* canvas = getRoot();
   // Numbers run through all menus, hidden ones included, and start again at 1 on each build.
   mNextAcceleratorIndex = 1;
   for (const std::unique_ptr<Menu>& menu : mMenus)
      for (const std::unique_ptr<MenuItem>& item : menu->items)
      {
         if (item->accelerator.empty())
            continue;
         U32 modifiers = 0, objectType = 0, code = 0;
         // A text that names no key keeps its number but is never registered.
         if (canvas &&
             ActionMap::parseBindString(item->accelerator.c_str(), modifiers, objectType, code))
            canvas->addAcceleratorKey(this, U32(mNextAcceleratorIndex), code, modifiers);
         item->acceleratorIndex = mNextAcceleratorIndex++;
      }
}

void GuiMenuBar::acceleratorKeyPress(U32 index)
{
   // Index 0 is the bar's own "Accelerator" field; items without a key keep 0.
   if (index == 0)
      return;
   for (const std::unique_ptr<Menu>& menu : mMenus)
   {
      // Keys of a hidden menu are registered all the same, but pressing them finds no item here.
      if (!menu->visible)
         continue;
      for (const std::unique_ptr<MenuItem>& entry : menu->items)
      {
         // The text is tested too, because an item whose accelerator was cleared keeps its old
         // number: buildAcceleratorMap skips it without resetting the index.
         if (entry->acceleratorIndex != S32(index) || entry->accelerator.empty())
            continue;
         // Plain pointers, kept so that menuExists and itemExists can look them up after the
         // callback without reading through them.
         Menu* owner = menu.get();
         MenuItem* item = entry.get();
         char menuId[16];
         std::snprintf(menuId, sizeof(menuId), "%d", owner->id);
         const std::string menuText = owner->text;
         if (!callScript("onMenuSelect", menuId, menuText.c_str()))
            return;
         // The callback may have removed or changed the item.
         if (!menuExists(owner) || !itemExists(item) || !item->visible || !item->enabled)
            return;
         reportItemSelect(owner, item);
         return;
      }
   }
}

bool GuiMenuBar::reportItemSelect(const Menu* menu, const MenuItem* item)
{
   // Sixteen characters hold any 32-bit number, whose longest form is a sign and ten digits.
   char menuId[16], itemId[16];
   std::snprintf(menuId, sizeof(menuId), "%d", menu->id);
   std::snprintf(itemId, sizeof(itemId), "%d", item->id);
   // Copies: the callback may free the records.
   const std::string menuText = menu->text, itemText = item->text;
   return callScript("onMenuItemSelect", menuId, menuText.c_str(), itemId, itemText.c_str());
}
