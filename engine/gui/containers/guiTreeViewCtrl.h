#pragma once
// GuiTreeViewCtrl: a one-column grid whose rows are the visible items of a
// tree.
//
// Items are of two kinds.  A text item holds a display text and a value and
// is made by script (insertItem).  An object item (InspectorData) shows a
// live object: `open` mirrors a set or group, and every row build gives an
// expanded set's item children for the members no item of its subtree shows
// yet; an item whose object was deleted leaves at the next build.  The
// expansion of an object item lives on the object (SimObject::Expanded), so
// it survives rebuilds and re-opening.
//
// Ids: item id n lives in mItems[n - 1]; a destroyed item leaves a null
// slot and ids are not reused until the whole tree goes (destroyTree).  Ids
// are 16-bit: after 32767 items no more are made until then.
//
// Rows: mVisibleItems is rebuilt whole (buildVisibleTree) after changes and
// every refreshRate + 1 frames, which is how object rows follow their sets.
//
// Selection: mSelected holds ids wanted selected, newest first, item ids or
// object ids; it outlives the items, and each build selects the visible
// items it names.  mSelectedItems holds the items selected now, newest
// first; an item's Selected bit mirrors membership.
//
// Script callbacks may change the tree under the caller (remove items, clear
// it, delete objects): code that raises one holds item ids across it and
// looks the item up again afterwards.

#include "console/simObject.h"
#include "gui/containers/guiCellArrayCtrl.h"

#include <string>
#include <vector>

class SimSet;

class GuiTreeViewCtrl : public GuiArrayCtrl
{
   typedef GuiArrayCtrl Parent;

public:
   struct Item
   {
      enum State : U32
      {
         Selected = 0x01,
         Expanded = 0x02,
         MouseOverBmp = 0x08,
         MouseOverText = 0x10,
         InspectorData = 0x20,
         VirtualParent = 0x40,
         NamesOnly = 0x80,
      };

      U32 state = 0;
      S16 id = 0;
      U16 tabLevel = 0;
      Item* parent = nullptr;
      Item* child = nullptr;
      Item* next = nullptr;
      Item* previous = nullptr;
      S32 icon = 0;
      S8 normalImage = 0;
      S8 expandedImage = 0;
      std::string text, value;
      SimObjectPtr<SimObject> object;

      // The font width of the display text at the last build, and what it
      // was measured from (rebuilds run often; texts rarely change).
      S32 textWidth = -1;
      const void* widthFont = nullptr;
      const char* widthName = nullptr;
      const char* widthInternal = nullptr;
      U32 widthId = 0;

      bool isInspectorData() const { return (state & InspectorData) != 0; }
      bool has(U32 bits) const { return (state & bits) != 0; }
      void set(U32 bits, bool on) { state = on ? state | bits : state & ~bits; }
   };

   enum Flags : U32
   {
      RebuildVisible = 0x01,
      IsEditable = 0x04,
      ShowTreeLines = 0x08,
      BuildingVisTree = 0x10,
      NamesOnlyFlag = 0x20,
   };
   enum HitFlags : U32
   {
      OnIndent = 0x01,
      OnImage = 0x02,
      OnText = 0x04,
      OnRow = 0x08,
   };
   enum DropPlace : S32
   {
      Onto = 0,
      Above = 1,
      Below = 2,
   };
   static constexpr U32 IconCount = 32;
   static constexpr S32 MaxItemId = 32767;

