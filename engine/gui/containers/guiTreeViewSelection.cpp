// GuiTreeViewCtrl: the selection, hit testing, the mouse and the keyboard,
// and the script methods of the selection.
#include "gui/containers/guiTreeViewCtrl.h"

#include "console/console.h"
#include "console/simSet.h"
#include "dgl/gFont.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/core/guiTypes.h"
#include "platform/platform.h"
#include "platformSDL/platformInput.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Every use hands the result straight to a callback. Text that has to last across several script
// calls is held in a std::string instead.
const char* idText(S32 id) { return Con::getIntArg(id); }

} // namespace

// --- lookups ---------------------------------------------------------------------------------

GuiTreeViewCtrl::Item* GuiTreeViewCtrl::findObjectItem(S32 objectId) const
{
   // A linear scan where the first match wins. Slots of mItems may be null, and an inspector item
   // whose object is gone never matches.
   for (Item* item : mItems)
      if (item && item->isInspectorData() && item->object &&
          S32(item->object->getId()) == objectId)
         return item;
   return nullptr;
}

// The id that onSelect, onInspect and onUnSelect pass to script: the object's id while a row has
// an object, otherwise the item's own id. An inspector row that lost its object falls back to the
// item id.
S32 GuiTreeViewCtrl::reportedId(const Item* item)
{
   if (item->isInspectorData() && item->object)
      return S32(item->object->getId());
   return item->id;
}

// The index in mVisibleItems, or -1 for an item that is not listed there. The result holds only
// until the next rebuild of that list.
S32 GuiTreeViewCtrl::rowOf(const Item* item) const
{
   auto it = std::find(mVisibleItems.begin(), mVisibleItems.end(), item);
   return it == mVisibleItems.end() ? -1 : S32(it - mVisibleItems.begin());
}

bool GuiTreeViewCtrl::isSelectedItem(const Item* item) const
{
   return std::find(mSelectedItems.begin(), mSelectedItems.end(), item) != mSelectedItems.end();
}

// Touches only the pointer list: the Selected flag and the wanted ids in mSelected are left to the
// caller. An item that is not in the list is ignored.
void GuiTreeViewCtrl::dropSelectedItem(const Item* item)
{
   auto it = std::find(mSelectedItems.begin(), mSelectedItems.end(), item);
   if (it != mSelectedItems.end())
      mSelectedItems.erase(it);
}

// Newest first, and duplicates are allowed. syncSelection matches these entries against the
// visible rows, so an id can be recorded before its item exists. The objectId mark matters to
// deleteSelection, which deletes by id only what was recorded as an object.
void GuiTreeViewCtrl::wantSelected(S32 id, bool objectId)
{
   mSelected.insert(mSelected.begin(), Wanted{id, objectId});
}

void GuiTreeViewCtrl::unwantSelected(S32 id, S32 objectId)
{
   // Every entry: selecting records an id twice, and one left behind would
   // select the item again at the next rebuild.
   std::erase_if(mSelected, [&](const Wanted& w) { return w.id == id || w.id == objectId; });
}

// Zero without a profile, so testing a glyph index against this count also guards the access to
// mProfile that follows.
S32 GuiTreeViewCtrl::bitmapRectCount() const
{
   return mProfile ? S32(mProfile->mBitmapArrayRects.size()) : 0;
}

// --- hit testing -----------------------------------------------------------------------------

