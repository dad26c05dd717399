// GuiTreeViewCtrl: dragging rows, dropping them onto, above or below
// another, the Alt-arrow moves and moveItemUp/Down.  Every move of an object
// item is mirrored in the simulation: the object leaves the set of its old
// parent row, joins the set of the new one, and its place among the set's
// members follows its place among its sibling rows.
#include "gui/containers/guiTreeViewCtrl.h"

#include "console/console.h"
#include "console/simSet.h"
#include "platformSDL/platformInput.h"
#include "render/draw2D.h"
#include "render/renderDevice.h"

#include <algorithm>
#include <cstdlib>

namespace {

/// Removes the object from the set and moves the set's old last member back
/// to the end, so that the rest keep their order.
void removeKeepingOrder(SimSet* set, SimObject* object)
{
   // An empty set has no last member to put back, so it takes the plain removal.
   if (set->size() == 0)
   {
      set->removeObject(object);
      return;
   }
   // The last member is read before the removal, which may disturb the order. If taking B out of A
   // B C D drops D into the hole, giving A D C, sending D back to the end gives A C D.
   SimObject* last = set->last();
   set->removeObject(object);
   set->reOrder(last, nullptr);
}

} // namespace

// --- links and sets --------------------------------------------------------------------------

SimSet* GuiTreeViewCtrl::setOfRow(Item* item) const
{
   // The search starts at the item itself and climbs past text items to the nearest object item,
   // so callers pass the parent row to learn which set a child belongs to. It stops at that first
   // object item: if its object is gone or is no set, the answer is null even when a set lies
   // further up. A null item also gives null.
   while (item && !item->isInspectorData())
      item = item->parent;
   return item ? dynamic_cast<SimSet*>(item->object.getObject()) : nullptr;
}

// Only the sibling links are cleared. The item keeps its parent pointer and its whole subtree, so
// a caller must link it in again and set the new parent, as the insert methods do.
void GuiTreeViewCtrl::unlink(Item* item)
{
   if (mRoot == item)
      mRoot = item->next;
   if (item->previous)
      item->previous->next = item->next;
   if (item->next)
      item->next->previous = item->previous;
   if (item->parent && item->parent->child == item)
      item->parent->child = item->next;
   item->previous = item->next = nullptr;
}

// Works at the root level too, since the parent is copied from the sibling (null there). mRoot
// needs no change because an item placed after another is never the first.
void GuiTreeViewCtrl::insertAfter(Item* item, Item* after)
{
   item->parent = after->parent;
   item->previous = after;
   item->next = after->next;
   if (after->next)
      after->next->previous = item;
   after->next = item;
}

// Without a parent the item becomes the first root, so mRoot moves to it. The item must be
// unlinked beforehand, or its old neighbours would still point to it.
void GuiTreeViewCtrl::insertFirstChild(Item* item, Item* parent)
{
   item->previous = nullptr;
   if (!parent)
   {
      item->parent = nullptr;
      item->next = mRoot;
      if (mRoot)
         mRoot->previous = item;
      mRoot = item;
      return;
   }
   item->parent = parent;
   item->next = parent->child;
   if (parent->child)
      parent->child->previous = item;
   parent->child = item;
}

// Text items, and object items whose object is gone, count as unlocked.
bool GuiTreeViewCtrl::isLockedItem(const Item* item) const
{
   return item->isInspectorData() && item->object && item->object->isLocked();
}

// Used when a text item moves: the objects shown below it change sets along with it. They are
// first collected in row order and moved afterwards, because joining or leaving a set may run
// script that changes the items being walked.
void GuiTreeViewCtrl::moveObjectsToSet(Item* textItem, SimSet* oldSet, SimSet* newSet)
{
   if (!oldSet || !newSet)
      return;
   // Object items' own children belong to their objects: no descent below them.
   std::vector<SimObjectPtr<SimObject>> objects;
   std::vector<Item*> stack;
   // Each child goes in at the front, so the first child ends up at the back and is popped first.
   for (Item* child = textItem->child; child; child = child->next)
      stack.insert(stack.begin(), child);
   while (!stack.empty())
   {
      Item* top = stack.back();
      stack.pop_back();
      if (top->isInspectorData())
      {
         if (top->object)
            objects.emplace_back(top->object.getObject());
         continue;
      }
      std::vector<Item*> children;
      for (Item* child = top->child; child; child = child->next)
         children.push_back(child);
      // Children are pushed in reverse for the same reason: for children A B C the stack ends in C
      // B A, and A comes off next.
      stack.insert(stack.end(), children.rbegin(), children.rend());
   }
   // Each pointer is read only when its turn comes, so an object deleted by script during an
   // earlier move reads as null and is skipped.
   for (SimObject* object : objects)
      if (object)
      {
         removeKeepingOrder(oldSet, object);
         newSet->addObject(object);
      }
}

