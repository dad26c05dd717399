// GuiListBoxCtrl: items, the selection, the mouse, drawing and the script
// methods.
#include "gui/containers/guiListBoxCtrl.h"

#include "audio/soundSystem.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "dgl/gFont.h"
#include "gui/containers/guiPanCtrl.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/core/guiTypes.h"
#include "platform/platform.h"
#include "render/draw2D.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

// Keeps a list of text rows, tracks which are selected and turns mouse clicks and script calls
// into selection changes. The control owns the items in mItems; mSelectedItems and mLastClickItem
// only point at them, so an item must leave both before it is freed. Selection changes made
// through addSelection() and removeSelection() call into script, which may alter or delete the
// list, so their result is passed up and a false one makes the mouse code stop at once.
// updateSize() derives the row size from the font, and both hit testing and drawing depend on it.
IMPLEMENT_CONOBJECT(GuiListBoxCtrl);

namespace {

// Each mask has two bits and is tested with &, so either bit is enough.
constexpr U16 ModifierCtrl = 0xC;
constexpr U16 ModifierShift = 0x3;

/// Reads "r g b" (0 to 1 each); false unless there are exactly three numbers.
bool parseColor(const char* text, ColorF& color)
{
   // Words past the third are counted but not stored, so "1 0 0 1" fails without overrunning the
   // array. The caller's colour is written only on success, with an alpha of 1. The text must not
   // be null.
   F32 channels[3];
   S32 count = 0;
   const char* at = text;
   while (*at)
   {
      while (*at == ' ' || *at == '\t' || *at == '\n')
         ++at;
      if (!*at)
         break;
      const char* end = at + std::strcspn(at, " \t\n");
      if (count < 3)
         channels[count] = strToFloat(std::string(at, end).c_str());
      ++count;
      at = end;
   }
   if (count != 3)
      return false;
   color = ColorF(channels[0], channels[1], channels[2], 1.0f);
   return true;
}

// Out-of-range channels are clamped before the conversion and fractions are cut off: 0.5 gives
// 127.5 and so 127, 1.2 gives 255, and a negative value gives 0.
U8 toByte(F32 channel)
{
   const F32 value = channel * 255.0f;
   return value >= 255.0f ? 255 : (value > 0.0f ? U8(value) : 0);
}

} // namespace

GuiListBoxCtrl::~GuiListBoxCtrl()
{
   // The selection and the last-click pointer refer to these same items and must not be deleted as
   // well. The data pointers are left to whoever supplied them.
   for (Item* item : mItems)
      delete item;
}

void GuiListBoxCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("AllowMultipleSelections", TypeBool, Offset(mMultipleSelections, GuiListBoxCtrl));
   addField("FitParentWidth", TypeBool, Offset(mFitParentWidth, GuiListBoxCtrl));
}

bool GuiListBoxCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // updateSize() does nothing without a font, so items added before one was available are
   // measured here.
   updateSize();
   return true;
}

void GuiListBoxCtrl::parentResized(const Point2F& oldParentExtent, const Point2F& newParentExtent)
{
   Parent::parentResized(oldParentExtent, newParentExtent);
   // With FitParentWidth on, the row width comes from the parent's view and has to be read again
   // when that changes.
   updateSize();
}

void GuiListBoxCtrl::updateSize()
{
   if (!mProfile || !mProfile->mFont)
      return;
   GFont* font = mProfile->mFont;
   // A fitted list under any other kind of parent keeps the row width it already had.
   if (mFitParentWidth)
   {
      if (const GuiScrollCtrl* scroll = dynamic_cast<const GuiScrollCtrl*>(getParent()))
         mItemSize.x = scroll->getContentExtent().x;
      else if (const GuiPanCtrl* pan = dynamic_cast<const GuiPanCtrl*>(getParent()))
         mItemSize.x = pan->getContentExtent().x;
   }
   else
   {
      // Starts at 1, so an empty list is still 7 wide. A widest text of 50 gives rows 56 wide.
      U32 widest = 1;
      for (const Item* item : mItems)
         widest = std::max(widest, font->getTextWidth(item->text));
      mItemSize.x = F32(widest + 6);
   }
   mItemSize.y = font->getHeight() + 2;
   // Rows are stacked without gaps: a font height of 14 makes rows of 16, so 10 items need 160. An
   // empty list has a height of 0.
   resize(mBounds.point, Point2F(mItemSize.x, mItemSize.y * F32(mItems.size())));
}