bool GuiTreeViewCtrl::hitTest(const Point2F& point, Item*& item, U32& flags)
{
   // Both outputs are reset first, so a miss leaves a null item rather than the caller's
   // uninitialised pointer.
   item = nullptr;
   flags = 0;
   const Point2F local = globalToLocalCoord(point);
   // Negative positions are mapped to -1 explicitly, because truncation would turn -0.5 into row
   // 0. With cells 20 high, y = 45 gives row 2.
   const S32 row = local.y >= 0 && mCellSize.y > 0 ? S32(local.y / mCellSize.y) : -1;
   const S32 column = local.x >= 0 && mCellSize.x > 0 ? S32(local.x / mCellSize.x) : -1;
   if (column < 0 || row < 0 || F32(column) >= mSize.x || F32(row) >= mSize.y)
      return false;
   // Set before the check against the item count, so a point below the last item returns false
   // with OnRow set and no item.
   flags |= OnRow;
   if (row >= S32(mVisibleItems.size()))
      return false;
   item = mVisibleItems[row];
   // From here x is the right edge of the zone being tested: indentation, then glyph, then text.
   // With tabLevel 2, a tab of 11, a glyph 16 wide, a text offset of 2 and text 50 wide, the
   // indentation ends at 22, the glyph at 38 and the text at 90.
   S32 x = S32(item->tabLevel) * mTabSize;
   if (local.x < F32(x))
   {
      flags |= OnIndent;
      return true;
   }
   S32 glyph;
   if (item->isInspectorData())
      glyph = isExpanded(item) ? 3 : 7;
   else
      glyph = isExpanded(item) ? item->expandedImage : item->normalImage;
   // A glyph index outside the array adds no width, which leaves the image zone empty and starts
   // the text zone at the indentation.
   if (glyph >= 0 && glyph < bitmapRectCount())
      x += S32(mProfile->mBitmapArrayRects[glyph].extent.x);
   if (local.x < F32(x))
   {
      flags |= OnImage;
      return true;
   }
   if (local.x < F32(x + mTextOffset + textWidth(getDisplayText(item).c_str())))
      flags |= OnText;
   // A point to the right of the text still hits the item, with OnRow as its only flag.
   return true;
}

// --- the selection ---------------------------------------------------------------------------

void GuiTreeViewCtrl::addSelection(S32 id)
{
   // The id is tried as an item id first, then as an object id. If neither finds an item, it is
   // remembered as a wanted object id for a later syncSelection.
   if (getItem(id))
   {
      // Clearing comes before the id is recorded, since clearSelection also empties mSelected. It
      // runs script as well, so the item is looked up again afterwards.
      if (!mMultipleSelections && !Sim::survives(this, [&] { clearSelection(); }))
         return;
      Item* item = getItem(id);
      if (!item)
         return;
      wantSelected(id, false);
      item->set(Item::Selected, true);
      // Membership is judged before the scroll, whose rebuild selects the
      // wanted ids by itself.
      const bool wasSelected = isSelectedItem(item);
      // The scroll's script may delete the tree.
      if (!Sim::survives(this, [&] { scrollVisible(item); }))
         return;
      // Expanding ancestors can add or remove items, so the old pointer is not reused. An item
      // that was already selected is scrolled to but raises no second onAddSelection.
      item = getItem(id);
      if (!item || wasSelected)
         return;
      item->set(Item::Selected, true);
      if (!isSelectedItem(item))
         mSelectedItems.insert(mSelectedItems.begin(), item);
      Con::executefObject(this, "onAddSelection", idText(id));
      return;
   }
   if (Item* item = findObjectItem(id))
   {
      if (isSelectedItem(item))
         return;
      // The item id is kept across the scroll to find the item again, and it is also what the
      // callback receives, not the object id the caller passed.
      const S32 itemId = item->id;
      item->set(Item::Selected, true);
      if (!Sim::survives(this, [&] { scrollVisible(item); }))
         return;
      item = getItem(itemId);
      if (!item)
         return;
      item->set(Item::Selected, true);
      // The rebuild inside the scroll may already have listed the item. Dropping it before the
      // insert leaves it in the list once, at the front, where the newest selection belongs.
      dropSelectedItem(item);
      mSelectedItems.insert(mSelectedItems.begin(), item);
      Con::executefObject(this, "onAddSelection", idText(itemId));
      return;
   }
   if (!mMultipleSelections && !Sim::survives(this, [&] { clearSelection(); }))
      return;
   wantSelected(id, true);
}

void GuiTreeViewCtrl::removeSelection(S32 id)
{
   Item* item = getItem(id);
   // The wanted entries go even when no item is found, so an id that was only waiting for its item
   // is cancelled too.
   unwantSelected(id, item ? reportedId(item) : id);
   if (!item)
      item = findObjectItem(id);
   if (!item)
      return;
   item->set(Item::Selected, false);
   dropSelectedItem(item);
   Con::executefObject(this, "onRemoveSelection", idText(item->id));
}

