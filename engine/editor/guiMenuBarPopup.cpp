// The menu bar's pop-ups: the drop-down under a pressed title, the submenu
// beside a highlighted row, the full-canvas backgrounds behind them, and the
// bar operations that open, place and close them.
//
// A row's text is "%c%c\t%s\t%s": the bitmap code (1 none, else bitmap index
// + 2), the submenu mark (2 for a drop-down row with a submenu, else 1), the
// item text and the accelerator text; the first column is hidden.
#include "editor/guiMenuBar.h"

#include "dgl/gFont.h"
#include "gui/core/guiCanvas.h"
#include "platformSDL/platformInput.h"
#include "render/draw2D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Both codes are non-zero because a row is built and read as a C string, where a zero byte would
// end it before the item text.
constexpr char RowNoBitmap = 1;
constexpr char RowSubmenuMark = 2;

} // namespace

// --- the list -------------------------------------------------------------------------------

GuiMenuTextListCtrl::GuiMenuTextListCtrl(GuiMenuBar* bar, bool isSubmenuList)
   : mMenuBar(bar), mIsSubmenuList(isSubmenuList)
{
}

void GuiMenuTextListCtrl::setColumnOffsets(S32 text, S32 accelerator)
{
   mColumnOffsets.clear();
   // The offset -1 hides the column with the two code characters; they are drawn by onRenderCell
   // as a bitmap and a triangle instead.
   mColumnOffsets.push_back(-1);
   mColumnOffsets.push_back(text);
   mColumnOffsets.push_back(accelerator);
}

void GuiMenuTextListCtrl::pickAndClose(const GuiEvent& event)
{
   // Copied to a local because the selection below may delete this list, after which its members
   // cannot be read.
   SimObjectPtr<GuiMenuBar> bar = mMenuBar;
   // Selecting raises the list's own script callbacks, which may delete it.
   if (!Sim::survives(this, [&] { GuiArrayCtrl::onMouseDown(event); }))
      return;
   // closeDropDown reads the selection just made, reports it and deletes this list, so nothing may
   // touch the list afterwards.
   if (bar)
      bar->closeDropDown();
}

void GuiMenuTextListCtrl::onMouseDown(const GuiEvent& event) { pickAndClose(event); }

// A release on a row picks it too: press a title, drag onto a row, let go.
void GuiMenuTextListCtrl::onMouseUp(const GuiEvent& event) { pickAndClose(event); }

bool GuiMenuTextListCtrl::onKeyDown(const GuiEvent& event)
{
   if (!mVisible || !mActive || !mAwake)
      return false;
   if (event.modifier == 0)
   {
      // Return leaves the selection in place, so closeDropDown has a row to report. Escape clears
      // this list's selection first, so its row is not reported. In both cases the list may be
      // gone after the call and the key is consumed at once.
      if (event.keyCode == KEY_RETURN || event.keyCode == KEY_NUMPADENTER)
      {
         if (GuiMenuBar* bar = mMenuBar)
            bar->closeDropDown();
         return true;
      }
      if (event.keyCode == KEY_ESCAPE)
      {
         clearSelection();
         if (GuiMenuBar* bar = mMenuBar)
            bar->closeDropDown();
         return true;
      }
   }
   return Parent::onKeyDown(event);
}

void GuiMenuTextListCtrl::onHoverCell(Point2I cell)
{
   // A submenu's rows open nothing further, and row -1 means the cursor is on no row; in that case
   // an open submenu stays.
   if (mIsSubmenuList || cell.y == -1)
      return;
   if (GuiMenuBar* bar = mMenuBar)
      bar->onDropDownHover(cell.y, this);
}

