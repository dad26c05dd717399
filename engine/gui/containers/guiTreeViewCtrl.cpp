// GuiTreeViewCtrl: the item model, the visible rows and their periodic
// rebuild, icons, wake and sleep, and the script methods that work on items.
#include "gui/containers/guiTreeViewCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/simSet.h"
#include "core/stringTable.h"
#include "dgl/gFont.h"
#include "gui/core/guiTypes.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstring>
#include <unordered_set>

// Holds a tree of items and flattens its open part into the rows that the grid shows. An item
// either carries its own text and value or stands for a script object, and an item for a set gets
// its children from the set's members while the rows are built. Items sit in mItems at slot id -
// 1, and a removed one leaves a null there, so ids are not reused until destroyTree. Changes to
// the model lead to buildVisibleTree, which onPreRender also repeats at intervals so that changes
// made in the sets show up. Hooks and object deletions may run script that alters the tree, so the
// code around them finds items again by id.
IMPLEMENT_CONOBJECT(GuiTreeViewCtrl);

bool GuiTreeViewCtrl::sMouseDownOnGlyph = false;

namespace {

/// The icons a tree loads when its script defines none, by index.
const char* const kDefaultIcons =
   "common/ui/default:common/ui/simgroup:common/ui/simgroup_closed:"
   "common/ui/simgroup_selected:common/ui/simgroup_selected_closed:common/ui/audio:"
   "common/ui/camera:common/ui/fxfoliage:common/ui/fxlight:common/ui/fxshapereplicator:"
   "common/ui/fxsunlight:common/ui/hidden:common/ui/interior:common/ui/lightning:"
   "common/ui/common/ui/shll_icon_passworded_hi:common/ui/shll_icon_passworded:"
   "common/ui/mission_area:common/ui/particle:common/ui/path:common/ui/pathmarker:"
   "common/ui/physical_area:common/ui/precipitation:common/ui/shape:common/ui/sky:"
   "common/ui/static_shape:common/ui/sun:common/ui/terrain:common/ui/trigger:"
   "common/ui/water:common/ui/default";

struct ClassIcon
{
   const char* className;
   S32 icon;
};

// The numbers are positions in kDefaultIcons counted from 0: 5 is the audio icon, 23 the sky and
// 28 the water. An icon added in the middle of that string shifts the entries behind it here. The
// search compares names exactly, including case.
const ClassIcon kClassIcons[] = {
   {"Sky", 23},           {"Sun", 25},
   {"Lightning", 13},     {"Water", 28},
   {"WaterBlock", 28},    {"Terrain", 26},
   {"TerrainBlock", 26},  {"AudioEmitter", 5},
   {"Precipitation", 21}, {"ParticleEmitter", 17},
   {"ParticleEmitterNode", 17}, {"fxSunLight", 10},
   {"fxLight", 8},        {"fxShapeReplicator", 9},
   {"fxFoliageReplicator", 7}, {"MissionArea", 16},
   {"Path", 18},          {"PathMarker", 19},
   {"Marker", 19},        {"Trigger", 27},
   {"PhysicalZone", 20},  {"Camera", 6},
   {"SimGroup", 1},       {"Interior", 12},
   {"InteriorInstance", 12}, {"TSStatic", 24},
   {"Item", 22},          {"CellGroup", 26},
};

// The last position in kDefaultIcons, which repeats the default icon; used for a class that the
// table does not list.
constexpr S32 kOtherIcon = 29;

/// Whether the object is registered and not on its way out.
bool isLive(SimObject* object) { return object && object->isProperlyAdded() && !object->isRemoved(); }

} // namespace

GuiTreeViewCtrl::GuiTreeViewCtrl() { mSize.set(1, 0); }

// Frees the items only; the objects they show belong to the simulation and stay.
GuiTreeViewCtrl::~GuiTreeViewCtrl() { destroyTree(); }

void GuiTreeViewCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("TreeView");
   addField("tabSize", TypeS32, Offset(mTabSize, GuiTreeViewCtrl));
   addField("textOffset", TypeS32, Offset(mTextOffset, GuiTreeViewCtrl));
   addField("fullRowSelect", TypeBool, Offset(mFullRowSelect, GuiTreeViewCtrl));
   addField("itemHeight", TypeS32, Offset(mItemHeight, GuiTreeViewCtrl));
   addField("destroyTreeOnSleep", TypeBool, Offset(mDestroyOnSleep, GuiTreeViewCtrl));
   addField("MouseDragging", TypeBool, Offset(mSupportMouseDragging, GuiTreeViewCtrl));
   addField("MultipleSelections", TypeBool, Offset(mMultipleSelections, GuiTreeViewCtrl));
   addField("DeleteObjectAllowed", TypeBool, Offset(mDeleteObjectAllowed, GuiTreeViewCtrl));
   addField("DragToItemAllowed", TypeBool, Offset(mDragToItemAllowed, GuiTreeViewCtrl));
   addField("refreshRate", TypeS32, Offset(mRefreshRate, GuiTreeViewCtrl));
   endGroup("TreeView");
}