bool GuiTreeViewCtrl::setItemSelected(S32 id, bool select)
{
   // Returns whether the id named an item, and also true when a callback deleted the tree midway.
   // On false the wanted list has still been updated, so the request takes effect if the item
   // turns up later.
   Item* item = getItem(id);
   if (select)
   {
      wantSelected(id, item == nullptr);
      if (!item)
         item = findObjectItem(id);
      if (!item)
         return false;
      const S32 itemId = item->id;
      // The item id is passed on even if the caller gave an object id, so addSelection takes its
      // item branch and applies the single-selection rule.
      if (!Sim::survives(this, [&] { addSelection(itemId); }))
         return true;
      if ((item = getItem(itemId)) != nullptr &&
          !Sim::survives(this, [&] { onItemSelected(item); }))
         return true;
      setUpdate();
      return true;
   }
   unwantSelected(item ? reportedId(item) : id, id);
   if (!item)
      item = findObjectItem(id);
   if (!item)
      return false;
   const S32 itemId = item->id;
   item->set(Item::Selected, false);
   // During onUnSelect the Selected flag is already off but the item is still in mSelectedItems.
   // It is dropped only afterwards, through a fresh lookup, because the callback may have removed
   // it.
   if (!raiseCallback("onUnSelect", idText(reportedId(item))))
      return true;
   if ((item = getItem(itemId)) != nullptr)
      dropSelectedItem(item);
   setUpdate();
   return true;
}

void GuiTreeViewCtrl::clearSelection()
{
   // New selections are inserted at the front, so the back is the oldest. After selecting 4 and
   // then 7 the list is {7, 4}, and 4 is deselected first.
   while (!mSelectedItems.empty())
   {
      Item* oldest = mSelectedItems.back();
      if (!Sim::survives(this, [&] { setItemSelected(oldest->id, false); }))
         return;
      // A failed deselection, or a callback that selected it again, must
      // not keep the loop going.
      if (!mSelectedItems.empty() && mSelectedItems.back() == oldest)
         mSelectedItems.pop_back();
   }
   // Also forgets wanted ids that never had an item. onClearSelection is raised even if nothing
   // was selected.
   mSelected.clear();
   mSelectedItems.clear();
   Con::executefObject(this, "onClearSelection");
}

// Selects the visible rows whose item id or object id is wanted. It only adds to the selection and
// raises no callbacks, so a rebuild can restore rows silently.
void GuiTreeViewCtrl::syncSelection()
{
   for (Item* visible : mVisibleItems)
   {
      const bool isObject = visible->isInspectorData() && visible->object;
      const S32 objectId = isObject ? S32(visible->object->getId()) : 0;
      for (const Wanted& wanted : mSelected)
      {
         const S32 w = wanted.id;
         bool match = false;
         // The none_of tests keep a row from being listed twice, since mSelected may hold the same
         // id more than once. For an item 5 showing object 1200, a wanted 5 matches here and a
         // wanted 1200 matches in the next test.
         if (w == visible->id)
            match = std::none_of(mSelectedItems.begin(), mSelectedItems.end(),
                                 [w](const Item* s) { return s->id == w; });
         if (!match && isObject && objectId == w)
            match = std::none_of(mSelectedItems.begin(), mSelectedItems.end(),
                                 [w](const Item* s) { return reportedId(s) == w; });
         if (match)
         {
            visible->set(Item::Selected, true);
            mSelectedItems.insert(mSelectedItems.begin(), visible);
            break;
         }
      }
   }
}

void GuiTreeViewCtrl::onItemSelected(Item* item)
{
   // The id and the leaf state are read up front because the callbacks below may remove the item.
   // An inspector row without an object raises nothing but still becomes mSelectedItem.
   const S32 id = item->id;
   const bool leaf = !isParent(item);
   if (!item->isInspectorData() || item->object)
   {
      const std::string reported = std::to_string(reportedId(item));
      if (!raiseCallback("onSelect", reported.c_str()))
         return;
      if (leaf && !raiseCallback("onInspect", reported.c_str()))
         return;
   }
   // Assigned last, so script running in onSelect or onInspect still sees the previous value.
   mSelectedItem = id;
}