// --- dragging --------------------------------------------------------------------------------

void GuiTreeViewCtrl::onMouseDragged(const GuiEvent& event)
{
   if (!mSupportMouseDragging || !takesInput() || mSelectedItems.empty() || sMouseDownOnGlyph)
      return;
   const Point2F local = globalToLocalCoord(event.mousePoint);
   GuiArrayCtrl::onMouseMove(event);
   mouseLock();
   mDragging = true;
   mCurrentDragCell = mMouseOverCell.y;

   const S32 h = mItemHeight;
   const S32 ydiff = S32(local.y) - (mCurrentDragCell * h + h / 2);
   // Clears the highlight left on the last row hovered as a drop target. The index is checked
   // because the rows may have been rebuilt since, leaving fewer of them.
   if (mPreviousDragCell >= 0 && mPreviousDragCell < S32(mVisibleItems.size()))
      mVisibleItems[mPreviousDragCell]->set(Item::MouseOverBmp | Item::MouseOverText, false);
   // The middle band of a row means Onto, the rest Above or Below. With a height of 20, row 3 has
   // its centre at 70 and the band reaches 4 either way: 66 to 74 is Onto, 65 is Above and 75 is
   // Below.
   if (std::abs(ydiff) > h / 5)
   {
      mDragMidPoint = ydiff < 0 ? Above : Below;
      return;
   }
   mDragMidPoint = Onto;
   mPreviousDragCell = mCurrentDragCell;
   if (mCurrentDragCell < 0)
      return;
   Item* target;
   U32 hit;
   if (!hitTest(event.mousePoint, target, hit) || isLockedItem(target))
      return;
   target->set(Item::MouseOverBmp, (hit & OnImage) != 0);
   target->set(Item::MouseOverText, (hit & OnText) != 0);
   updateCell(mMouseOverCell);
}

void GuiTreeViewCtrl::onMouseUp(const GuiEvent& event)
{
   if (!takesInput())
      return;
   mouseUnlock();
   // The glyph mark is cleared here on release, so that it does not block the next drag.
   if (mSelectedItems.empty() || sMouseDownOnGlyph)
   {
      mDragMidPoint = Onto;
      sMouseDownOnGlyph = false;
      return;
   }
   if (!mDragging)
      return;
   mDragging = false;
   if (!(mFlags & IsEditable))
   {
      mDragMidPoint = Onto;
      return;
   }
   GuiArrayCtrl::onMouseMove(event);
   if (mMouseOverCell.y == mLastDropRow)
   {
      mDragMidPoint = Onto;
      return;
   }
   mLastDropRow = mMouseOverCell.y;

   Item* target;
   U32 hit;
   if (!hitTest(event.mousePoint, target, hit) || isLockedItem(target))
   {
      mDragMidPoint = Onto;
      return;
   }
   target->set(Item::MouseOverBmp | Item::MouseOverText, false);

   // Never into what moves: a selected item or anything below one.
   for (Item* up = target; up; up = up->parent)
      if (up->has(Item::Selected) && isSelectedItem(up))
      {
         mDragMidPoint = Onto;
         return;
      }
   // When dropping onto leaves is not allowed, a drop on a leaf counts as a drop on its parent. A
   // leaf at the root level has none, so that drop is cancelled.
   if (mDragMidPoint == Onto && !mDragToItemAllowed && !isParent(target))
   {
      target = target->parent;
      if (!target || !isParent(target))
      {
         mDragMidPoint = Onto;
         return;
      }
   }

   // Items by id: joining and leaving sets may run script.
   std::vector<S32> moving;
   // The selection is newest first, and an Onto drop puts each item in front of the one before.
   // Selecting A, B, C gives the list C B A, and the new children end up in the order A B C.
   for (Item* item : mSelectedItems)
      moving.push_back(item->id);
   S32 targetId = target->id;
   for (S32 movingId : moving)
   {
      Item* item = getItem(movingId);
      target = getItem(targetId);
      // If script has removed the item or the target, the rest of the drop is abandoned; items
      // already moved stay where they are.
      if (!item || !target)
         break;
      Item* oldParent = item->parent;
      item->set(Item::MouseOverBmp | Item::MouseOverText, false);
      SimSet* oldSet = setOfRow(oldParent);
      unlink(item);

      switch (mDragMidPoint)
      {
      case Onto:
         insertFirstChild(item, target);
         break;
      case Above:
         if (Item* previous = target->previous)
         {
            insertAfter(item, previous);
            targetId = previous->id;
         }
         else
            insertFirstChild(item, target->parent);  // the root level when T has no parent
         break;
      default:  // Below
         // Below an expanded parent the next row is its first child, so the item goes there. Below
         // a last child the item leaves the group and follows the target's parent, but only if
         // that parent has a parent itself; otherwise it stays a sibling of the target, which
         // keeps it from becoming a root.
         if (isParent(target) && isExpanded(target))
            insertFirstChild(item, target);
         else if (!target->next && target->parent && target->parent->parent)
            insertAfter(item, target->parent);
         else
            insertAfter(item, target);
         break;
      }

      Item* newParent = item->parent;
      const S32 newParentId = newParent ? newParent->id : 0;
      const bool changedParent = oldParent != newParent;
      // A closed parent is opened so that the dropped item stays visible. The parents are compared
      // before this, since expanding may change the tree; afterwards the items are looked up again
      // by id.
      if (newParent && !newParent->has(Item::Expanded))
         setItemExpanded(newParentId, true);
      if ((item = getItem(movingId)) == nullptr)
         continue;
      SimObjectPtr<SimObject> object = item->isInspectorData() ? item->object.getObject() : nullptr;
      // Under the same parent the object stays in its set and only its place among the members
      // changes below.
      if (object && oldSet && changedParent)
         removeKeepingOrder(oldSet, object);
      newParent = getItem(newParentId);
      SimSet* newSet = setOfRow(newParent);
      if (object && newSet)
      {
         if (changedParent)
            newSet->addObject(object);
         if ((item = getItem(movingId)) == nullptr || !object)
            continue;
         // The object is placed in front of the one in the next row, or at the end when no row
         // follows. If the next row is a text item there is no member to go by, so the error is
         // reported and the object's place is left alone.
         if (Item* next = item->next)
         {
            if (!next->isInspectorData())
               Con::errorf("Tried to get the object for item %d, which is not InspectorData!",
                           next->id);
            else if (next->object)
               newSet->reOrder(object, next->object);
         }
         else
            newSet->reOrder(object, nullptr);
      }
      else if (!item->isInspectorData() && newSet && item->child)
         moveObjectsToSet(item, oldSet, newSet);
   }

   // Scrolling may end with this control deleted, and then no member may be touched, so the reset
   // and the callback are skipped.
   if (Item* finalTarget = getItem(targetId);
       finalTarget && !Sim::survives(this, [&] { scrollVisible(finalTarget); }))
      return;
   mDragMidPoint = Onto;
   raiseCallback("onTreeModified");
}

void GuiTreeViewCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   Parent::onRender(offset, updateRect);
   setClipRect(updateRect, true);
   if (mDragMidPoint == Onto || !mSupportMouseDragging)
      return;
   const F32 previousWidth = setLineWidth(2.0f);
   // Above marks the top edge of the row and Below its bottom edge, which is the top of the next.
   // With a height of 20 and cell 3 the line lies at 60 or 80, plus the offset.
   const S32 row = mDragMidPoint == Above ? mCurrentDragCell : mCurrentDragCell + 1;
   const S32 y = S32(F32(mItemHeight * row) + offset.y);
   drawLine(S32(offset.x), y, S32(offset.x) + 250, y, ColorI(127, 127, 127, 255));
   drawRotatedSquare(Point2F(offset.x + 125, F32(y)), 6, F32(M_PI / 2));
   setLineWidth(previousWidth);
}

// --- moves by key and by script --------------------------------------------------------------

bool GuiTreeViewCtrl::moveWithAltKey(S32 keyCode, Item* item)
{
   const S32 id = item->id;
   switch (keyCode)
   {
   case KEY_UP:
      if (item->previous)
      {
         moveItemUp(id);
         if ((item = getItem(id)) != nullptr)
            scrollVisible(item);
      }
      return true;
   case KEY_DOWN:
      // Moving down is done by moving the next sibling up: for A B, moving B up gives B A.
      // moveItemUp refuses items without a parent, so root rows stay put for both keys.
      if (item->next)
      {
         moveItemUp(item->next->id);
         if ((item = getItem(id)) != nullptr)
            scrollVisible(item);
      }
      return true;
   case KEY_LEFT: {
      Item* parent = item->parent;
      // The item moves out to the place just after its parent. A child of a root item stays, as it
      // would become a root itself.
      if (!parent || !parent->parent)
         return true;
      unlink(item);
      insertAfter(item, parent);
      SimObjectPtr<SimObject> object = item->isInspectorData() ? item->object.getObject() : nullptr;
      SimSet* oldSet = setOfRow(parent);
      SimSet* newSet = setOfRow(parent->parent);
      if (object && oldSet)
         removeKeepingOrder(oldSet, object);
      if (object && newSet)
      {
         newSet->addObject(object);
         // Text rows have no place in the set, so the next object row decides. If the item is
         // followed by a text row and then by object Q, its object goes in front of Q.
         Item* later = getItem(id) ? getItem(id)->next : nullptr;
         while (later && !later->isInspectorData())
            later = later->next;
         if (object && later && later->object)
            newSet->reOrder(object, later->object);
      }
      else if ((item = getItem(id)) != nullptr && !item->isInspectorData() && item->child)
         moveObjectsToSet(item, oldSet, newSet);
      buildVisibleTree(false);
      if ((item = getItem(id)) != nullptr)
         scrollVisible(item);
      return true;
   }
   // The item becomes the last child of the sibling above it; a first sibling has none and stays.
   case KEY_RIGHT: {
      Item* previous = item->previous;
      if (!previous)
         return true;
      const S32 previousId = previous->id;
      SimSet* oldSet = setOfRow(item->parent);
      unlink(item);
      SimObjectPtr<SimObject> object = item->isInspectorData() ? item->object.getObject() : nullptr;
      if (object && oldSet)
         removeKeepingOrder(oldSet, object);
      // Leaving the old set may have run script, so both items must be found again before they are
      // linked.
      if ((item = getItem(id)) == nullptr || (previous = getItem(previousId)) == nullptr)
         return true;
      insertLastChild(item, previous);
      if (!previous->has(Item::Expanded))
         setItemExpanded(previousId, true);
      SimSet* newSet = setOfRow(getItem(previousId));
      if (object && newSet)
         newSet->addObject(object);
      else if ((item = getItem(id)) != nullptr && !item->isInspectorData() && item->child &&
               oldSet)
         moveObjectsToSet(item, oldSet, newSet);
      if ((item = getItem(id)) != nullptr)
         scrollVisible(item);
      return true;
   }
   default:
      return true;
   }
}