// --- wake, sleep and the periodic rebuild ------------------------------------------------------

bool GuiTreeViewCtrl::onWake()
{
   // At least one bitmap is required because the row height below reads mBitmapArrayRects[0].
   if (!Parent::onWake() || !mProfile || mProfile->constructBitmapArray() <= 0)
      return false;
   if (mDestroyOnSleep)
   {
      // The script fills the tree again from its onWake.
      destroyTree();
      // Both calls run script. When either returns false, waking stops before another member is
      // read.
      if (!raiseCallback("onWake") || !defineIcons())
         return false;
   }
   if (mProfile->mAutoSizeHeight)
   {
      const S32 glyph = S32(mProfile->mBitmapArrayRects[0].extent.y);
      const S32 font = mFont ? S32(mFont->getHeight()) : 0;
      // The taller of the two, so neither is cut: a 16 pixel glyph and a 19 pixel font give rows
      // of 19. This replaces the itemHeight that the script set.
      mItemHeight = glyph > font ? glyph : font;
   }
   return true;
}

void GuiTreeViewCtrl::onSleep()
{
   Parent::onSleep();
   // Only a tree that onWake has the script fill again is dropped here; any other keeps its items
   // through sleep.
   if (mDestroyOnSleep)
      destroyTree();
}

void GuiTreeViewCtrl::onPreRender()
{
   // Rows are built only from a root item that is still found in its own slot.
   if (!mRoot || getItem(mRoot->id) != mRoot)
      return;
   // With a rate of 5 the counter passes it on the 6th call after a reset; a rate of 0 rebuilds on
   // every call.
   if (++mRefreshCounter > mRefreshRate)
   {
      buildVisibleTree(false);
      mRefreshCounter = 0;
   }
}

// --- items -----------------------------------------------------------------------------------

GuiTreeViewCtrl::Item* GuiTreeViewCtrl::getItem(S32 id) const
{
   // Ids start at 1, which leaves 0 free to mean "no item". The result is also null for an id in
   // range whose item was removed.
   if (id < 1 || id > S32(mItems.size()))
      return nullptr;
   return mItems[id - 1];
}

GuiTreeViewCtrl::Item* GuiTreeViewCtrl::createItem(S32 icon)
{
   // Removed items keep their slots, so this limits the items made since the tree was last
   // cleared, not those alive now.
   if (mItems.size() >= size_t(MaxItemId))
      return nullptr;
   Item* item = new Item;
   // The id follows from the slot that the push_back below fills: the first item takes slot 0 and
   // id 1. It is stored in 16 bits, so the limit has to be tested first.
   item->id = S16(mItems.size() + 1);
   // An icon of 0 counts as none given and becomes the general one.
   item->icon = icon ? icon : kOtherIcon;
   mItems.push_back(item);
   ++mItemCount;
   return item;
}

S32 GuiTreeViewCtrl::iconIndexForClass(const char* className)
{
   if (!className)
      return kOtherIcon;
   for (const ClassIcon& entry : kClassIcons)
      if (std::strcmp(entry.className, className) == 0)
         return entry.icon;
   return kOtherIcon;
}

bool GuiTreeViewCtrl::isExpanded(const Item* item) const
{
   // The state of an object item is kept in the object, so trees that show the same object open
   // and close it together. With the object gone the item counts as closed.
   if (item->isInspectorData())
      return item->object && item->object->isExpanded();
   return item->has(Item::Expanded);
}

void GuiTreeViewCtrl::setExpanded(Item* item, bool expanded)
{
   if (item->isInspectorData() && item->object)
      item->object->setExpanded(expanded);
   else
      item->set(Item::Expanded, expanded);
}

bool GuiTreeViewCtrl::isParent(const Item* item) const
{
   if (item->has(Item::VirtualParent))
   {
      // A text item marked as a virtual parent counts as a parent before it has any child.
      if (!item->isInspectorData())
         return true;
      // Asks the set itself, because child items for its members are not made until the item is
      // opened.
      if (SimSet* set = dynamic_cast<SimSet*>(item->object.getObject()); set && set->size() > 0)
         return true;
   }
   // An empty set gets here as well: child items left from former members still make it a parent.
   return item->child != nullptr;
}