void GuiTreeViewCtrl::deleteSelection()
{
   if (!raiseCallback("onDeleteSelection"))
      return;
   if (mSelectedItems.empty())
   {
      // Only ids recorded as object ids: item ids (1, 2, ...) would name
      // unrelated objects.  The tree and what holds it are never deleted
      // from inside its own call.
      std::vector<Wanted> wanted;
      // The list is moved out first: deleting an object can run code that changes mSelected while
      // this loop walks it.
      wanted.swap(mSelected);
      for (const Wanted& w : wanted)
      {
         if (!w.objectId)
            continue;
         SimObject* object = Sim::findObject(SimObjectId(w.id));
         SimGroup* group = dynamic_cast<SimGroup*>(object);
         if (object && object != this && !(group && isChildOfGroup(group)))
            object->deleteObject();
      }
   }
   else
   {
      // Ids are collected because removing one item may free others in the selection, such as its
      // children, and leave their pointers dangling.
      std::vector<S32> ids;
      for (Item* item : mSelectedItems)
         ids.push_back(item->id);
      mSelectedItems.clear();
      for (S32 id : ids)
      {
         if (!getItem(id))
            continue;  // went with an earlier one
         // Deselecting comes before removal so that onUnSelect runs while the item still exists.
         if (!Sim::survives(this, [&] { setItemSelected(id, false); }))
            return;
         // Root-level items are only deselected.
         if (Item* item = getItem(id); item && item->parent)
            removeItem(id);
      }
   }
   // Cleared again because callbacks in the loop may have selected something;
   // onObjectDeleteCompleted then starts from an empty selection.
   mSelected.clear();
   mSelectedItems.clear();
   Con::executefObject(this, "onObjectDeleteCompleted");
}

// Expands the item's ancestors, rebuilds the visible rows and scrolls to the item's row. Returns
// false if the parent is not a scroll control or the row is not found, though the ancestors stay
// expanded. The expansion hooks may free the item, so callers must look it up again afterwards.
bool GuiTreeViewCtrl::scrollVisible(Item* item)
{
   const S32 id = item->id;
   if (!item->isInspectorData() && item->has(Item::VirtualParent))
      onVirtualParentExpand(item);
   // Ancestors by id: the expansion hooks may add items.
   std::vector<S32> ancestors;
   if ((item = getItem(id)) != nullptr)
      for (Item* up = item->parent; up; up = up->parent)
         ancestors.push_back(up->id);
   for (S32 ancestorId : ancestors)
   {
      Item* ancestor = getItem(ancestorId);
      if (!ancestor)
         continue;
      setExpanded(ancestor, true);
      if (!ancestor->isInspectorData() && ancestor->has(Item::VirtualParent))
         onVirtualParentExpand(ancestor);
   }
   GuiScrollCtrl* scroll = dynamic_cast<GuiScrollCtrl*>(getParent());
   if (!scroll)
   {
      Con::warnf("GuiTreeViewCtrl::scrollVisible - parent control is not a GuiScrollCtrl!");
      return false;
   }
   // Expansion changes which rows exist, and rowOf reads mVisibleItems, so the rebuild has to come
   // before the row is computed.
   buildVisibleTree(false);
   item = getItem(id);
   const S32 row = item ? rowOf(item) : -1;
   if (row < 0)
   {
      Con::errorf("GuiTreeViewCtrl::scrollVisible - was unable to find specified item in visible "
                  "list!");
      return false;
   }
   // Row 12 with an item height of 20 asks for the strip from y = 240 to 260.
   scroll->scrollRectVisible(
      RectF(0, F32(row * mItemHeight), F32(mMaxWidth), F32(mItemHeight)));
   return true;
}

void GuiTreeViewCtrl::setInstantGroup(SimObject* object)
{
   // The cast also rejects a null object. The variable is set before the callback, so its handler
   // already reads the new group.
   if (!dynamic_cast<SimGroup*>(object))
      return;
   const std::string id = std::to_string(object->getId());
   Con::setVariable("instantGroup", id.c_str());
   Con::executefObject(this, "onInstantGroupSelected", id.c_str());
}