// --- items ----------------------------------------------------------------------------------

S32 GuiListBoxCtrl::insertItem(S32 index, const char* text, void* data)
{
   if (!text)
   {
      Con::warnf("GuiListBoxCtrl::insertItem - cannot add NULL string");
      return -1;
   }
   Item* item = new Item;
   item->text = StringTable->insert(text, true);
   item->comment = StringTable->insert("");
   item->data = data;
   // A negative index inserts at the front rather than before the items.
   const S32 at = std::clamp(index, 0, S32(mItems.size()));
   mItems.insert(mItems.begin() + at, item);
   updateSize();
   return index;
}

S32 GuiListBoxCtrl::insertItem(S32 index, const char* text, const ColorF& color, void* data)
{
   // This exact colour, -1 in each channel with an alpha of 1, stands for "no colour" and is
   // refused before anything is inserted.
   if (color.red == -1 && color.green == -1 && color.blue == -1 && color.alpha == 1)
   {
      Con::warnf("GuiListBoxCtrl::insertItem - cannot add NULL color");
      return -1;
   }
   const S32 result = insertItem(index, text, data);
   // For a null text the other overload has already warned and added nothing, so there is no new
   // item to colour.
   if (!text)
      return result;
   // Finds the slot the insertion chose. For index 99 in a list of 3, the item went to slot 3; the
   // size is now 4, so the clamp gives 3 again.
   Item* item = mItems[std::clamp(index, 0, S32(mItems.size()) - 1)];
   item->color = color;
   item->hasColor = true;
   return result;
}

S32 GuiListBoxCtrl::addItem(const char* text, void* data)
{
   return insertItem(S32(mItems.size()), text, data);
}

S32 GuiListBoxCtrl::addItem(const char* text, const ColorF& color, void* data)
{
   return insertItem(S32(mItems.size()), text, color, data);
}

void GuiListBoxCtrl::deleteItem(S32 index)
{
   if (!isItem(index))
   {
      Con::warnf("GuiListBoxCtrl::deleteItem - index out of range!");
      return;
   }
   Item* item = mItems[index];
   // The gap is filled with the last entry, so the order of mSelectedItems can change: removing A
   // from A, B, C leaves C, B. No onUnSelect is raised for a deleted item.
   if (item->selected)
   {
      auto found = std::find(mSelectedItems.begin(), mSelectedItems.end(), item);
      if (found != mSelectedItems.end())
      {
         *found = mSelectedItems.back();
         mSelectedItems.pop_back();
      }
   }
   // A later Shift-click must not range from a freed item: it ranges from
   // the top, as for an item no longer in the list.
   if (mLastClickItem == item)
   {
      mLastClickItem = nullptr;
      mLastClickDeleted = true;
   }
   mItems.erase(mItems.begin() + index);
   delete item;
}

void GuiListBoxCtrl::clearItems()
{
   // Going through deleteItem() also drops the last-click pointer along with each item's place in
   // the selection.
   while (!mItems.empty())
      deleteItem(0);
   mSelectedItems.clear();
}

const char* GuiListBoxCtrl::getItemText(S32 index)
{
   if (!isItem(index))
   {
      Con::warnf("GuiListBoxCtrl::getItemText - index out of range!");
      // An empty string rather than null, since the script method returns this pointer directly.
      return "";
   }
   return mItems[index]->text;
}

void GuiListBoxCtrl::setItemText(S32 index, const char* text)
{
   if (!text)
   {
      Con::warnf("GuiListBoxCtrl::setItemText - Invalid Text Specified!");
      return;
   }
   if (!isItem(index))
   {
      Con::warnf("GuiListBoxCtrl::setItemText - index out of range!");
      return;
   }
   // Only the text changes here; the row width is not measured again until the next updateSize().
   mItems[index]->text = StringTable->insert(text, true);
}