void GuiTreeViewCtrl::moveItemUp(S32 id)
{
   Item* item = getItem(id);
   if (!item)
   {
      Con::errorfCategory(Con::General, "GuiTreeViewCtrl::moveItemUp: invalid item id!");
      return;
   }
   Item* previous = item->previous;
   // Refusing items without a parent is what allows item->parent->child to be written below and
   // leaves mRoot out of the matter.
   if (!previous || !item->parent)
   {
      Con::errorfCategory(Con::General,
                          "GuiTreeViewCtrl::moveItemUp: Unable to move item up, bad data!");
      return;
   }
   // This closes the gap, so previous->next already points past the item and needs no change. For
   // A B C with C moving up, it leaves A B, and the links below make it A C B.
   unlink(item);
   item->parent = previous->parent;
   item->next = previous;
   item->previous = previous->previous;
   if (previous->previous)
      previous->previous->next = item;
   else
      item->parent->child = item;
   previous->previous = item;
   buildVisibleTree(false);
}

void GuiTreeViewCtrl::moveItemDown(S32 id)
{
   Item* item = getItem(id);
   if (!item)
   {
      Con::errorfCategory(Con::General, "GuiTreeViewCtrl::moveItemDown: invalid item id!");
      return;
   }
   Item* next = item->next;
   if (!next)
   {
      Con::errorfCategory(Con::General, "GuiTreeViewCtrl::moveItemDown: no next sibling?");
      return;
   }
   // The next sibling moves in front of the item.
   if (mRoot == item)
      mRoot = next;
   unlink(next);
   next->parent = item->parent;
   next->next = item;
   next->previous = item->previous;
   if (item->previous)
      item->previous->next = next;
   else if (item->parent)
      item->parent->child = next;
   item->previous = next;

   // The set follows the rows: the nearest object row now in front of the item, text rows skipped,
   // is placed before the item's object.
   SimSet* set = setOfRow(item->parent);
   if (item->isInspectorData() && item->object && set)
   {
      Item* before = item->previous;
      while (before && !before->isInspectorData())
         before = before->previous;
      if (before && before->object)
         set->reOrder(before->object, item->object);
   }
   buildVisibleTree(false);
}

// The id is passed on unchecked; moveItemUp itself reports an unknown id, a first sibling or a
// root item.
ConsoleMethod(GuiTreeViewCtrl, moveItemUp, void, 3, 3, "") { object->moveItemUp(strToInt(argv[2])); }

ConsoleMethod(GuiTreeViewCtrl, moveItemDown, void, 3, 3, "") { object->moveItemDown(strToInt(argv[2])); }