// --- the mouse -------------------------------------------------------------------------------

void GuiTreeViewCtrl::onMouseDown(const GuiEvent& event)
{
   if (!takesInput())
   {
      Parent::onMouseDown(event);
      return;
   }
   if (mProfile && mProfile->mCanKeyFocus)
      setFirstResponder();
   // No row yet: a first drop onto row 0 counts.
   mLastDropRow = -1;
   mDragMidPoint = Onto;

   Item* item;
   U32 hit;
   if (!hitTest(event.mousePoint, item, hit))
      return;
   // Taken now because each branch below can run script that rebuilds the rows or removes the
   // item.
   const S32 id = item->id;
   const S32 row = rowOf(item);

   if (event.modifier & InputModCtrl)
   {
      // Ctrl toggles the row. The state and the object id are read first, since the toggle changes
      // one and may delete the other. For an object row, the callback then comes twice: with the
      // item id from inside the toggle, and with the object id here.
      const bool wasSelected = item->has(Item::Selected);
      const bool isObject = item->isInspectorData() && item->object;
      const std::string objectId = isObject ? std::to_string(item->object->getId()) : "";
      if (!Sim::survives(this, [&] { wasSelected ? removeSelection(id) : addSelection(id); }))
         return;
      if (isObject &&
          !raiseCallback(wasSelected ? "onRemoveSelection" : "onAddSelection", objectId.c_str()))
         return;
   }
   else if (event.modifier & InputModShift)
   {
      if (!mSelectedItems.empty())
      {
         S32 anchor = rowOf(mSelectedItems.front());
         if (anchor < 0)
            anchor = 0;
         // The anchor is the newest selected row and is left out of the range. Anchor 2 and a
         // click on 5 give rows 3 to 5; anchor 5 and a click on 2 give 2 to 4; a click on the
         // anchor gives an empty range.
         const S32 from = anchor <= row ? anchor + 1 : row;
         const S32 to = anchor <= row ? row : anchor - 1;
         // Ids are copied out before any selecting, because addSelection scrolls and so rebuilds
         // mVisibleItems.
         std::vector<S32> ids;
         for (S32 r = from; r <= to && r < S32(mVisibleItems.size()); ++r)
            ids.push_back(mVisibleItems[r]->id);
         for (S32 rowId : ids)
         {
            Item* rowItem = getItem(rowId);
            if (!rowItem || isSelectedItem(rowItem))
               continue;
            const bool isObject = rowItem->isInspectorData() && rowItem->object;
            const std::string objectId = isObject ? std::to_string(rowItem->object->getId()) : "";
            if (!Sim::survives(this, [&] { addSelection(rowId); }))
               return;
            if (isObject && !raiseCallback("onAddSelection", objectId.c_str()))
               return;
         }
      }
   }
   else if (event.modifier & InputModAlt)
   {
      if (item->isInspectorData() && item->object)
      {
         if (!Sim::survives(this, [&] { setInstantGroup(item->object); }))
            return;
         // This is the item id, which onRenderCell compares to pick the instant group icon and
         // colour; the script variable holds the object id.
         mInstantGroup = id;
      }
   }
   else if (!(hit & OnImage) && !isSelectedItem(item))
   {
      // Reached only for an unselected row clicked outside its glyph. A click on a glyph leaves
      // the selection alone, and a click on one row of a multiple selection keeps all of it.
      if (!Sim::survives(this, [&] { clearSelection(); }) ||
          !Sim::survives(this, [&] { setItemSelected(id, true); }))
         return;
   }

   // The command runs before the expansion below and may remove the item or the whole tree, hence
   // the survival test here and the new lookup after it.
   if ((hit & OnText) && event.mouseClickCount > 1 && mAltConsoleCommand && mAltConsoleCommand[0] &&
       !Sim::survives(this, [&] { Con::evaluate(mAltConsoleCommand, false); }))
      return;

   item = getItem(id);
   if (!item || !isParent(item))
      return;
   sMouseDownOnGlyph = (hit & OnImage) != 0;
   // With mFullRowSelect a click anywhere on a parent's row toggles it; otherwise only its glyph
   // does.
   if (mFullRowSelect || (hit & OnImage))
   {
      setExpanded(item, !isExpanded(item));
      if (!item->isInspectorData() && item->has(Item::VirtualParent))
         onVirtualParentExpand(item);
      if ((item = getItem(id)) != nullptr)
         scrollVisible(item);
   }
}