   GuiTreeViewCtrl();
   ~GuiTreeViewCtrl() override;

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiTreeViewCtrl);

   // --- GuiControl and GuiArrayCtrl --------------------------------------------------------

   bool onWake() override;
   void onSleep() override;
   void onPreRender() override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   void onRightMouseDown(const GuiEvent& event) override;
   bool onKeyDown(const GuiEvent& event) override;
   void onRenderCell(Point2F offset, Point2I cell, bool selected, bool mouseOver) override;

   // --- the tree's own hooks (subclasses append theirs after these) ------------------------

   /// For items with VirtualParent at each build; false leaves the item out.
   virtual bool onVirtualParentBuild(Item* item, bool forceFullUpdate);
   virtual bool onVirtualParentExpand(Item* item);
   virtual bool onVirtualParentCollapse(Item* item);
   /// Reports a newly selected item (onSelect, onInspect).
   virtual void onItemSelected(Item* item);

   // --- items (guiTreeViewCtrl.cpp) --------------------------------------------------------

   Item* getItem(S32 id) const;
   /// A new text item, or 0 (with a report) for a bad parent or when no id is left.
   S32 insertItem(S32 parentId, const char* text, const char* value, const char* iconName,
                  S8 normalImage = 0, S8 expandedImage = 0);
   /// A new object item under parent (none: the new first root item).
   Item* insertObjectItem(Item* parent, SimObject* object);
   bool setItemExpanded(S32 id, bool expand);
   /// Removes the item and its subtree, deleting the objects they show;
   /// id 0 empties the tree.
   bool removeItem(S32 id) { return removeItem(id, true); }
   void destroyChildren(Item* item, bool deleteObjects = true);
   void destroyTree();
   bool editItem(S32 id, const char* text, const char* value);
   void buildVisibleTree(bool forceFullUpdate);
   bool buildIconTable(const char* icons);
   /// Asks the script's onDefineIcons, and builds the default icons when it
   /// answers false; false when the script deleted the tree.
   bool defineIcons();
   /// The set given (the root group when it is none), as a fresh tree.
   void open(SimSet* set, bool isEditable, bool namesOnly);
   bool isExpanded(const Item* item) const;
   void setExpanded(Item* item, bool expanded);
   bool isParent(const Item* item) const;
   std::string getDisplayText(const Item* item) const;
   /// The same text, formed in the buffer for object items (no allocation).
   const char* formatDisplayText(const Item* item, char* buffer, U32 size) const;
   static S32 iconIndexForClass(const char* className);

   // --- selection and input (guiTreeViewSelection.cpp) --------------------------------------

   bool hitTest(const Point2F& point, Item*& item, U32& flags);
   void addSelection(S32 id);
   void removeSelection(S32 id);
   bool setItemSelected(S32 id, bool select);
   void clearSelection();
   void syncSelection();
   void deleteSelection();
   bool scrollVisible(Item* item);
   void setInstantGroup(SimObject* object);

   // --- moving items (guiTreeViewDrag.cpp) --------------------------------------------------

   void moveItemUp(S32 id);
   void moveItemDown(S32 id);

   // --- reading the state -------------------------------------------------------------------

   S32 getItemCount() const { return mItemCount; }
   /// Ids run from 1 to this (some may name destroyed items).
   S32 getItemSlotCount() const { return S32(mItems.size()); }
   const std::vector<Item*>& getVisibleItems() const { return mVisibleItems; }
   const std::vector<Item*>& getSelectedItems() const { return mSelectedItems; }
   S32 getSelectedItemId() const { return mSelectedItem; }
   Item* getRoot() const { return mRoot; }
   U32 getFlags() const { return mFlags; }
   void setFlag(U32 flag, bool on) { mFlags = on ? mFlags | flag : mFlags & ~flag; }
   S32 getItemHeight() const { return mItemHeight; }
   S32 getInstantGroup() const { return mInstantGroup; }
   S32 getDragMidPoint() const { return mDragMidPoint; }
   const TextureRef& getIcon(U32 index) const { return mIconTable[index]; }

   // The script methods' work on whole argument lists.
   const char* getSelectedItemList();
   const char* getTextToRoot(S32 id, const char* delimiter);

protected:
   /// One wanted selection: an id and whether it was recorded as an object
   /// id (an id that named no item), the only kind deleteSelection may
   /// delete without rows.
   struct Wanted
   {
      S32 id;
      bool objectId;
   };

   Item* createItem(S32 icon);
   /// An unlinked object item for the object.
   Item* createObjectItem(SimObject* object);
   bool removeItem(S32 id, bool deleteObjects);
   void destroyItem(Item* item, bool deleteObjects);
   void buildItem(Item* item, U32 tabLevel, bool forceFullUpdate);
   /// The object item (lowest id first) showing the object of that id.
   Item* findObjectItem(S32 objectId) const;
   /// The object's id for an object item with an object, else the item's id.
   static S32 reportedId(const Item* item);
   S32 rowOf(const Item* item) const;
   void wantSelected(S32 id, bool objectId);
   /// Drops the wanted entries equal to either id.
   void unwantSelected(S32 id, S32 objectId);
   void dropSelectedItem(const Item* item);
   bool isSelectedItem(const Item* item) const;
   /// The glyph of an item's row (its bitmap-array index).
   static S32 glyphIndex(const Item* item, bool parent, bool expanded);
   S32 bitmapRectCount() const;
   S32 textWidth(const char* text) const;
   /// The font width of the item's display text, measured again only when
   /// the font or what the text is formed from changed.
   S32 displayTextWidth(Item* item) const;

   // Moving items: the set of a row, unlinking and linking.
   SimSet* setOfRow(Item* item) const;
   /// Takes the item out of its sibling chain (the first root passes to the next).
   void unlink(Item* item);
   void insertAfter(Item* item, Item* after);
   void insertFirstChild(Item* item, Item* parent);
   void insertLastChild(Item* item, Item* parent);
   void moveObjectsToSet(Item* textItem, SimSet* oldSet, SimSet* newSet);
   bool moveWithAltKey(S32 keyCode, Item* item);
   bool isLockedItem(const Item* item) const;

   std::vector<Item*> mItems;
   std::vector<Item*> mVisibleItems;
   std::vector<Item*> mSelectedItems;
   std::vector<Wanted> mSelected;
   S32 mItemCount = 0;
   Item* mRoot = nullptr;
   S32 mInstantGroup = 0;
   S32 mMaxWidth = 0;
   S32 mSelectedItem = 0;
   U32 mFlags = ShowTreeLines;
   TextureRef mIconTable[IconCount];

   // Fields (group "TreeView").
   S32 mTabSize = 16;
   S32 mTextOffset = 2;
   bool mFullRowSelect = false;
   S32 mItemHeight = 20;
   bool mDestroyOnSleep = true;
   bool mSupportMouseDragging = true;
   bool mMultipleSelections = true;
   bool mDeleteObjectAllowed = true;
   bool mDragToItemAllowed = true;
   S32 mRefreshRate = 30;

   // Dragging.
   S32 mLastDropRow = -1;
   S32 mCurrentDragCell = 0;
   S32 mPreviousDragCell = 0;
   S32 mDragMidPoint = Onto;
   bool mDragging = false;

   S32 mRefreshCounter = 0;

   /// Whether the last mouse-down on a parent row hit its glyph (shared by
   /// every tree): such a press never drags.
   static bool sMouseDownOnGlyph;
};
