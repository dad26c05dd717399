// GuiControl: geometry, the sizing rules, coordinates, visibility, opacity,
// activity and redraw requests.
//
// resize is the one way a control's extent changes: the extent never goes
// below the minimum extent; a resize that only moves the control tells
// nobody; otherwise every child re-lays itself out by its sizing rules
// (parentResized) before the new rectangle is stored, and the parent hears
// of it afterwards (childResized).
#include "gui/core/guiControl.h"

#include "gui/core/guiCanvas.h"

namespace {

/// The extent component a resize stores: never below the minimum (a
/// missing number takes the minimum too).
F32 clampExtent(F32 value, F32 minimum) { return value >= minimum ? value : minimum; }

} // namespace

// --- geometry ------------------------------------------------------------------------------

void GuiControl::resize(const Point2F& newPosition, const Point2F& newExtent)
{
   const Point2F extent(clampExtent(newExtent.x, mMinExtent.x),
                        clampExtent(newExtent.y, mMinExtent.y));
   if (extent == mBounds.extent)
   {
      mBounds.point = newPosition;
      return;
   }

   setUpdate();
   const Point2F oldExtent = mBounds.extent;
   for (U32 i = 0; i < size(); ++i)
      static_cast<GuiControl*>(at(i))->parentResized(oldExtent, extent);
   mBounds.point = newPosition;
   mBounds.extent = extent;
   if (GuiControl* parent = getParent())
      parent->childResized(this);
   setUpdate();
}

void GuiControl::setPosition(const Point2F& position) { resize(position, mBounds.extent); }

void GuiControl::setExtent(const Point2F& extent) { resize(mBounds.point, extent); }

void GuiControl::setBounds(const RectF& bounds) { resize(bounds.point, bounds.extent); }

void GuiControl::setLeft(F32 x) { resize(Point2F(x, mBounds.point.y), mBounds.extent); }

void GuiControl::setTop(F32 y) { resize(Point2F(mBounds.point.x, y), mBounds.extent); }

void GuiControl::setWidth(F32 width) { resize(mBounds.point, Point2F(width, mBounds.extent.y)); }

void GuiControl::setHeight(F32 height) { resize(mBounds.point, Point2F(mBounds.extent.x, height)); }

void GuiControl::scaleEdgesRelative(F32& position, F32& extent, F32 oldParent, F32 newParent)
{
   if (oldParent == 0.0f)
      return;
   const F32 first = position * newParent / oldParent;
   const F32 second = (position + extent) * newParent / oldParent;
   position = first;
   extent = second - first;
}

void GuiControl::parentResized(const Point2F& oldParentExtent, const Point2F& newParentExtent)
{
   const Point2F& o = oldParentExtent;
   const Point2F& n = newParentExtent;
   Point2F p = mBounds.point;
   Point2F e = mBounds.extent;
   const F32 dx = n.x - o.x;
   const F32 dy = n.y - o.y;

   if (mHorizSizing == horizResizeWidth)
      e.x += dx;
   else if (mHorizSizing == horizResizeLeft)
      p.x += dx;
   else if (mHorizSizing == horizResizeRelative)
      scaleEdgesRelative(p.x, e.x, o.x, n.x);

   if (mVertSizing == vertResizeHeight)
      e.y += dy;
   else if (mVertSizing == vertResizeTop)
      p.y += dy;
   else if (mVertSizing == vertResizeRelative)
      scaleEdgesRelative(p.y, e.y, o.y, n.y);

   // Fixed aspect keeps the stored aspect ratio, the driving axis first, and
   // scales the centre with the parent.  An aspect of a zero side has no
   // ratio to keep.
   if (mHorizSizing == horizResizeFixedAspect && o.x != 0.0f && e.y != 0.0f &&
       mBounds.extent.y != 0.0f)
   {
      const F32 width = (mBounds.extent.x / mBounds.extent.y) * e.y;
      p.x = ((2.0f * p.x + e.x) * n.x / o.x - width) * 0.5f;
      e.x = width;
   }
   if (mVertSizing == vertResizeFixedAspect && o.y != 0.0f && e.x != 0.0f &&
       mBounds.extent.x != 0.0f)
   {
      const F32 height = (mBounds.extent.y / mBounds.extent.x) * e.x;
      p.y = ((2.0f * p.y + e.y) * n.y / o.y - height) * 0.5f;
      e.y = height;
   }

   resize(p, e);

   // Centring uses the extent as it now stands, after the minimum clamp.
   const bool centreX = mHorizSizing == horizResizeCenter;
   const bool centreY = mVertSizing == vertResizeCenter;
   if (centreX)
      p.x = (n.x - mBounds.extent.x) * 0.5f;
   if (centreY)
      p.y = (n.y - mBounds.extent.y) * 0.5f;
   if (centreX || centreY)
      setPosition(p);
}