const char* GuiTreeViewCtrl::formatDisplayText(const Item* item, char* buffer, U32 size) const
{
   // The item's own string is returned and the buffer is not used, so the result lives no longer
   // than the item and the buffer do.
   if (!item->isInspectorData())
      return item->text.c_str();
   SimObject* object = item->object;
   if (!object)
      return "";
   const char* name = object->getName();
   // In this mode an object without a name shows as an empty row, not by its id.
   if (item->has(Item::NamesOnly))
      return name ? name : "";
   const char* internal = object->getInternalName();
   const U32 id = object->getId();
   // Object 1234 of class Sun shows as "1234: Sun - noon" when named noon, as "1234: Sun [noon]"
   // when noon is only its internal name, and as "1234: Sun" with neither.
   if (name && name[0])
      std::snprintf(buffer, size, "%u: %s - %s", id, object->getClassName(), name);
   else if (internal && internal[0])
      std::snprintf(buffer, size, "%u: %s [%s]", id, object->getClassName(), internal);
   else
      std::snprintf(buffer, size, "%u: %s", id, object->getClassName());
   return buffer;
}

std::string GuiTreeViewCtrl::getDisplayText(const Item* item) const
{
   // Names are interned and short; the class text is a class name: 1024 holds all.
   char buffer[1024];
   // The returned std::string copies the text before the buffer goes out of scope.
   return formatDisplayText(item, buffer, sizeof(buffer));
}

// Returns the id of the new item, or 0 after reporting a failure, which no real item can have.
S32 GuiTreeViewCtrl::insertItem(S32 parentId, const char* text, const char* value,
                                const char* iconName, S8 normalImage, S8 expandedImage)
{
   // 0 asks for the top level, and the number of slots is the highest id given out so far.
   if (parentId < 0 || parentId > S32(mItems.size()))
   {
      Con::errorfCategory(Con::General, "GuiTreeViewCtrl::insertItem: invalid parent id!");
      return 0;
   }
   Item* parent = getItem(parentId);
   // The id was in range but its slot is null: that parent has been removed.
   if (parentId != 0 && !parent)
   {
      Con::errorfCategory(Con::General, "GuiTreeViewCtrl::insertItem: parent item invalid!");
      return 0;
   }
   // Made before any link is changed, so running out of ids leaves the tree as it was.
   Item* item = createItem(iconIndexForClass(iconName));
   if (!item)
   {
      Con::errorfCategory(Con::General,
                          "GuiTreeViewCtrl::insertItem: no item ids are left until the tree is "
                          "cleared!");
      return 0;
   }
   item->text = text ? text : "";
   item->value = value ? value : "";
   item->normalImage = normalImage;
   item->expandedImage = expandedImage;

   if (!parent)
   {
      if (!mRoot)
         mRoot = item;
      else
      {
         // Text items are appended at the top level, so they keep the order in which they were
         // inserted.
         Item* last = mRoot;
         while (last->next)
            last = last->next;
         last->next = item;
         item->previous = last;
      }
      mFlags |= RebuildVisible;
   }
   else
   {
      insertLastChild(item, parent);
      // A child under a closed parent changes no row, so no rebuild is asked for.
      if (isExpanded(parent))
         mFlags |= RebuildVisible;
   }
   // The flag may also be left from an earlier change, and that rebuild is then done here too.
   if (mFlags & RebuildVisible)
      buildVisibleTree(false);
   return item->id;
}

void GuiTreeViewCtrl::insertLastChild(Item* item, Item* parent)
{
   // Meant for a fresh item: its next link is not set here, so it has to be null already, or the
   // old siblings would come along.
   item->parent = parent;
   if (!parent->child)
   {
      parent->child = item;
      return;
   }
   Item* last = parent->child;
   while (last->next)
      last = last->next;
   last->next = item;
   item->previous = last;
}

GuiTreeViewCtrl::Item* GuiTreeViewCtrl::createObjectItem(SimObject* object)
{
   // The item is made but not linked; the caller gives it its place. Null means that no ids are
   // left.
   Item* item = createItem(iconIndexForClass(object->getClassName()));
   if (!item)
      return nullptr;
   item->state |= Item::InspectorData;
   // Copied from the tree at this moment, which is why open sets the flag before it inserts
   // anything.
   item->set(Item::NamesOnly, (mFlags & NamesOnlyFlag) != 0);
   // Any set becomes a virtual parent, which tells buildItem to keep its children in step with the
   // members.
   item->set(Item::VirtualParent, dynamic_cast<SimSet*>(object) != nullptr);
   // This reference reads as null once the object is gone; buildItem relies on that to drop the
   // row.
   item->object = object;
   return item;
}