void GuiMenuTextListCtrl::onRenderCell(Point2F offset, Point2I cell, bool selected, bool mouseOver)
{
   if (!isRow(cell.y))
      return;
   const Entry& row = mList[cell.y];
   const char* text = row.text.c_str();
   const F32 width = mCellSize.x, height = mCellSize.y;
   // The item text starts at offset 3, after two code characters and a tab. Only an item "-"
   // without an accelerator matches exactly; "-x" is drawn as text.
   const bool separator = row.text.size() >= 3 && std::strcmp(text + 3, "-\t") == 0;
   if (separator)
   {
      const S32 y = S32(offset.y + height * 0.5f);
      drawLine(S32(offset.x), y, S32(offset.x + width), y, ColorI(128, 128, 128, 255));
      drawLine(S32(offset.x), y + 1, S32(offset.x + width), y + 1, ColorI(255, 255, 255, 255));
   }
   else if (!row.text.empty())
   {
      // Bitmap 7's code is a tab, which would split the hidden code column
      // and push the text into the accelerator's: the columns are drawn
      // with the code read as "no bitmap".
      const char code = row.text[0];
      // The row is changed in place and restored right after the call. Its length stays the same,
      // so the text pointer taken above remains valid for the checks that follow.
      mList[cell.y].text[0] = RowNoBitmap;
      Parent::onRenderCell(offset, cell, selected, mouseOver);
      mList[cell.y].text[0] = code;
   }

   GuiMenuBar* bar = mMenuBar;
   if (!bar || !mProfile || row.text.size() < 2)
      return;
   // Read as unsigned because codes above 127 may be negative as a plain char: bitmap 200 travels
   // as 202 and must come back as 202.
   const U8 code = U8(text[0]);
   if (code != U8(RowNoBitmap) && code >= 2)
   {
      // An inactive row takes its third rectangle even under the cursor. Bitmap 4 has code 6, so
      // its normal, highlighted and inactive rectangles are 12, 13 and 14.
      const S32 state = !row.active ? 2 : ((selected || mouseOver) ? 1 : 0);
      const U32 index = U32(code - 2) * 3 + U32(state);
      if (index < mProfile->mBitmapArrayRects.size())
      {
         const RectF& source = mProfile->mBitmapArrayRects[index];
         // Centred in a box of the largest bitmap size, so that bitmaps of different sizes line
         // up: an 8 wide bitmap in a 16 wide box is shifted by 4.
         const Point2F& box = bar->getMaxBitmapSize();
         resetDrawColor();
         drawBitmapSubRegion(mProfile->mTextureHandle.getObject(),
                             Point2F(offset.x + (box.x - source.extent.x) * 0.5f,
                                     offset.y + (box.y - source.extent.y) * 0.5f),
                             source);
      }
   }
   // The triangle takes 8 units starting 12 from the right edge, inside the spare bitmap width
   // that makeList adds to each cell.
   if (text[1] == RowSubmenuMark)
   {
      ColorI colour = (selected || mouseOver) ? mProfile->mFontColorHL : mProfile->mFontColor;
      colour.alpha = 255;
      const F32 x = std::floor(offset.x + width - 12);
      const F32 y = std::floor(offset.y + height * 0.5f - 4);
      drawTriangleFill(Point2F(x, y), Point2F(x + 8, y + 4), Point2F(x, y + 8), colour);
   }
}

// --- the backgrounds ------------------------------------------------------------------------

GuiMenuBackgroundCtrl::GuiMenuBackgroundCtrl(GuiMenuBar* bar, GuiMenuTextListCtrl* textList)
   : mMenuBar(bar), mTextList(textList)
{
}

void GuiMenuBackgroundCtrl::onMouseDown(const GuiEvent&)
{
   // A press outside the list: the drop-down closes without a report.
   if (mTextList)
      mTextList->clearSelection();
   // Clearing must come first, because closeDropDown reports whatever row the list still has
   // selected.
   if (GuiMenuBar* bar = mMenuBar)
      bar->closeDropDown();
}

void GuiMenuBackgroundCtrl::onMouseMove(const GuiEvent& event)
{
   GuiCanvas* canvas = getRoot();
   GuiMenuBar* bar = mMenuBar;
   // While the pop-up is open this control gets the mouse instead of the bar. Searching from one
   // layer down finds what lies beneath it, and only when that is the bar may the title change.
   if (canvas && bar && canvas->findHitControl(event.mousePoint, mLayer - 1) == bar)
      bar->trackMenuWhileOpen(event);
}

void GuiMenuBackgroundCtrl::onMouseDragged(const GuiEvent& event) { onMouseMove(event); }

bool GuiSubmenuBackgroundCtrl::pointInControl(const Point2F& parentCoordPoint)
{
   // Converts from the parent's coordinates to this control's own, cut to whole units.
   const Point2F local(F32(S32(parentCoordPoint.x - mBounds.point.x)),
                       F32(S32(parentCoordPoint.y - mBounds.point.y)));
   // findHitControl gives this control itself when no child is under the point. Answering false
   // then lets the mouse through to the drop-down; over the frame or list it is true.
   return findHitControl(local) != this;
}