void GuiListBoxCtrl::setItemComment(S32 index, const char* text)
{
   if (!isItem(index))
   {
      Con::warnf("GuiListBoxCtrl::setItemComment - index out of range!");
      return;
   }
   mItems[index]->comment = StringTable->insert(text ? text : "", true);
}

void GuiListBoxCtrl::setItemColor(S32 index, const ColorF& color)
{
   if (!isItem(index))
   {
      Con::warnf("GuiListBoxCtrl::setItemColor - invalid index");
      return;
   }
   mItems[index]->color = color;
   mItems[index]->hasColor = true;
}

void GuiListBoxCtrl::clearItemColor(S32 index)
{
   if (!isItem(index))
   {
      Con::warnf("GuiListBoxCtrl::clearItemColor - index out of range!");
      return;
   }
   // The stored colour stays but is ignored, because onRender() looks at hasColor first.
   mItems[index]->hasColor = false;
}

S32 GuiListBoxCtrl::findItemText(const char* text, bool caseSensitive)
{
   if (!text || !text[0])
   {
      Con::warnf("GuiListBoxCtrl::findItemText - No Text Specified!");
      return -1;
   }
   // The first match wins, so later items with the same text are not reported. The compare
   // functions return 0 for equal strings, hence the negation.
   for (U32 i = 0; i < mItems.size(); ++i)
   {
      const char* itemText = mItems[i]->text;
      if (caseSensitive ? !strCompare(itemText, text) : !strCompareNoCase(itemText, text))
         return S32(i);
   }
   return -1;
}

S32 GuiListBoxCtrl::getItemIndex(const Item* item) const
{
   // Compares pointers, not texts, so items with equal text stay distinct. The result is -1 for an
   // item no longer in the list.
   auto found = std::find(mItems.begin(), mItems.end(), item);
   return found == mItems.end() ? -1 : S32(found - mItems.begin());
}

// --- selection ------------------------------------------------------------------------------

bool GuiListBoxCtrl::addSelection(Item* item, S32 index)
{
   // Selecting an item twice raises no second onSelect. In single mode the previous selection is
   // cleared first, and that happens without an onUnSelect.
   if (mMultipleSelections)
   {
      if (std::find(mSelectedItems.begin(), mSelectedItems.end(), item) != mSelectedItems.end())
         return true;
   }
   else if (!mSelectedItems.empty())
   {
      if (mSelectedItems.front() == item)
         return true;
      clearSelection();
   }
   item->selected = true;
   // Newest first, so the front is the latest selection, while getSelectedItem() reports the
   // lowest row.
   mSelectedItems.insert(mSelectedItems.begin(), item);
   char number[16];
   std::snprintf(number, sizeof(number), "%d", index);
   // The callback comes last because the script may delete this item or the whole control; callers
   // must stop when it returns false.
   return raiseCallback("onSelect", number, item->text);
}

void GuiListBoxCtrl::addSelection(S32 index)
{
   if (!isItem(index))
   {
      Con::warnf("GuiListBoxCtrl::addSelection- index out of range!");
      return;
   }
   addSelection(mItems[index], index);
}

bool GuiListBoxCtrl::removeSelection(Item* item, S32 index)
{
   auto found = std::find(mSelectedItems.begin(), mSelectedItems.end(), item);
   // An item that is not selected counts as success and raises no callback.
   if (found == mSelectedItems.end())
      return true;
   mSelectedItems.erase(found);
   item->selected = false;
   char number[16];
   std::snprintf(number, sizeof(number), "%d", index);
   return raiseCallback("onUnSelect", number, item->text);
}

void GuiListBoxCtrl::removeSelection(S32 index)
{
   if (!isItem(index))
   {
      Con::warnf("GuiListBoxCtrl::removeSelection - index out of range!");
      return;
   }
   removeSelection(mItems[index], index);
}

bool GuiListBoxCtrl::setCurSel(S32 index)
{
   // -1 is the one index outside the list that is accepted, and it clears the selection. A bad
   // index returns true because no script has run and the caller may go on.
   if (index >= S32(mItems.size()) || index < -1)
   {
      Con::warnf("GuiListBoxCtrl::setCurSel - index out of range!");
      return true;
   }
   // In multiple mode this adds to the selection rather than replacing it.
   if (index != -1)
      return addSelection(mItems[index], index);
   clearSelection();
   return true;
}