bool GuiControl::pointInControl(const Point2F& parentCoordPoint)
{
   const F32 x = parentCoordPoint.x - mBounds.point.x;
   const F32 y = parentCoordPoint.y - mBounds.point.y;
   return x >= 0.0f && x < mBounds.extent.x && y >= 0.0f && y < mBounds.extent.y;
}

void GuiControl::getScrollLineSizes(U32* rowHeight, U32* columnWidth)
{
   *rowHeight = 30;
   *columnWidth = 30;
}

// --- coordinates --------------------------------------------------------------------------

Point2F GuiControl::localToGlobalCoord(const Point2F& point) const
{
   Point2F result = point;
   for (const GuiControl* walk = this; walk; walk = walk->getParent())
      result += walk->mBounds.point;
   return result;
}

Point2F GuiControl::globalToLocalCoord(const Point2F& point) const
{
   Point2F result = point;
   for (const GuiControl* walk = this; walk; walk = walk->getParent())
      result -= walk->mBounds.point;
   return result;
}

Point2F GuiControl::getGlobalPosition() const
{
   const GuiControl* parent = getParent();
   return parent ? parent->localToGlobalCoord(mBounds.point) : mBounds.point;
}

bool GuiControl::isVisibleInTree() const
{
   for (const GuiControl* walk = this; walk; walk = walk->getParent())
      if (!walk->mVisible)
         return false;
   return true;
}

// --- redraw requests --------------------------------------------------------------------

void GuiControl::setUpdateRegion(const Point2F& position, const Point2F& extent)
{
   if (GuiCanvas* root = getRoot())
      root->addUpdateRegion(localToGlobalCoord(position), extent);
}

void GuiControl::setUpdate() { setUpdateRegion(Point2F(0, 0), mBounds.extent); }

// --- visibility, opacity, activity --------------------------------------------------------

void GuiControl::setVisible(bool visible, bool recurse)
{
   mVisible = visible;
   if (!visible)
      if (GuiCanvas* canvas = getCanvas(); canvas && canvas->findFocusHolder() == this)
         canvas->setFocus(nullptr, false);
   setUpdate();
   for (U32 i = 0; i < size(); ++i)
   {
      GuiControl* child = static_cast<GuiControl*>(at(i));
      child->clearFirstResponderUp();
      if (recurse)
         child->setVisible(visible, true);
   }
   if (GuiControl* parent = getParent())
      parent->childResized(this);
}

void GuiControl::setOpacity(F32 opacity, bool recurse)
{
   mOpacity = opacity;
   setUpdate();
   if (recurse)
      for (U32 i = 0; i < size(); ++i)
         static_cast<GuiControl*>(at(i))->setOpacity(opacity, true);
}

void GuiControl::setActive(bool active)
{
   mActive = active;
   if (!active)
      clearFirstResponderUp();
   if (mVisible && mAwake)
      setUpdate();
   onActivate();
}