GuiTreeViewCtrl::Item* GuiTreeViewCtrl::insertObjectItem(Item* parent, SimObject* object)
{
   Item* item = createObjectItem(object);
   if (!item)
      return nullptr;
   if (parent)
   {
      insertLastChild(item, parent);
      if (isExpanded(parent))
         mFlags |= RebuildVisible;
   }
   else
   {
      // Without a parent the item goes in front of the other roots, whereas insertItem appends.
      item->next = mRoot;
      if (mRoot)
         mRoot->previous = item;
      mRoot = item;
      mFlags |= RebuildVisible;
   }
   buildVisibleTree(false);
   return item;
}

bool GuiTreeViewCtrl::setItemExpanded(S32 id, bool expand)
{
   Item* item = getItem(id);
   if (!item)
   {
      Con::errorfCategory(Con::General, "GuiTreeViewCtrl::setItemExpanded: invalid item id!");
      return false;
   }
   // Nothing to change, so the hooks are not called either.
   if (isExpanded(item) == expand)
      return true;
   // Opening an item opens its ancestors too, so that its row can be seen: for item 7 under 3
   // under 1 the loop visits 7, 3 and 1 and stops when the parent id is 0. Closing affects the
   // item alone.
   if (expand)
   {
      // Hooks may change the tree: each level is looked up again by id.
      for (S32 levelId = id; Item* level = getItem(levelId);)
      {
         // Read before the hook runs, since the hook may remove this level and the way up would be
         // lost.
         const S32 parentId = level->parent ? level->parent->id : 0;
         if (level->has(Item::VirtualParent))
            onVirtualParentExpand(level);
         if (Item* again = getItem(levelId))
            setExpanded(again, true);
         levelId = parentId;
      }
   }
   else
   {
      if (item->has(Item::VirtualParent))
         onVirtualParentCollapse(item);
      if (Item* again = getItem(id))
         setExpanded(again, false);
   }
   // The rows are not rebuilt here; they follow at the next buildVisibleTree, such as the periodic
   // one in onPreRender.
   return true;
}

bool GuiTreeViewCtrl::removeItem(S32 id, bool deleteObjects)
{
   // Id 0 stands for the whole tree. deleteObjects plays no part in this case, so the objects
   // stay.
   if (id == 0)
   {
      destroyTree();
      return true;
   }
   Item* item = getItem(id);
   if (!item)
      return false;
   // Done while the item is sure to exist: destroyChildren below may run script that removes it.
   if (item == mRoot)
      mRoot = item->next;
   destroyChildren(item, deleteObjects);
   // Looked up again because the script run by those deletions may already have removed this item.
   if (Item* again = getItem(id))
      destroyItem(again, deleteObjects);
   // During a build, when buildItem drops a dead row, this call returns at once and the running
   // build goes on.
   buildVisibleTree(false);
   return true;
}

void GuiTreeViewCtrl::destroyChildren(Item* item, bool deleteObjects)
{
   // Deepest first, by id: deleting an object may run script that changes the tree.
   std::vector<S32> ids;
   // The stack lists a parent before its children, so walking ids backwards destroys children
   // first. For children 2 and 3 with 4 under 2, ids becomes 3, 2, 4 and the order of destruction
   // is 4, 2, 3.
   std::vector<Item*> stack;
   for (Item* child = item->child; child; child = child->next)
      stack.push_back(child);
   while (!stack.empty())
   {
      Item* top = stack.back();
      stack.pop_back();
      ids.push_back(top->id);
      for (Item* child = top->child; child; child = child->next)
         stack.push_back(child);
   }
   for (auto it = ids.rbegin(); it != ids.rend(); ++it)
      if (Item* descendant = getItem(*it))
         destroyItem(descendant, deleteObjects);
}

void GuiTreeViewCtrl::destroyItem(Item* item, bool deleteObjects)
{
   SimObject* doomed = nullptr;
   // An object already on its way out is left alone, so that it is not deleted a second time.
   if (item->isInspectorData() && deleteObjects && isLive(item->object))
      doomed = item->object;
   item->object = nullptr;

   unlink(item);
   // Children left behind (only a caller that destroyed them first may
   // destroy a parent) lose their link to it.
   for (Item* child = item->child; child; child = child->next)
      child->parent = nullptr;

   dropSelectedItem(item);
   // The slot is emptied, not erased: erasing would shift the items behind it away from their ids.
   mItems[item->id - 1] = nullptr;
   --mItemCount;
   delete item;
   // Last: the deletion may run script that changes the tree.
   if (doomed)
      doomed->deleteObject();
}

void GuiTreeViewCtrl::destroyTree()
{
   // Removed items left null slots, on which delete does nothing.
   for (Item* item : mItems)
      delete item;
   // Ids start from 1 again after this, so an id that script kept from before may name a different
   // item.
   mItems.clear();
   // The row and selection lists refer to the items just freed, so they are emptied with them.
   mVisibleItems.clear();
   mSelectedItems.clear();
   mRoot = nullptr;
   mItemCount = 0;
   mSelectedItem = 0;
}