void GuiSubmenuBackgroundCtrl::onMouseDown(const GuiEvent&)
{
   // Reached by a press on the frame around the rows. Only the submenu's selection is cleared
   // here, then both pop-ups close.
   if (mTextList)
      mTextList->clearSelection();
   if (GuiMenuBar* bar = mMenuBar)
      bar->closeDropDown();
}

// --- opening ----------------------------------------------------------------------------------

GuiMenuBar::MenuItem* GuiMenuBar::visibleItem(const ItemList& items, S32 row)
{
   if (row < 0)
      return nullptr;
   // The row is counted down on visible items only: with A, a hidden B and C, row 1 gives C. Rows
   // past the end give null. makeList must number its rows in the same way.
   for (const std::unique_ptr<MenuItem>& item : items)
      if (item->visible && row-- == 0)
         return item.get();
   return nullptr;
}

GuiMenuTextListCtrl* GuiMenuBar::makeList(const ItemList& items, bool submenu)
{
   // Without a profile or font the widths and the font height stay zero, and the list is still
   // built.
   GFont* font = mProfile ? mProfile->mFont : nullptr;
   F32 textWidth = 0, acceleratorWidth = 0;
   for (const std::unique_ptr<MenuItem>& item : items)
      if (item->visible && font)
      {
         textWidth = std::max(textWidth, F32(font->getTextWidth(item->text.c_str())));
         if (!item->accelerator.empty())
            acceleratorWidth =
               std::max(acceleratorWidth, F32(font->getTextWidth(item->accelerator.c_str())));
      }

   // The list is not yet registered and has no parent; the caller must pass it to showPopup, which
   // puts it in the frame.
   GuiMenuTextListCtrl* list = new GuiMenuTextListCtrl(this, submenu);
   list->setControlProfile(mProfile);
   const F32 fontHeight = font ? F32(font->getHeight()) : 0.0f;
   // One bitmap box goes left of the text and one is spare on the right. With texts 60 wide,
   // accelerators 30 and a box of 16, the cell is 60 + 30 + 32 + 6 = 128 wide, the text starts at
   // 17 and the accelerator at 81.
   list->setCellSize(Point2F(std::floor(textWidth + acceleratorWidth + 2 * mMaxBitmapSize.x + 6),
                             fontHeight + (submenu ? 3 : 2)));
   list->setColumnOffsets(S32(mMaxBitmapSize.x + 1), S32(textWidth + mMaxBitmapSize.x + 5));

   S32 row = 0;
   for (const std::unique_ptr<MenuItem>& item : items)
   {
      if (!item->visible)
         continue;
      // The code rides in one byte: indexes past 253 have no code and show no bitmap.
      const char code = hasBitmapCells(item->bitmapIndex) && item->bitmapIndex <= 253
                           ? char(U8(item->bitmapIndex + 2))
                           : RowNoBitmap;
      const char mark = !submenu && item->hasSubmenu ? RowSubmenuMark : 1;
      char text[512];
      // Cut to 511 characters when the texts are longer. The tabs separate the columns, so their
      // order has to match setColumnOffsets.
      std::snprintf(text, sizeof(text), "%c%c\t%s\t%s", code, mark, item->text.c_str(),
                    item->accelerator.c_str());
      list->addEntry(row, text);
      if (!item->enabled)
         list->setEntryActive(row, false);
      // Counts added rows, not items, so hidden items leave no gap and visibleItem can reverse the
      // numbering.
      ++row;
   }
   return list;
}

/// Frames the list at a canvas point (3 units of the bar's profile round
/// it), lays the background over the canvas, registers the three and pushes
/// the background as a dialog one layer above the bar.
void GuiMenuBar::showPopup(GuiCanvas* canvas, GuiMenuBackgroundCtrl* background,
                           GuiMenuTextListCtrl* list, const Point2F& at)
{
   background->setControlProfile(mProfile);
   background->resize(Point2F(0, 0), canvas->getExtent());
   GuiControl* frame = new GuiControl;
   frame->setControlProfile(mProfile);
   // The extra 6 leaves 3 units on each side of the list, which is placed at (3, 3).
   frame->resize(at, list->getExtent() + Point2F(6, 6));
   list->resize(Point2F(3, 3), list->getExtent());

   list->registerObject();
   background->registerObject();
   frame->registerObject();
   background->addObject(frame);
   frame->addObject(list);
   // Pushing the dialog may run code that closes the pop-up again, so the list is checked before
   // it takes the keyboard.
   SimObjectPtr<GuiMenuTextListCtrl> alive(list);
   canvas->pushDialog(background, mLayer + 1);
   if (alive)
      list->setFirstResponder();
}