void GuiTreeViewCtrl::onMouseMove(const GuiEvent& event)
{
   // The old hover row is cleared before the base class handles the move, while mMouseOverCell
   // still names it. The bounds are checked because the list may have shrunk since the last move.
   if (mMouseOverCell.y >= 0 && mMouseOverCell.y < S32(mVisibleItems.size()))
      mVisibleItems[mMouseOverCell.y]->set(Item::MouseOverBmp | Item::MouseOverText, false);
   Parent::onMouseMove(event);
   Item* item;
   U32 hit;
   if (mMouseOverCell.y >= 0 && hitTest(event.mousePoint, item, hit))
   {
      // onRenderCell reads these flags to draw the mouse-over glyph and the text highlight, so the
      // cell is redrawn after they change.
      item->set(Item::MouseOverBmp, (hit & OnImage) != 0);
      item->set(Item::MouseOverText, (hit & OnText) != 0);
      updateCell(mMouseOverCell);
   }
}

void GuiTreeViewCtrl::onMouseEnter(const GuiEvent& event)
{
   Parent::onMouseEnter(event);
   // Runs the move logic at once, so the row under the pointer is highlighted without waiting for
   // further movement.
   onMouseMove(event);
}

void GuiTreeViewCtrl::onMouseLeave(const GuiEvent& event)
{
   if (mMouseOverCell.y >= 0 && mMouseOverCell.y < S32(mVisibleItems.size()))
      mVisibleItems[mMouseOverCell.y]->set(Item::MouseOverBmp | Item::MouseOverText, false);
   Parent::onMouseLeave(event);
}

void GuiTreeViewCtrl::onRightMouseDown(const GuiEvent& event)
{
   if (!takesInput())
   {
      Parent::onRightMouseDown(event);
      return;
   }
   Item* item;
   U32 hit;
   if (!hitTest(event.mousePoint, item, hit))
      return;
   // Two %g numbers of at most 13 characters each and a space fit easily in 64.
   char point[64];
   std::snprintf(point, sizeof(point), "%g %g", F64(event.mousePoint.x), F64(event.mousePoint.y));
   const std::string id = std::to_string(item->id);
   if (item->isInspectorData() && item->object)
   {
      // Rows with an object pass its id as an extra last argument; the others make the call
      // without it. The selection is not changed here.
      const std::string objectId = std::to_string(item->object->getId());
      Con::executefObject(this, "onRightMouseDown", id.c_str(), point, objectId.c_str());
   }
   else
      Con::executefObject(this, "onRightMouseDown", id.c_str(), point);
}

// --- the keyboard ----------------------------------------------------------------------------

