// GuiStackControl: fields, the layout and what runs it.
#include "gui/containers/guiStackCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"

#include <cmath>

// Lays a group's children end to end along one axis and shrinks or grows the group to the length
// of that line. updateStack does the work; the overrides let the base class make its change first
// and then call it with the stack's current extent, while resize hands it the requested one.
// mUpdating is shared by them all, so calls that come back during a layout return at once.
IMPLEMENT_CONOBJECT(GuiStackControl);

namespace {

const EnumTable::Enums sStackingTypes[] = {
   {GuiStackControl::Vertical, "Vertical"},
   {GuiStackControl::Horizontal, "Horizontal"},
   {GuiStackControl::Dynamic, "Dynamic"},
};
const EnumTable sStackingTypeTable(3, sStackingTypes);

const EnumTable::Enums sHorizStackings[] = {
   {GuiStackControl::LeftToRight, "Left to Right"},
   {GuiStackControl::RightToLeft, "Right to Left"},
};
const EnumTable sHorizStackingTable(2, sHorizStackings);

const EnumTable::Enums sVertStackings[] = {
   {GuiStackControl::TopToBottom, "Top to Bottom"},
   {GuiStackControl::BottomToTop, "Bottom to Top"},
};
const EnumTable sVertStackingTable(2, sVertStackings);

/// A length the stack lays out with: one that is not a number (or is
/// infinite) counts as 0, so a NaN padding cannot reach the children's
/// positions or the stack's own extent.
F32 finiteOrZero(F32 value) { return std::isfinite(value) ? value : 0.0f; }

} // namespace

// This minimum bounds what resize accepts, not the laid-out length: an empty vertical stack
// resized to 10x10 ends up 24 wide and 0 high.
GuiStackControl::GuiStackControl() { mMinExtent.set(24, 24); }

void GuiStackControl::initPersistFields()
{
   addGroup("Stacking");
   addField("StackingType", TypeEnum, Offset(mStackingType, GuiStackControl), 1, &sStackingTypeTable);
   addField("HorizStacking", TypeEnum, Offset(mHorizStacking, GuiStackControl), 1,
            &sHorizStackingTable);
   addField("VertStacking", TypeEnum, Offset(mVertStacking, GuiStackControl), 1, &sVertStackingTable);
   addField("Padding", TypeF32, Offset(mPadding, GuiStackControl));
   addField("scaleChildren", TypeBool, Offset(mScaleChildren, GuiStackControl));
   endGroup("Stacking");
   inheritFields(&Parent::initPersistFields);
}

void GuiStackControl::updateStack(Point2F oldExtent, Point2F newExtent)
{
   if (mUpdating)
      return;
   mUpdating = true;

   S32 axis = mStackingType;
   // A square stack counts as vertical.
   if (axis == Dynamic)
      axis = mBounds.extent.x > mBounds.extent.y ? Horizontal : Vertical;
   if (axis == Vertical || axis == Horizontal)
   {
      // Scaling comes before placing, because the loop below reads the extents it leaves behind.
      if (mScaleChildren)
         for (U32 i = 0; i < size(); ++i)
            static_cast<GuiControl*>(at(i))->parentResized(oldExtent, newExtent);

      const bool vertical = axis == Vertical;
      const S32 rule = vertical ? mVertStacking : mHorizStacking;
      // The fields are plain integers, so a value that does not belong to the axis leaves children
      // and extent alone.
      const bool known = vertical ? (rule == TopToBottom || rule == BottomToTop)
                                  : (rule == LeftToRight || rule == RightToLeft);
      if (known)
      {
         const F32 padding = finiteOrZero(mPadding);
         F32 total = 0.0f;
         for (U32 i = 0; i < size(); ++i)
         {
            GuiControl* child = static_cast<GuiControl*>(at(i));
            const Point2F extent = child->getExtent();
            child->setPosition(vertical ? Point2F(0, total) : Point2F(total, 0));
            // The padding is added after the last child too: two children 20 high with padding 5
            // sit at 0 and 25, and the total is 50.
            total += (vertical ? extent.y : extent.x) + padding;
         }
         // Finite lengths can still add up to infinity, so the sum is checked again.
         total = finiteOrZero(total);
         if (vertical)
         {
            mBounds.extent.set(newExtent.x, total);
            // Moving the origin by the unused length holds the far edge still. Resized to 100 with
            // 60 of children, the stack moves down 40; when a child of 20 then joins, 60 - 80
            // moves it up 20.
            if (rule == BottomToTop)
               mBounds.point.y += finiteOrZero(newExtent.y - total);
         }
         else
         {
            mBounds.extent.set(total, newExtent.y);
            if (rule == RightToLeft)
               mBounds.point.x += finiteOrZero(newExtent.x - total);
         }
      }
   }

   // mUpdating is still set here, so a resize the parent makes in reply stores its position but
   // starts no second layout.
   if (GuiControl* parent = getParent())
      parent->childResized(this);
   setUpdate();
   mUpdating = false;
}

bool GuiStackControl::reOrder(SimObject* object, SimObject* target)
{
   if (!Parent::reOrder(object, target))
      return false;
   updateStack(mBounds.extent, mBounds.extent);
   return true;
}

void GuiStackControl::addObject(SimObject* object)
{
   Parent::addObject(object);
   updateStack(mBounds.extent, mBounds.extent);
}

void GuiStackControl::removeObject(SimObject* object)
{
   Parent::removeObject(object);
   updateStack(mBounds.extent, mBounds.extent);
}

void GuiStackControl::resize(const Point2F& newPosition, const Point2F& newExtent)
{
   setUpdate();
   mBounds.point = newPosition;
   // Written with >= so that a NaN side fails the test and takes the minimum.
   const Point2F extent(newExtent.x >= mMinExtent.x ? newExtent.x : mMinExtent.x,
                        newExtent.y >= mMinExtent.y ? newExtent.y : mMinExtent.y);
   updateStack(mBounds.extent, extent);
}

void GuiStackControl::childResized(GuiControl* child)
{
   (void)child;
   updateStack(mBounds.extent, mBounds.extent);
}

bool GuiStackControl::onWake()
{
   if (!Parent::onWake())
      return false;
   updateStack(mBounds.extent, mBounds.extent);
   return true;
}

ConsoleMethod(GuiStackControl, updateStack, void, 2, 2, "()")
{
   object->updateStack(object->getExtent(), object->getExtent());
}