bool GuiTreeViewCtrl::editItem(S32 id, const char* text, const char* value)
{
   Item* item = getItem(id);
   if (!item)
   {
      Con::errorfCategory(Con::General, "GuiTreeViewCtrl::editItem: invalid item id!");
      return false;
   }
   // The text of an object item is formed from its object each time it is needed, so there is none
   // to edit.
   if (item->isInspectorData())
   {
      Con::errorfCategory(Con::General,
                          "GuiTreeViewCtrl::editItem: item %d is inspector data and may not be "
                          "modified!",
                          id);
      return false;
   }
   item->text = text;
   item->value = value;
   // displayTextWidth notices a changed font, name or object id but not new text, so the kept
   // width is marked stale by hand.
   item->textWidth = -1;
   buildVisibleTree(false);
   return true;
}

// --- the visible rows ------------------------------------------------------------------------

S32 GuiTreeViewCtrl::textWidth(const char* text) const
{
   return mFont ? S32(mFont->getTextWidth(text)) : 0;
}

S32 GuiTreeViewCtrl::displayTextWidth(Item* item) const
{
   SimObject* object = item->isInspectorData() ? item->object.getObject() : nullptr;
   const char* name = object ? object->getName() : nullptr;
   const char* internal = object ? object->getInternalName() : nullptr;
   const U32 id = object ? U32(object->getId()) : 0;
   // The text is measured only when something it is made of has changed, since this runs for every
   // row of every rebuild. Names can be compared by pointer because they are interned. A text item
   // has null names and id 0 here, so for it only the -1 mark or another font matters.
   if (item->textWidth < 0 || item->widthFont != mFont || item->widthName != name ||
       item->widthInternal != internal || item->widthId != id)
   {
      char buffer[1024];
      item->textWidth = textWidth(formatDisplayText(item, buffer, sizeof(buffer)));
      item->widthFont = mFont;
      item->widthName = name;
      item->widthInternal = internal;
      item->widthId = id;
   }
   return item->textWidth;
}

void GuiTreeViewCtrl::buildVisibleTree(bool forceFullUpdate)
{
   // Keeps out calls made during a build, such as the one at the end of removeItem; without it
   // they would empty mVisibleItems under the running loop.
   if (mFlags & BuildingVisTree)
      return;
   // Starts over each time, so the cells can narrow again when the widest row is gone.
   mMaxWidth = 0;
   mVisibleItems.clear();
   mFlags &= ~RebuildVisible;
   mFlags |= BuildingVisTree;
   for (Item* item = mRoot; item;)
   {
      // Read first, because buildItem may remove and free the item.
      Item* next = item->next;
      buildItem(item, 0, forceFullUpdate);
      item = next;
   }
   // The cell size is set before setSize, which is given only a count of cells: one column by one
   // row per visible item.
   mCellSize.set(F32(mMaxWidth + 1), F32(mItemHeight));
   setSize(Point2F(1, F32(mVisibleItems.size())));
   syncSelection();
   mFlags &= ~BuildingVisTree;
}

void GuiTreeViewCtrl::buildItem(Item* item, U32 tabLevel, bool forceFullUpdate)
{
   // Nothing is listed while the control is inactive or invisible or its profile is not in use, so
   // such a build leaves no rows.
   if (!mActive || !mVisible || !mProfile || mProfile->getRefCount() == 0)
      return;
   if (item->isInspectorData() && !item->object)
   {
      // Its object is gone: the row goes, and the objects its children show
      // stay (only a removal the user asked for deletes objects).
      removeItem(item->id, false);
      return;
   }
   // Brings a set's children up to date before they are walked below. False means that the item
   // was removed and must not be touched.
   if (item->has(Item::VirtualParent) && !onVirtualParentBuild(item, forceFullUpdate))
      return;
   item->tabLevel = U16(tabLevel);
   mVisibleItems.push_back(item);
   if (mFont)
   {
      // At level 1 with tabs of 16, rows of 20 and text 80 wide this gives 32 + 80 + 40 = 152, to
      // which the width of the first bitmap is added.
      S32 width = S32(tabLevel + 1) * mTabSize + displayTextWidth(item) +
                  S32(tabLevel + 1) * mItemHeight;
      if (!mProfile->mBitmapArrayRects.empty())
         width += S32(mProfile->mBitmapArrayRects[0].extent.x);
      if (width > mMaxWidth)
         mMaxWidth = width;
   }
   // With forceFullUpdate the children of closed items get rows as well.
   if (!isExpanded(item) && !forceFullUpdate)
      return;
   for (Item* child = item->child; child;)
   {
      // Read ahead for the same reason as in buildVisibleTree: a child whose object is gone is
      // freed by the call.
      Item* next = child->next;
      buildItem(child, tabLevel + 1, forceFullUpdate);
      child = next;
   }
}