bool GuiTreeViewCtrl::onKeyDown(const GuiEvent& event)
{
   if (!takesInput())
      return true;
   // Only unmodified keys reach the commands and the script's onKeyDown below. Return and an
   // allowed Delete are used up before script sees them; other keys go on to the navigation after
   // the callback.
   if (event.modifier == 0)
   {
      if (event.keyCode == KEY_RETURN)
      {
         if (mAltConsoleCommand && mAltConsoleCommand[0])
            Con::evaluate(mAltConsoleCommand, false);
         return true;
      }
      if (event.keyCode == KEY_DELETE && mDeleteObjectAllowed)
      {
         if (!mSelectedItems.empty() && Sim::survives(this, [&] { deleteSelection(); }))
            raiseCallback("onDeletion");
         return true;
      }
      const std::string modifier = std::to_string(event.modifier);
      const std::string key = std::to_string(event.keyCode);
      if (!raiseCallback("onKeyDown", modifier.c_str(), key.c_str()))
         return true;
   }
   // Navigation needs one unambiguous starting row. With none or several selected, the key counts
   // as handled and nothing moves.
   if (mSelectedItems.size() != 1)
      return true;
   Item* item = mSelectedItems.front();
   const bool arrow = event.keyCode == KEY_UP || event.keyCode == KEY_DOWN ||
                      event.keyCode == KEY_LEFT || event.keyCode == KEY_RIGHT;
   if ((mFlags & IsEditable) && (event.modifier & InputModAlt))
      return arrow ? moveWithAltKey(event.keyCode, item) : Parent::onKeyDown(event);

   const S32 id = item->id;
   // Each selection change raises script, which may delete the tree.
   auto select = [this](S32 itemId, bool on) {
      return Sim::survives(this, [&] { setItemSelected(itemId, on); });
   };
   switch (event.keyCode)
   {
   case KEY_LEFT:
      // Left closes an open item first; pressed on a closed one it moves to the parent. At a
      // closed root item the key is reported as unhandled.
      if (isExpanded(item))
      {
         setItemExpanded(id, false);
         if ((item = getItem(id)) != nullptr)
            scrollVisible(item);
         return true;
      }
      if (item->parent)
      {
         const S32 parentId = item->parent->id;
         // The old row is deselected explicitly, because addSelection clears nothing when multiple
         // selections are allowed.
         if (!select(id, false) || !select(parentId, true))
            return true;
         if (Item* parent = getItem(parentId))
            scrollVisible(parent);
         return true;
      }
      return false;
   case KEY_RIGHT:
      if (!isParent(item))
         return false;
      // Right mirrors Left: the first press opens a closed parent, the next one moves to its first
      // child.
      if (isExpanded(item))
      {
         if (item->child)
         {
            const S32 childId = item->child->id;
            if (!select(id, false) || !select(childId, true))
               return true;
            if (Item* child = getItem(childId))
               scrollVisible(child);
         }
         return true;
      }
      setItemExpanded(id, true);
      if ((item = getItem(id)) != nullptr)
         scrollVisible(item);
      return true;
   case KEY_UP:
   case KEY_DOWN: {
      if (!Sim::survives(this, [&] { clearSelection(); }))
         return true;
      if ((item = getItem(id)) == nullptr)
         return false;
      // The target is found from the tree links, not from row numbers. Down takes the first child
      // of an open item, otherwise the next sibling of the item or of its nearest ancestor that
      // has one. If A is open with children B and C and is followed by D, Down from C climbs to A
      // and lands on D.
      Item* target = nullptr;
      if (event.keyCode == KEY_UP)
      {
         if ((target = item->previous) != nullptr)
         {
            // The row above is the last visible descendant of the previous sibling. In the same
            // tree, Up from D starts at A, enters it because it is open, and runs along to C.
            while (target->child && isParent(target) && isExpanded(target))
            {
               target = target->child;
               while (target->next)
                  target = target->next;
            }
         }
         else
            target = item->parent;
      }
      else if (item->child && isParent(item) && isExpanded(item))
         target = item->child;
      else
         for (Item* up = item; up && !target; up = up->parent)
            target = up->next;
      if (!target)
         return false;
      const S32 targetId = target->id;
      if (!select(targetId, true))
         return true;
      if ((target = getItem(targetId)) != nullptr)
         scrollVisible(target);
      return true;
   }
   default:
      return Parent::onKeyDown(event);
   }
}

// --- script methods --------------------------------------------------------------------------

const char* GuiTreeViewCtrl::getSelectedItemList()
{
   // Walks mSelected, not mSelectedItems, so ids still waiting for an item are listed too, newest
   // first.
   constexpr U32 size = 1024;
   char* result = Con::getReturnBuffer(size);
   U32 used = 0;
   result[0] = '\0';
   for (const Wanted& w : mSelected)
   {
      // The longest entry, "-2147483648 ", takes 12 characters and a terminator.
      char entry[16];
      const S32 length = std::snprintf(entry, sizeof(entry), "%d ", w.id);
      // Using >= reserves the last byte for the terminator: from 1020, three more characters fit
      // but four do not.
      if (used + U32(length) >= size)
      {
         Con::errorf("GuiTreeViewCtrl::getSelectedItemList - Not enough room to return our "
                     "object list");
         break;
      }
      // The extra byte copies the terminator, so the result is a complete string after each entry
      // and stays valid if the loop stops early.
      std::memcpy(result + used, entry, size_t(length) + 1);
      used += U32(length);
   }
   return result;
}

