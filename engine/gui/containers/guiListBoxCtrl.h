#pragma once
// GuiListBoxCtrl: a vertical list of text items, each with an optional
// colour swatch and a right-aligned comment, with single or multiple
// selection.
//
// Not a grid: it draws its rows itself, one `itemSize` high each, and keeps
// the selection twice, as a flag on each item and as the list of selected
// items, most recently added first (the flag is set exactly while the item is
// in that list).  Items carry a caller's data pointer (the directory list
// keeps its records there); items added from script carry none.
//
// The control sizes itself to all its rows on wake, on a parent resize and
// after each insertion, never after a deletion, so deleting leaves the old
// height until then.  Range and argument errors print one warning and change
// nothing.

#include "gui/core/guiControl.h"
#include "math/mColor.h"

#include <vector>

class GuiListBoxCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   struct Item
   {
      StringTableEntry text = nullptr;
      StringTableEntry comment = nullptr;
      bool selected = false;
      void* data = nullptr;
      ColorF color{0, 0, 0, 1};
      bool hasColor = false;
   };

   GuiListBoxCtrl() = default;
   ~GuiListBoxCtrl() override;

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiListBoxCtrl);

   // --- GuiControl ------------------------------------------------------------------------

   void parentResized(const Point2F& oldParentExtent, const Point2F& newParentExtent) override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;
   void onMouseDown(const GuiEvent& event) override;

   /// Draws one row: the selection fill, the text and the comment.
   virtual void onRenderItem(RectF itemRect, Item* item);

   // --- items -----------------------------------------------------------------------------

   /// Inserts before index (limited to [0, count]); the index given, or -1.
   S32 insertItem(S32 index, const char* text, void* data = nullptr);
   S32 insertItem(S32 index, const char* text, const ColorF& color, void* data = nullptr);
   S32 addItem(const char* text, void* data = nullptr);
   S32 addItem(const char* text, const ColorF& color, void* data = nullptr);
   void deleteItem(S32 index);
   void clearItems();
   const char* getItemText(S32 index);
   void setItemText(S32 index, const char* text);
   void setItemComment(S32 index, const char* text);
   void setItemColor(S32 index, const ColorF& color);
   void clearItemColor(S32 index);
   S32 findItemText(const char* text, bool caseSensitive = false);
   S32 getItemIndex(const Item* item) const;
   S32 getItemCount() const { return S32(mItems.size()); }
   StringTableEntry getItemComment(S32 index) const
   {
      return isItem(index) ? mItems[index]->comment : nullptr;
   }
   void* getItemData(S32 index) const { return isItem(index) ? mItems[index]->data : nullptr; }
   bool isItem(S32 index) const { return index >= 0 && index < S32(mItems.size()); }

   // --- selection -------------------------------------------------------------------------

   // Each raises the script's onSelect or onUnSelect, and gives false when
   // the script deleted the list.
   bool addSelection(Item* item, S32 index);
   void addSelection(S32 index);
   bool removeSelection(Item* item, S32 index);
   void removeSelection(S32 index);
   bool setCurSel(S32 index);
   bool setCurSelRange(S32 start, S32 stop);
   void clearSelection();
   S32 getSelectedItem() const;
   void getSelectedItems(std::vector<S32>& indices) const;
   S32 getSelCount() const { return S32(mSelectedItems.size()); }
   void setMultipleSelection(bool allow) { mMultipleSelections = allow; }

   /// The row size, and the control's size from all rows (font loaded only).
   void updateSize();

protected:
   std::vector<Item*> mItems;
   std::vector<Item*> mSelectedItems;
   bool mMultipleSelections = true;
   Point2F mItemSize{10, 20};
   bool mFitParentWidth = true;
   /// The item of the previous click; cleared when that item is deleted.
   Item* mLastClickItem = nullptr;
   /// The last-click item was deleted: Shift-clicks range from item 0.
   bool mLastClickDeleted = false;
};