bool GuiListBoxCtrl::setCurSelRange(S32 start, S32 stop)
{
   // With no items the upper bound below would be -1, and std::clamp needs a range that is not
   // reversed.
   if (mItems.empty())
      return true;
   const S32 last = S32(mItems.size()) - 1;
   // Ends may lie outside the list or be reversed: in a list of 10, (-1, 4) selects rows 0 to 4
   // and (999999, 7) selects rows 7 to 9. In single mode each step replaces the one before, so
   // only the last row stays selected.
   start = std::clamp(start, 0, last);
   stop = std::clamp(stop, 0, last);
   if (start > stop)
      std::swap(start, stop);
   // A script's onSelect may delete the list or change its items.
   for (S32 i = start; i <= stop && i < S32(mItems.size()); ++i)
      if (!addSelection(mItems[i], i))
         return false;
   return true;
}

void GuiListBoxCtrl::clearSelection()
{
   // Clears the flag and the list together, since drawing reads the flag and addSelection()
   // searches the list. No onUnSelect is raised.
   for (Item* item : mSelectedItems)
      item->selected = false;
   mSelectedItems.clear();
}

S32 GuiListBoxCtrl::getSelectedItem() const
{
   if (mSelectedItems.empty())
      return -1;
   // Walks the rows rather than mSelectedItems, so after selecting row 5 and then row 2 the answer
   // is 2.
   for (U32 i = 0; i < mItems.size(); ++i)
      if (mItems[i]->selected)
         return S32(i);
   return -1;
}

void GuiListBoxCtrl::getSelectedItems(std::vector<S32>& indices) const
{
   // Old contents are discarded, and the indices come out ascending whatever the order of
   // selection.
   indices.clear();
   for (U32 i = 0; i < mItems.size(); ++i)
      if (mItems[i]->selected)
         indices.push_back(S32(i));
}

// --- the mouse ------------------------------------------------------------------------------

void GuiListBoxCtrl::onMouseDown(const GuiEvent& event)
{
   const Point2F local = globalToLocalCoord(event.mousePoint);
   // With rows 16 high, a local y of 40 is row 2. Negative values are caught first because the
   // conversion truncates towards zero, which would turn -0.5 into row 0.
   const S32 row = local.y >= 0 && mItemSize.y > 0 ? S32(local.y / mItemSize.y) : -1;
   if (!isItem(row))
      return;
   Item* item = mItems[row];
   if (mProfile && mProfile->mSoundButtonDown && mProfile->mSoundButtonDown[0])
      SoundSystem::playEvent(mProfile->mSoundButtonDown);

   const bool doubleClick = event.mouseClickCount == 2 && isMethod("onDoubleClick");
   if (mMultipleSelections)
   {
      // Ctrl is tested before Shift, so holding both toggles the one row.
      if (event.modifier & ModifierCtrl)
      {
         if (item->selected)
         {
            // Deselecting returns before the last click is updated, so a later Shift-click still
            // ranges from the earlier item.
            removeSelection(item, row);
            return;
         }
         if (!addSelection(item, row))
            return;
      }
      else if (event.modifier & ModifierShift)
      {
         // With no earlier click, Shift selects just this row. If the earlier item was deleted,
         // the range starts at -1, which setCurSelRange() clamps to the top: a Shift-click on row
         // 3 then selects rows 0 to 3.
         if (!mLastClickItem && !mLastClickDeleted)
         {
            if (!addSelection(item, row))
               return;
         }
         else if (!setCurSelRange(mLastClickItem ? getItemIndex(mLastClickItem) : -1, row))
            return;
      }
      else
      {
         if (!mSelectedItems.empty())
         {
            const S32 first = getSelectedItem();
            if (first != -1 && mItems[first] != item)
               clearSelection();
         }
         if (!addSelection(item, row))
            return;
      }
      // Must come before the update below, because the test compares this item with the one
      // clicked before it.
      if (item == mLastClickItem && doubleClick && !raiseCallback("onDoubleClick"))
         return;
      mLastClickItem = item;
      mLastClickDeleted = false;
      return;
   }

   // Taken before the selection changes, because the double-click handling below needs to know
   // whether this row was already selected.
   const S32 first = mSelectedItems.empty() ? -1 : getSelectedItem();
   if (row != first && first != -1)
      clearSelection();
   if (!setCurSel(row))
      return;
   if (row == first && doubleClick && !raiseCallback("onDoubleClick"))
      return;
   mLastClickItem = item;
   mLastClickDeleted = false;
   // Runs for any repeated click on an already selected row, so a third click counts too, whereas
   // onDoubleClick needs a count of exactly 2.
   if (row == first && event.mouseClickCount > 1 && mAltConsoleCommand && mAltConsoleCommand[0])
      Con::evaluate(mAltConsoleCommand, false);
}