bool GuiTreeViewCtrl::onVirtualParentBuild(Item* item, bool forceFullUpdate)
{
   // A text item has no set behind it, so its children are just the ones inserted by hand.
   if (!item->isInspectorData())
      return true;
   if (!item->object)
   {
      removeItem(item->id, false);
      return false;
   }
   // Members of a closed set get no items yet, so a large group uses up ids only once it is
   // opened.
   if (!isExpanded(item) && !forceFullUpdate)
      return true;
   SimSet* set = dynamic_cast<SimSet*>(item->object.getObject());
   if (!set)
      return true;
   // The usual case, every rebuild: the children show the members in order
   // and nothing is new.
   {
      const Item* child = item->child;
      SimSet::iterator member = set->begin();
      while (child && member != set->end() && child->isInspectorData() &&
             child->object.getObject() == *member)
      {
         child = child->next;
         ++member;
      }
      // Only the members have to be used up. Children left over are those that stay after their
      // objects leave the set.
      if (member == set->end())
         return true;
   }
   // Otherwise the objects the item's subtree shows already are gathered
   // once: a member gets a new child item only when none shows it (members
   // that left the set keep theirs).
   std::unordered_set<const SimObject*> shown;
   std::vector<const Item*> stack;
   for (const Item* child = item->child; child; child = child->next)
      stack.push_back(child);
   while (!stack.empty())
   {
      const Item* top = stack.back();
      stack.pop_back();
      if (top->isInspectorData() && top->object)
         shown.insert(top->object.getObject());
      for (const Item* child = top->child; child; child = child->next)
         stack.push_back(child);
   }
   // New children go after the last one, found once: a group of thousands
   // is listed in one pass.  (A build is running: the rows are rebuilt by it.)
   Item* last = item->child;
   while (last && last->next)
      last = last->next;
   for (SimObject* member : *set)
   {
      // insert reports false for an object it already holds, so this one call both skips the
      // members shown and records the new ones. With members A, B and C and children for A and C,
      // only B gets an item, placed after C.
      if (!shown.insert(member).second)
         continue;
      Item* child = createObjectItem(member);
      // The ids have run out, so the members that follow stay without items.
      if (!child)
         break;
      if (last)
         insertAfter(child, last);
      else
         insertFirstChild(child, item);
      last = child;
   }
   return true;
}

// Does nothing here. setItemExpanded calls it before the state changes and ignores the result.
bool GuiTreeViewCtrl::onVirtualParentExpand(Item*) { return true; }

bool GuiTreeViewCtrl::onVirtualParentCollapse(Item*) { return true; }

// --- icons and opening a set -----------------------------------------------------------------

bool GuiTreeViewCtrl::buildIconTable(const char* icons)
{
   if (!icons)
      icons = kDefaultIcons;
   // Only the text before a tab counts.
   const char* end = std::strchr(icons, '\t');
   if (!end)
      end = icons + std::strlen(icons);
   // An empty list leaves the icons already loaded in place and still counts as success.
   if (icons == end)
      return true;
   U32 index = 0;
   // For "a:b" the first turn loads "a" and the second "b", after which start lies one past end
   // and the loop stops. Since start may equal end, a closing colon gives one more, empty name.
   for (const char* start = icons; start <= end && index < IconCount; ++index)
   {
      const char* colon = static_cast<const char*>(std::memchr(start, ':', size_t(end - start)));
      const char* stop = colon ? colon : end;
      char name[256];
      // A longer name is cut to 255 characters, which leaves room for the zero written below;
      // memcpy adds none.
      const size_t length = std::min<size_t>(size_t(stop - start), sizeof(name) - 1);
      std::memcpy(name, start, length);
      name[length] = '\0';
      mIconTable[index].load(name);
      start = stop + 1;
   }
   return true;
}

bool GuiTreeViewCtrl::defineIcons()
{
   bool defined = false;
   // The script hook may delete this control; false then tells the caller to stop at once.
   if (!Sim::survives(this, [&] { defined = strToBool(Con::executefObject(this, "onDefineIcons")); }))
      return false;
   if (!defined)
      buildIconTable(nullptr);
   return true;
}