ConsoleMethod(GuiTreeViewCtrl, selectItem, bool, 3, 4, "")
{
   // Selects unless a second argument says otherwise. The result is false when the id names no
   // item.
   return object->setItemSelected(strToInt(argv[2]), argc > 3 ? strToBool(argv[3]) : true);
}

ConsoleMethod(GuiTreeViewCtrl, addSelection, void, 3, 3, "") { object->addSelection(strToInt(argv[2])); }

ConsoleMethod(GuiTreeViewCtrl, removeSelection, void, 3, 3, "")
{
   object->removeSelection(strToInt(argv[2]));
}

ConsoleMethod(GuiTreeViewCtrl, clearSelection, void, 2, 2, "") { object->clearSelection(); }

ConsoleMethod(GuiTreeViewCtrl, deleteSelection, void, 2, 2, "") { object->deleteSelection(); }

namespace {

/// The first child of the parent whose value equals the text ignoring case.
GuiTreeViewCtrl::Item* childByValue(GuiTreeViewCtrl* tree, const char* parentId, const char* value)
{
   GuiTreeViewCtrl::Item* parent = tree->getItem(strToInt(parentId));
   if (!parent)
      return nullptr;
   // Direct children only; deeper levels are not searched.
   for (GuiTreeViewCtrl::Item* child = parent->child; child; child = child->next)
      if (strCompareNoCase(child->value.c_str(), value) == 0)
         return child;
   return nullptr;
}

} // namespace

ConsoleMethod(GuiTreeViewCtrl, addChildSelectionByValue, void, 4, 4, "")
{
   if (GuiTreeViewCtrl::Item* child = childByValue(object, argv[2], argv[3]))
      object->addSelection(child->id);
}

ConsoleMethod(GuiTreeViewCtrl, removeChildSelectionByValue, void, 4, 4, "")
{
   if (GuiTreeViewCtrl::Item* child = childByValue(object, argv[2], argv[3]))
      object->removeSelection(child->id);
}

ConsoleMethod(GuiTreeViewCtrl, lockSelection, void, 2, 3, "")
{
   const bool lock = argc > 2 ? strToBool(argv[2]) : true;
   // Locking may run script (field callbacks): the objects are gathered first.
   std::vector<SimObjectPtr<SimObject>> objects;
   // Text items and rows whose object is gone are passed over.
   for (GuiTreeViewCtrl::Item* item : object->getSelectedItems())
      if (item->isInspectorData() && item->object)
         objects.emplace_back(item->object.getObject());
   // The pointers turn null when their object is deleted, so an object removed by an earlier
   // lock's script is skipped.
   for (SimObject* target : objects)
      if (target)
         target->setLocked(lock);
}

ConsoleMethod(GuiTreeViewCtrl, getSelectedItem, S32, 2, 2, "") { return object->getSelectedItemId(); }

ConsoleMethod(GuiTreeViewCtrl, getSelectedObject, S32, 2, 2, "")
{
   GuiTreeViewCtrl::Item* item = object->getItem(object->getSelectedItemId());
   if (item && item->isInspectorData() && item->object)
      return S32(item->object->getId());
   // Returned when there is no such item, for an item that shows no object, and for one whose
   // object is gone.
   return -1;
}

ConsoleMethod(GuiTreeViewCtrl, getSelectedItemsCount, S32, 2, 2, "")
{
   return S32(object->getSelectedItems().size());
}

ConsoleMethod(GuiTreeViewCtrl, getSelectedItemList, const char*, 2, 2, "")
{
   return object->getSelectedItemList();
}

ConsoleMethod(GuiTreeViewCtrl, scrollVisible, void, 3, 3, "")
{
   // An unknown id is ignored, and the success result is not passed back to script.
   if (GuiTreeViewCtrl::Item* item = object->getItem(strToInt(argv[2])))
      object->scrollVisible(item);
}