// --- drawing --------------------------------------------------------------------------------

void GuiListBoxCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   if (!mProfile || !mProfile->mFont)
      return;
   for (U32 i = 0; i < mItems.size(); ++i)
   {
      const F32 top = offset.y + F32(i) * mItemSize.y;
      // Only rows touching the update rectangle are drawn. With rows of 16 from y = 0 and an
      // update area from 40 to 100, rows 0 and 1 are skipped, 2 to 6 are drawn, and row 7 at 112
      // ends the loop, as later rows lie lower still.
      if (top + mItemSize.y < updateRect.point.y)
         continue;
      if (top >= updateRect.point.y + updateRect.extent.y)
         break;
      Item* item = mItems[i];
      F32 shift = 0;
      if (item->hasColor)
      {
         // The swatch is a 5 x 5 fill inside a 7 x 7 black frame, centred 8 below the row's top
         // whatever the row height. The item's alpha is not used.
         const Point2F centre(offset.x + mProfile->mTextOffset.x + 3, top + 8);
         drawRect(RectF(centre.x - 3, centre.y - 3, 7, 7), ColorI(0, 0, 0, 255));
         drawRectFill(RectF(centre.x - 2, centre.y - 2, 5, 5),
                      ColorI(toByte(item->color.red), toByte(item->color.green),
                             toByte(item->color.blue), 255));
         // Moves the row past the swatch: with the inset of 2 in onRenderItem(), left-justified
         // text starts at 8, just right of the swatch's edge at 7.
         shift = 6;
      }
      onRenderItem(RectF(offset.x + mProfile->mTextOffset.x + shift, top, mItemSize.x, mItemSize.y),
                   item);
   }
   setClipRect(updateRect);
}

void GuiListBoxCtrl::onRenderItem(RectF itemRect, Item* item)
{
   // The highlight is drawn first so that the text lies over it. The profile and font are used
   // unchecked here, as onRender() has already tested them.
   if (item->selected)
      drawRectFill(itemRect, mProfile->mFillColor);
   renderJustifiedText(Point2F(itemRect.point.x + 2, itemRect.point.y), itemRect.extent,
                       item->text, &mProfile->mFontColor);
   if (item->comment && item->comment[0])
   {
      GFont* font = mProfile->mFont;
      // The comment is right-aligned and centred in height: in a row of 100 x 16, one 30 wide in a
      // font 14 high starts 70 across and 1 down.
      const F32 width = F32(font->getTextWidth(item->comment));
      const Point2F at(itemRect.point.x + itemRect.extent.x - width,
                       itemRect.point.y + (itemRect.extent.y - font->getHeight()) / 2);
      drawText(font, at, item->comment, &mProfile->mFontColor);
   }
}

// --- script methods -------------------------------------------------------------------------

ConsoleMethod(GuiListBoxCtrl, setMultipleSelection, void, 3, 3, "")
{
   object->setMultipleSelection(strToBool(argv[2]));
}

ConsoleMethod(GuiListBoxCtrl, clearItems, void, 2, 2, "") { object->clearItems(); }

ConsoleMethod(GuiListBoxCtrl, clearSelection, void, 2, 2, "") { object->clearSelection(); }