void GuiTreeViewCtrl::open(SimSet* set, bool isEditable, bool namesOnly)
{
   // The order counts: the old items go first, and both flags are set before insertObjectItem,
   // because a new item copies the names-only flag.
   destroyTree();
   setFlag(IsEditable, isEditable);
   setFlag(NamesOnlyFlag, namesOnly);
   if (!defineIcons())
      return;
   // Without a set the tree shows everything from the root group down.
   if (!set)
      set = Sim::getRootGroup();
   insertObjectItem(nullptr, set);
   buildVisibleTree(false);
}

const char* GuiTreeViewCtrl::getTextToRoot(S32 id, const char* delimiter)
{
   Item* item = getItem(id);
   if (!item)
   {
      Con::errorfCategory(Con::General, "GuiTreeViewCtrl::getTextToRoot: invalid start item id!");
      return "";
   }
   if (item->isInspectorData())
   {
      Con::errorfCategory(Con::General,
                          "GuiTreeViewCtrl::getTextToRoot: cannot get text to root of inspector "
                          "data items");
      return "";
   }
   std::string path = item->text;
   // Each step puts one ancestor in front: for c under b under a and the delimiter "/", the path
   // grows from "c" to "b/c" to "a/b/c".
   for (Item* up = item->parent; up; up = up->parent)
      path = up->text + delimiter + path;
   // The cut drops the end of the path, which is the part nearest the item.
   if (path.size() > 1023)
      path.resize(1023);
   // The string table keeps its own copy, so the pointer stays good after path is gone.
   return StringTable->insert(path.c_str());
}

// --- script methods --------------------------------------------------------------------------

namespace {

/// Reports an id that names no item for one of the link getters.
GuiTreeViewCtrl::Item* linkStart(GuiTreeViewCtrl* tree, const char* id, const char* method)
{
   GuiTreeViewCtrl::Item* item = tree->getItem(strToInt(id));
   if (!item)
      Con::errorfCategory(Con::General, "GuiTreeViewCtrl::%s: invalid item id!", method);
   return item;
}

// 0 can stand for "no item" in script because real ids start at 1.
S32 idOf(const GuiTreeViewCtrl::Item* item) { return item ? item->id : 0; }

/// The item of a text-item accessor, or null (with the accessor's report)
/// for an object item.
GuiTreeViewCtrl::Item* textItem(GuiTreeViewCtrl* tree, S32 id, const char* what)
{
   // An id that names no item gives null without a report; a caller that wants one checks the id
   // first.
   GuiTreeViewCtrl::Item* item = tree->getItem(id);
   if (item && item->isInspectorData())
   {
      Con::errorf("Tried to get the %s for item %d, which is InspectorData!", what, id);
      return nullptr;
   }
   return item;
}

} // namespace

ConsoleMethod(GuiTreeViewCtrl, insertItem, S32, 4, 8, "")
{
   // argc counts the method name and the object, so argc > 4 means that a third script argument
   // was given. The image numbers are cut to 8 bits.
   return object->insertItem(strToInt(argv[2]), argv[3], argc > 4 ? argv[4] : "",
                             argc > 5 ? argv[5] : "", argc > 6 ? S8(strToInt(argv[6])) : 0,
                             argc > 7 ? S8(strToInt(argv[7])) : 0);
}

ConsoleMethod(GuiTreeViewCtrl, removeItem, bool, 3, 3, "") { return object->removeItem(strToInt(argv[2])); }

ConsoleMethod(GuiTreeViewCtrl, removeAllChildren, void, 3, 3, "")
{
   if (GuiTreeViewCtrl::Item* item = object->getItem(strToInt(argv[2])))
   {
      // destroyChildren does not rebuild, and the old rows may still refer to freed items, so the
      // rebuild follows directly.
      object->destroyChildren(item);
      object->buildVisibleTree(false);
   }
}

ConsoleMethod(GuiTreeViewCtrl, clear, void, 2, 2, "") { object->destroyTree(); }

ConsoleMethod(GuiTreeViewCtrl, editItem, bool, 5, 5, "")
{
   return object->editItem(strToInt(argv[2]), argv[3], argv[4]);
}

ConsoleMethod(GuiTreeViewCtrl, expandItem, bool, 3, 4, "")
{
   return object->setItemExpanded(strToInt(argv[2]), argc > 3 ? strToBool(argv[3]) : true);
}

ConsoleMethod(GuiTreeViewCtrl, expandAll, void, 2, 2, "")
{
   // Opens the virtual parents among the root items and goes no deeper. The rows change at the
   // next rebuild.
   for (GuiTreeViewCtrl::Item* item = object->getRoot(); item; item = item->next)
      if (item->has(GuiTreeViewCtrl::Item::VirtualParent))
         object->setExpanded(item, true);
}

ConsoleMethod(GuiTreeViewCtrl, buildVisibleTree, void, 3, 3, "")
{
   object->buildVisibleTree(strToBool(argv[2]));
}