void GuiMenuBar::discardPopups()
{
   GuiCanvas* canvas = getRoot();
   for (GuiControl* background : {mSubmenuBackground.getObject(), mDropDownBackground.getObject()})
   {
      if (!background)
         continue;
      // Taken off the canvas before it is deleted; the check below avoids deleting it a second
      // time if popping already removed it.
      if (canvas)
         canvas->popDialog(background);
      if (!background->isRemoved())
         background->deleteObject();
   }
   mSubmenuBackground = nullptr;
   mSubmenuList = nullptr;
   mDropDownBackground = nullptr;
   mDropDownList = nullptr;
   mHoverSubmenuItem = nullptr;
}

void GuiMenuBar::onAction()
{
   if (!mPressedMenu)
      return;
   // One drop-down at a time: a drag onto another title replaces it.
   discardPopups();

   Menu* menu = mPressedMenu;
   char id[16];
   // Id and text are copied out before the callback, which may free the menu they come from.
   std::snprintf(id, sizeof(id), "%d", menu->id);
   const std::string text = menu->text;
   if (!callScript("onMenuSelect", id, text.c_str()))
      return;
   // The callback may have removed the menu, its items or the bar's canvas.
   if (mPressedMenu != menu || !menuExists(menu))
      return;
   GuiCanvas* canvas = getRoot();
   // A menu without visible items opens nothing, and the title is released so that it does not
   // stay pressed.
   if (!visibleItem(menu->items, 0) || !canvas)
   {
      mPressedMenu = nullptr;
      return;
   }

   GuiMenuTextListCtrl* list = makeList(menu->items, false);
   GuiMenuBackgroundCtrl* background = new GuiMenuBackgroundCtrl(this, list);
   // Below the title, or above it where the canvas ends first.
   const Point2F title = localToGlobalCoord(menu->bounds.point);
   // The frame is 6 higher than the list. With a canvas 600 high, a title at 580 that is 20 high
   // and a list of 100, the frame would reach 706, so it goes above the title at 580 - 106 = 474.
   const F32 frameHeight = list->getExtent().y + 6;
   Point2F at(title.x, title.y + menu->bounds.extent.y);
   if (at.y + frameHeight > canvas->getExtent().y)
      at.y = title.y - frameHeight;

   // closeDropDown works from these references, so they are set before showPopup puts the dialog
   // on the canvas.
   mDropDownBackground = background;
   mDropDownList = list;
   showPopup(canvas, background, list, at);
}

void GuiMenuBar::onDropDownHover(S32 row, GuiMenuTextListCtrl* list)
{
   if (!mPressedMenu)
      return;
   MenuItem* item = visibleItem(mPressedMenu->items, row);
   // Moving within the row whose submenu is open must not close and reopen it.
   if (!item || item == mHoverSubmenuItem)
      return;
   SimObjectPtr<GuiMenuTextListCtrl> alive(list);
   // Closing the old submenu may report a selection to script, so the bar, the list and the item
   // are checked in that order before use.
   if (!closeSubmenuPopup() || !alive || !itemExists(item))
      return;
   mHoverSubmenuItem = nullptr;
   if (item->hasSubmenu && !item->submenuItems.empty())
   {
      // openSubmenuPopup takes its item from this member, so it is set before the call.
      mHoverSubmenuItem = item;
      openSubmenuPopup(row, list);
   }
}