ConsoleMethod(GuiListBoxCtrl, setSelected, void, 3, 4, "")
{
   // Script arguments start at argv[2], so an argc of 3 means the index alone, which selects; a
   // false second argument deselects.
   if (argc == 4 && !strToBool(argv[3]))
      object->removeSelection(strToInt(argv[2]));
   else
      object->addSelection(strToInt(argv[2]));
}

ConsoleMethod(GuiListBoxCtrl, getItemCount, S32, 2, 2, "") { return object->getItemCount(); }

ConsoleMethod(GuiListBoxCtrl, getSelCount, S32, 2, 2, "") { return object->getSelCount(); }

ConsoleMethod(GuiListBoxCtrl, getSelectedItem, S32, 2, 2, "")
{
   return object->getSelectedItem();
}

ConsoleMethod(GuiListBoxCtrl, getSelectedItems, const char*, 2, 2, "")
{
   std::vector<S32> indices;
   object->getSelectedItems(indices);
   // Scripts get "-1" for no selection, a bare number for one, and for several a list with a space
   // after each index, such as "1 4 ".
   if (object->getSelCount() == 0)
      return "-1";
   if (object->getSelCount() == 1)
   {
      char* result = Con::getReturnBuffer(16);
      std::snprintf(result, 16, "%d", object->getSelectedItem());
      return result;
   }
   // Sized from the real indices: each one and its space.
   std::string text;
   for (S32 index : indices)
      text += std::to_string(index) + " ";
   // The text is copied out because the local string ends with this call; the extra byte holds the
   // terminator.
   char* result = Con::getReturnBuffer(U32(text.size() + 1));
   std::memcpy(result, text.c_str(), text.size() + 1);
   return result;
}

ConsoleMethod(GuiListBoxCtrl, findItemText, S32, 3, 4, "")
{
   // Case is ignored unless a second argument asks for it.
   return object->findItemText(argv[2], argc == 4 && strToBool(argv[3]));
}

ConsoleMethod(GuiListBoxCtrl, setCurSel, void, 3, 3, "") { object->setCurSel(strToInt(argv[2])); }

ConsoleMethod(GuiListBoxCtrl, setCurSelRange, void, 3, 4, "")
{
   // Without a second argument the range runs to the end, since setCurSelRange() clamps the large
   // number to the last row.
   object->setCurSelRange(strToInt(argv[2]), argc == 4 ? strToInt(argv[3]) : 999999);
}

ConsoleMethod(GuiListBoxCtrl, addItem, void, 3, 4, "")
{
   if (argc == 3)
   {
      object->addItem(argv[2]);
      return;
   }
   ColorF color;
   // A malformed colour adds no item at all, rather than one without a colour.
   if (!parseColor(argv[3], color))
   {
      Con::warnf("GuiListBoxCtrl::addItem() - Invalid number of parameters for the color!");
      return;
   }
   object->addItem(argv[2], color);
}

ConsoleMethod(GuiListBoxCtrl, setItemColor, void, 4, 4, "")
{
   ColorF color;
   if (!parseColor(argv[3], color))
   {
      Con::warnf("GuiListBoxCtrl::setItemColor - Invalid number of parameters for the color!");
      return;
   }
   object->setItemColor(strToInt(argv[2]), color);
}

ConsoleMethod(GuiListBoxCtrl, clearItemColor, void, 3, 3, "")
{
   object->clearItemColor(strToInt(argv[2]));
}

ConsoleMethod(GuiListBoxCtrl, insertItem, void, 4, 4, "")
{
   // The script passes the text first and the index second, the reverse of the C++ method.
   object->insertItem(strToInt(argv[3]), argv[2]);
}

ConsoleMethod(GuiListBoxCtrl, deleteItem, void, 3, 3, "") { object->deleteItem(strToInt(argv[2])); }

ConsoleMethod(GuiListBoxCtrl, getItemText, const char*, 3, 3, "")
{
   return object->getItemText(strToInt(argv[2]));
}

ConsoleMethod(GuiListBoxCtrl, setItemText, void, 4, 4, "")
{
   object->setItemText(strToInt(argv[2]), argv[3]);
}

ConsoleMethod(GuiListBoxCtrl, setItemComment, void, 4, 4, "")
{
   object->setItemComment(strToInt(argv[2]), argv[3]);
}