ConsoleMethod(GuiTreeViewCtrl, buildIconTable, bool, 3, 3, "")
{
   return object->buildIconTable(argv[2]);
}

ConsoleMethod(GuiTreeViewCtrl, open, void, 3, 5, "")
{
   SimSet* set = nullptr;
   // The set stays null when the lookup finds none, and open then shows the root group.
   Sim::findObject(argv[2], set);
   // A third script argument turns names-only on by being there; its value is not read.
   object->open(set, argc > 3 ? strToBool(argv[3]) : true, argc > 4);
}

ConsoleMethod(GuiTreeViewCtrl, getItemText, const char*, 3, 3, "")
{
   const S32 id = strToInt(argv[2]);
   if (!object->getItem(id))
   {
      Con::errorfCategory(Con::General, "GuiTreeViewCtrl::getItemText: invalid item id!");
      return "";
   }
   GuiTreeViewCtrl::Item* item = textItem(object, id, "text");
   // Script gets the interned copy, which outlives a later edit or removal of the item.
   return item ? StringTable->insert(item->text.c_str()) : "";
}

ConsoleMethod(GuiTreeViewCtrl, getItemValue, const char*, 3, 3, "")
{
   GuiTreeViewCtrl::Item* item = object->getItem(strToInt(argv[2]));
   if (!item)
   {
      Con::errorfCategory(Con::General, "GuiTreeViewCtrl::getItemValue: invalid item id!");
      return "";
   }
   // The value of an object item is its object's id as a string, or "" once the object is gone.
   if (item->isInspectorData())
      return item->object ? SimObject::getIdString(item->object) : "";
   return StringTable->insert(item->value.c_str());
}

ConsoleMethod(GuiTreeViewCtrl, getTextToRoot, const char*, 4, 4, "")
{
   return object->getTextToRoot(strToInt(argv[2]), argv[3]);
}

ConsoleMethod(GuiTreeViewCtrl, findItemByName, S32, 3, 3, "")
{
   // Goes by id, thus in the order the items were made, not the order shown, and passes over the
   // null slots of removed items. The text has to match exactly, including case. textItem reports
   // each object item met on the way.
   for (S32 id = 1; id <= object->getItemSlotCount(); ++id)
   {
      GuiTreeViewCtrl::Item* item = object->getItem(id);
      if (item && textItem(object, id, "text") && item->text == argv[2])
         return id;
   }
   return 0;
}

ConsoleMethod(GuiTreeViewCtrl, findItemByObjectId, S32, 3, 3, "")
{
   const S32 wanted = strToInt(argv[2]);
   for (S32 id = 1; id <= object->getItemSlotCount(); ++id)
   {
      GuiTreeViewCtrl::Item* item = object->getItem(id);
      if (!item)
         continue;
      if (!item->isInspectorData())
      {
         Con::errorf("Tried to get the object for item %d, which is not InspectorData!", id);
         continue;
      }
      if (item->object && S32(item->object->getId()) == wanted)
         return id;
   }
   // Here "not found" is -1, whereas findItemByName answers 0.
   return -1;
}

ConsoleMethod(GuiTreeViewCtrl, getFirstRootItem, S32, 2, 2, "") { return idOf(object->getRoot()); }

ConsoleMethod(GuiTreeViewCtrl, getChild, S32, 3, 3, "")
{
   GuiTreeViewCtrl::Item* item = linkStart(object, argv[2], "getChild");
   // An item without children and an invalid id both give 0, but only the invalid id is reported.
   return item ? idOf(item->child) : 0;
}

ConsoleMethod(GuiTreeViewCtrl, getParent, S32, 3, 3, "")
{
   GuiTreeViewCtrl::Item* item = linkStart(object, argv[2], "getParent");
   return item ? idOf(item->parent) : 0;
}

ConsoleMethod(GuiTreeViewCtrl, getNextSibling, S32, 3, 3, "")
{
   GuiTreeViewCtrl::Item* item = linkStart(object, argv[2], "getNextSibling");
   return item ? idOf(item->next) : 0;
}

ConsoleMethod(GuiTreeViewCtrl, getPrevSibling, S32, 3, 3, "")
{
   GuiTreeViewCtrl::Item* item = linkStart(object, argv[2], "getPrevSibling");
   return item ? idOf(item->previous) : 0;
}

ConsoleMethod(GuiTreeViewCtrl, getItemCount, S32, 2, 2, "") { return object->getItemCount(); }

ConsoleMethod(GuiTreeViewCtrl, updateModified, void, 2, 2, "")
{
   // Just calls the script's hook; neither the items nor the rows are changed here.
   Con::executefObject(object, "onTreeModified");
}
