// The column array and the radial array: fields and layouts.
#include "gui/containers/guiArrayCtrl.h"

#include "console/consoleTypes.h"
#include "math/mMathFn.h"
#include "platformSDL/platformVideo.h"

#include <cmath>
#include <vector>

// Lays out child controls by rule whenever their container is resized, one container as a table
// with listed column widths and the other as an arc round its centre. Both resize methods let the
// base class settle the container's own bounds first, then walk the children in child order. Field
// edits, and for the arc a newly added child, reach the layout by calling resize with the current
// bounds.
IMPLEMENT_CONOBJECT(GuiControlArrayControl);
IMPLEMENT_CONOBJECT(GuiRadialArrayCtrl);

// --- column array ----------------------------------------------------------------------------

void GuiControlArrayControl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("colCount", TypeS32, Offset(mCols, GuiControlArrayControl));
   addField("colSizes", TypeS32Vector, Offset(mColumnSizes, GuiControlArrayControl));
   addField("rowSize", TypeS32, Offset(mRowSize, GuiControlArrayControl));
   addField("rowSpacing", TypeS32, Offset(mRowSpacing, GuiControlArrayControl));
   addField("colSpacing", TypeS32, Offset(mColSpacing, GuiControlArrayControl));
}

void GuiControlArrayControl::inspectPostApply()
{
   Parent::inspectPostApply();
   // The bounds do not change here; the call is made because resize is where the edited column and
   // row fields are read.
   resize(mBounds.point, mBounds.extent);
}

void GuiControlArrayControl::resize(const Point2F& newPosition, const Point2F& newExtent)
{
   Parent::resize(newPosition, newExtent);
   // A column count below 1 has to stop here, because the count is cast to unsigned and used as a
   // divisor below.
   if (mCols < 1 || size() == 0)
      return;

   // Only the columns the children reach are worked out, so a huge column
   // count costs nothing.  Sums are 64-bit: the fields may hold anything.
   const U32 used = U32(mCols) < size() ? U32(mCols) : size();
   const S64 rightEdge = mTruncS32(newExtent.x);
   std::vector<S64> lefts(used);
   std::vector<S64> widths(used);
   bool filled = false;
   // With width 200, spacing 4 and sizes 50, -1, 30, the columns get left 0 width 50, left 54
   // width 146, and left 200 width 0.
   for (U32 k = 0; k < used; ++k)
   {
      const S64 left = k == 0 ? 0 : lefts[k - 1] + widths[k - 1] + mColSpacing;
      if (filled || k >= mColumnSizes.size())
      {
         // Past the list or after the column that took the rest.
         filled = true;
         lefts[k] = rightEdge;
         widths[k] = 0;
         continue;
      }
      lefts[k] = left;
      widths[k] = mColumnSizes[k];
      if (mColumnSizes[k] == -1)
      {
         widths[k] = mTruncS32(F64(newExtent.x) - F64(left));
         filled = true;
      }
   }

   S64 y = 0;
   for (U32 i = 0; i < size(); ++i)
   {
      GuiControl* child = static_cast<GuiControl*>(at(i));
      const U32 row = i / U32(mCols);
      const U32 column = i % U32(mCols);
      const F32 x = F32(lefts[column]);
      const F32 width = F32(widths[column]);
      if (mRowSize != -1)
      {
         // With row size 30 and spacing 2, row 3 starts at 96.
         const S64 top = S64(row) * (S64(mRowSize) + mRowSpacing);
         child->resize(Point2F(x, F32(top)), Point2F(width, F32(mRowSize)));
         continue;
      }
      // The height is read again after the resize to place the next child: in one column, heights
      // 20 and 30 with spacing 2 put three children at 0, 22 and 54.
      child->resize(Point2F(x, F32(y)), Point2F(width, child->getExtent().y));
      const S64 advance = mRowSpacing + mTruncS32(child->getExtent().y);
      y = row == 0 ? advance : y + advance;
   }
}

// --- radial array ----------------------------------------------------------------------------

void GuiRadialArrayCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("angle", TypeF32, Offset(mAngle, GuiRadialArrayCtrl));
   addField("scale", TypeS32, Offset(mScale, GuiRadialArrayCtrl));
}

void GuiRadialArrayCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   resize(mBounds.point, mBounds.extent);
}

void GuiRadialArrayCtrl::addObject(SimObject* object)
{
   Parent::addObject(object);
   // The starting angle depends on the child count, so one new child can move all the others.
   resize(mBounds.point, mBounds.extent);
}

void GuiRadialArrayCtrl::resize(const Point2F& newPosition, const Point2F& newExtent)
{
   Parent::resize(newPosition, newExtent);
   const U32 count = size();
   if (count == 0)
      return;
   // Three children 30 degrees apart start at -30 and sit at -30, 0 and 30; two sit at -15 and 15;
   // a single child sits straight up.
   const F64 start = F64(mAngle) * (1.0 - F64(count)) / 2.0;
   const F64 radius = F64(mScale) * Video::getResolutionScale();
   const Point2F centre(mBounds.extent.x / 2.0f, mBounds.extent.y / 2.0f);
   for (U32 i = 0; i < count; ++i)
   {
      GuiControl* child = static_cast<GuiControl*>(at(i));
      const F64 a = (F64(i) * mAngle + start) * 0.017453292519943295;
      const Point2F& extent = child->getExtent();
      // y grows downwards, so the cosine is subtracted to make angle 0 point up. Taking off half
      // the child's extent puts its centre, not its corner, on the circle.
      child->setPosition(Point2F(F32(centre.x + radius * std::sin(a) - extent.x / 2.0f),
                                 F32(centre.y - radius * std::cos(a) - extent.y / 2.0f)));
   }
}