void GuiMenuBar::openSubmenuPopup(S32 row, GuiMenuTextListCtrl* parentList)
{
   MenuItem* item = mHoverSubmenuItem;
   if (!item)
      return;
   SimObjectPtr<GuiMenuTextListCtrl> parent(parentList);
   char id[16];
   std::snprintf(id, sizeof(id), "%d", item->id);
   const std::string text = item->text;
   if (!callScript("onSubmenuSelect", id, text.c_str()))
      return;
   GuiCanvas* canvas = getRoot();
   // The callback may have removed the item, closed the drop-down or opened a submenu itself; in
   // each case the hover is forgotten and nothing opens. The pointer comparison catches an item
   // that forgetItem has cleared.
   if (mHoverSubmenuItem != item || !itemExists(item) || !parent || !canvas ||
       mSubmenuBackground || !visibleItem(item->submenuItems, 0))
   {
      mHoverSubmenuItem = nullptr;
      return;
   }

   GuiMenuTextListCtrl* list = makeList(item->submenuItems, true);
   GuiSubmenuBackgroundCtrl* background = new GuiSubmenuBackgroundCtrl(this, list);
   const Point2F listAt = parent->getGlobalPosition();
   const F32 listWidth = parent->getExtent().x;
   const F32 rowHeight = parent->getCellSizeRef().y;
   const F32 cellWidth = parent->getCellSizeRef().x;
   const Point2F subExtent = list->getExtent();
   const Point2F frameExtent = subExtent + Point2F(6, 6);
   Point2F at(listAt.x + listWidth + 3, listAt.y + F32(row) * rowHeight - 3);
   if (at.y + frameExtent.y > canvas->getExtent().y)
      at.y += rowHeight - subExtent.y + 9;
   // Too wide for the right side, the submenu moves to the left. With the parent list at 700, its
   // width and cell width both 128 and a sublist of 90, x becomes 700 + 128 - 3 - 90 - 128 = 607,
   // and the 96 wide frame ends at 703.
   if (at.x + frameExtent.x > canvas->getExtent().x)
      at.x = listAt.x + listWidth - 3 - subExtent.x - cellWidth;
   mSubmenuBackground = background;
   mSubmenuList = list;
   showPopup(canvas, background, list, at);
}

// --- closing ----------------------------------------------------------------------------------

namespace {

/// Pops and deletes a pop-up's background (and so its frame and list).
void dropPopup(GuiCanvas* canvas, GuiControl* background)
{
   if (!background)
      return;
   if (canvas)
      canvas->popDialog(background);
   if (!background->isRemoved())
      background->deleteObject();
}

} // namespace

bool GuiMenuBar::closeSubmenuPopup()
{
   if (!mSubmenuBackground && !mSubmenuList)
      return true;
   // The selected row must be read before dropPopup deletes the list; -1 means nothing was chosen.
   const S32 row = mSubmenuList ? mSubmenuList->getSelectedCell().y : -1;
   // The pop-up is gone and its references are cleared before script hears of the choice, so a
   // callback that closes the menus again finds no submenu left.
   dropPopup(getRoot(), mSubmenuBackground);
   mSubmenuBackground = nullptr;
   mSubmenuList = nullptr;

   MenuItem* parent = mHoverSubmenuItem;
   if (row != -1 && parent)
   {
      MenuItem* item = visibleItem(parent->submenuItems, row);
      // A disabled item closes the submenu without a report. On false the bar no longer exists, so
      // the function returns without touching a member.
      if (item && item->enabled && item->parentMenu && !reportItemSelect(item->parentMenu, item))
         return false;
   }
   mHoverSubmenuItem = nullptr;
   return true;
}

bool GuiMenuBar::closeDropDown()
{
   // The submenu goes first because it needs mHoverSubmenuItem and lies over the drop-down. Its
   // callback may delete the bar, which ends the operation here.
   if (!closeSubmenuPopup())
      return false;
   const S32 row = mDropDownList ? mDropDownList->getSelectedCell().y : -1;
   dropPopup(getRoot(), mDropDownBackground);
   mDropDownBackground = nullptr;
   mDropDownList = nullptr;

   if (row != -1 && mPressedMenu)
   {
      MenuItem* item = visibleItem(mPressedMenu->items, row);
      if (item && item->enabled && !reportItemSelect(mPressedMenu, item))
         return false;
   }
   // Released only after the report, which needs the pressed menu to find the item and name the
   // menu.
   mPressedMenu = nullptr;
   return true;
}

void GuiMenuBar::trackMenuWhileOpen(const GuiEvent& event)
{
   Menu* hit = hitTitle(event.mousePoint);
   // Between titles or on the title already open, the drop-down stays as it is.
   if (!hit || hit == mPressedMenu)
      return;
   // Switching titles is not a choice, so the drop-down's row is deselected before closeDropDown
   // could report it.
   if (mDropDownList)
      mDropDownList->clearSelection();
   if (!closeDropDown() || !menuExists(hit))
      return;
   // Set after closing, because closeDropDown resets mPressedMenu and onAction opens whatever menu
   // it names.
   mPressedMenu = mHoverMenu = hit;
   setUpdate();
   onAction();
}
