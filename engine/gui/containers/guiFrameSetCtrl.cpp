// GuiFrameSetCtrl: fields, frame records, layout, divider dragging, drawing
// and the script methods.
#include "gui/containers/guiFrameSetCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "gui/core/guiTypes.h"
#include "platform/platform.h"
#include "render/draw2D.h"

#include <algorithm>

// Arranges child controls in a grid and lets the user drag the dividers between them. The grid is
// held as the left offset of each column and the top offset of each row; computeSizes turns these
// into child positions, filling rows from left to right. A parallel list, mFrameDetails, keeps a
// record for a child at the child's own index, with its least size and border states. Changes from
// dragging, resizing or script alter the offsets first and then call computeSizes. A drag runs
// from onMouseDown through onMouseDragged to endDrag, sharing the hit region, the divider indices
// and the grab distance.
IMPLEMENT_CONOBJECT(GuiFrameSetCtrl);

namespace {

const EnumTable::Enums sFrameStates[] = {
   {GuiFrameSetCtrl::FrameStateOn, "alwaysOn"},
   {GuiFrameSetCtrl::FrameStateOff, "alwaysOff"},
   {GuiFrameSetCtrl::FrameStateAuto, "dynamic"},
};
// The count is written by hand and must follow the array's length.
const EnumTable sFrameStateTable(3, sFrameStates);

/// The state of an exact (case-sensitive) name; false when there is none.
bool findFrameState(const char* name, S32& state)
{
   // On a failed search state keeps its value, so a caller can set a default beforehand.
   for (const EnumTable::Enums& entry : sFrameStates)
      if (strCompare(name, entry.label) == 0)
      {
         state = entry.index;
         return true;
      }
   return false;
}

S32 countOf(const Vector<S32>& offsets) { return S32(offsets.size()); }

void findCursor(SimObjectPtr<GuiCursor>& cursor, const char* name)
{
   // A cursor already found is kept. A missing one is looked for again at the next call, so
   // cursors created after this control are still picked up.
   if (cursor)
      return;
   GuiCursor* found = nullptr;
   Sim::findObject(name, found);
   cursor = found;
}

} // namespace

GuiFrameSetCtrl::GuiFrameSetCtrl()
{
   // One column and one row at 0 make a single frame that fills the control.
   mColumns.push_back(0);
   mRows.push_back(0);
   findCursors();
}

void GuiFrameSetCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   // The fields write to the members themselves; new offsets reach the children at the next
   // computeSizes, such as the one in onWake.
   addField("columns", TypeS32Vector, Offset(mColumns, GuiFrameSetCtrl));
   addField("rows", TypeS32Vector, Offset(mRows, GuiFrameSetCtrl));
   addField("borderWidth", TypeS32, Offset(mBorderWidth, GuiFrameSetCtrl));
   addField("borderColor", TypeColorI, Offset(mBorderColor, GuiFrameSetCtrl));
   addField("borderEnable", TypeEnum, Offset(mBorderEnable, GuiFrameSetCtrl), 1,
            &sFrameStateTable);
   addField("borderMovable", TypeEnum, Offset(mBorderMovable, GuiFrameSetCtrl), 1,
            &sFrameStateTable);
   addField("autoBalance", TypeBool, Offset(mAutoBalance, GuiFrameSetCtrl));
   addField("fudgeFactor", TypeS32, Offset(mFudgeFactor, GuiFrameSetCtrl));
}

bool GuiFrameSetCtrl::findCursors()
{
   findCursor(mMoveCursor, "MoveCursor");
   findCursor(mUpDownCursor, "UpDownCursor");
   findCursor(mLeftRightCursor, "LeftRightCursor");
   findCursor(mDefaultCursor, "DefaultCursor");
   // True only when all four are present; getCursor changes no cursor until then.
   return mMoveCursor && mUpDownCursor && mLeftRightCursor && mDefaultCursor;
}

// --- children and their frame records ------------------------------------------------------

void GuiFrameSetCtrl::addObject(SimObject* object)
{
   GuiControl* control = dynamic_cast<GuiControl*>(object);
   // Must be read before the parent call, after which a new child could not be told from an old
   // one.
   const bool wasChild = control && control->getGroup() == this;
   Parent::addObject(object);
   // No record is added for an object that is no control, was already a child, or was not taken in
   // by the parent class. A second record for one child would shift the later ones against their
   // children.
   if (!control || wasChild || control->getGroup() != this)
      return;
   FrameDetail detail;
   detail.minExtent = control->getMinExtent();
   mFrameDetails.push_back(detail);
   // Before waking no layout is needed here, because onWake does it.
   if (mAwake)
      computeSizes(false);
}

void GuiFrameSetCtrl::removeObject(SimObject* object)
{
   // The record is found by the child's position, so it has to go before the parent class takes
   // the child out of the list.
   for (U32 i = 0; i < size(); ++i)
      if (at(i) == object)
      {
         if (i < mFrameDetails.size())
            mFrameDetails.erase(i);
         break;
      }
   Parent::removeObject(object);
}

GuiFrameSetCtrl::FrameDetail* GuiFrameSetCtrl::findFrameDetail(S32 index)
{
   if (index < 0 || U32(index) >= size() || U32(index) >= mFrameDetails.size())
      return nullptr;
   if (!dynamic_cast<GuiControl*>(at(U32(index))))
      return nullptr;
   // The pointer leads into the vector and holds only until a child is added or removed.
   return &mFrameDetails[U32(index)];
}

// --- layout -----------------------------------------------------------------------------------------

void GuiFrameSetCtrl::computeSizes(bool balance)
{
   const S32 columns = countOf(mColumns);
   const S32 rows = countOf(mRows);
   const F32 width = mBounds.extent.x;
   const F32 height = mBounds.extent.y;
   const S32 b = mBorderWidth;

   // Balancing replaces the offsets with even ones. Otherwise they are kept and only corrected,
   // and that only when there is exactly one record per grid cell.
   if (balance && columns > 0 && rows > 0)
   {
      // A step is one frame plus one border. Width 200, border 4 and two columns give 4 + 196 / 2
      // = 102, so the offsets are 0 and 102 and both frames are 98 wide.
      const F32 columnStep = F32(b) + (width - F32(b * (columns - 1))) / F32(columns);
      for (S32 t = 0; t < columns; ++t)
         mColumns[t] = S32(F32(t) * columnStep);
      const F32 rowStep = F32(b) + (height - F32(b * (rows - 1))) / F32(rows);
      for (S32 t = 0; t < rows; ++t)
         mRows[t] = S32(F32(t) * rowStep);
   }
   else if (!balance && S32(mFrameDetails.size()) == columns * rows)
   {
      // Push the last frame back inside until it has its least width, and
      // each frame before it as far as the one after it has pushed it.
      if (columns > 1)
      {
         // With width 200, last offset 180 and least width 50 the excess is 180 - 200 + 50 = 30,
         // which moves the offset to 150.
         const F32 excess = F32(mColumns[columns - 1]) - width +
                            mFrameDetails[U32(columns - 1)].minExtent.x;
         if (excess > 0.0f)
         {
            mColumns[columns - 1] = S32(F32(mColumns[columns - 1]) - excess);
            for (S32 t = columns - 2; t >= 0; --t)
            {
               // Continuing with offsets 0, 120, 150 and least widths of 50: the middle column has
               // 30, is 20 short and moves to 100. The first then has 100, so the loop stops.
               const F32 short_ = mFrameDetails[U32(t)].minExtent.x -
                                  F32(mColumns[t + 1] - mColumns[t]);
               if (short_ <= 0.0f)
                  break;
               mColumns[t] = S32(F32(mColumns[t]) - short_);
            }
         }
      }
      if (rows > 1)
      {
         // Records run row by row, so row t starts at record t * columns; the heights come from
         // the first frame of each row.
         const F32 excess = F32(mRows[rows - 1]) - height +
                            mFrameDetails[U32((rows - 1) * columns)].minExtent.y;
         if (excess > 0.0f)
         {
            mRows[rows - 1] = S32(F32(mRows[rows - 1]) - excess);
            for (S32 t = rows - 2; t >= 0; --t)
            {
               const F32 short_ = mFrameDetails[U32(t * columns)].minExtent.y -
                                  F32(mRows[t + 1] - mRows[t]);
               if (short_ <= 0.0f)
                  break;
               mRows[t] = S32(F32(mRows[t]) - short_);
            }
         }
      }
   }

   // With no column or no row there is no frame at all: every child goes
   // where the children beyond the last row go.
   S32 column = 0;
   S32 row = 0;
   // The child index alone decides the cell: with two columns, child 3 lands in column 1 of row 1.
   for (U32 i = 0; i < size(); ++i)
   {
      GuiControl* child = dynamic_cast<GuiControl*>(at(i));
      if (!child)
         continue;
      // The test for columns also guards the index into mColumns. Children past the last row are
      // put at the bottom right corner at 64 by 64, which is outside the control's own area.
      if (columns > 0 && row < rows)
      {
         const F32 x = F32(mColumns[column]);
         const F32 y = F32(mRows[row]);
         // A frame ends one border width before the next offset; the last one has no divider after
         // it and runs to the control's edge.
         const F32 w = column + 1 < columns ? F32(mColumns[column + 1] - mColumns[column] - b)
                                            : width - F32(mColumns[columns - 1]);
         const F32 h = row + 1 < rows ? F32(mRows[row + 1] - mRows[row] - b)
                                      : height - F32(mRows[rows - 1]);
         child->resize(Point2F(x, y), Point2F(w, h));
      }
      else
         child->resize(Point2F(width, height), Point2F(64, 64));
      if (++column >= columns)
      {
         column = 0;
         ++row;
      }
   }
}

void GuiFrameSetCtrl::resize(const Point2F& newPosition, const Point2F& newExtent)
{
   // An old side of 0 gives no proportion to keep.
   if (mAutoBalance)
   {
      // Scaling has to precede the parent's resize, while mBounds still holds the old size. An
      // offset of 100 becomes 150 when the width grows from 200 to 300; offset 0 needs no scaling.
      if (mBounds.extent.x > 0.0f)
         for (S32 t = 1; t < countOf(mColumns); ++t)
            mColumns[t] = S32(F32(mColumns[t]) * newExtent.x / mBounds.extent.x);
      if (mBounds.extent.y > 0.0f)
         for (S32 t = 1; t < countOf(mRows); ++t)
            mRows[t] = S32(F32(mRows[t]) * newExtent.y / mBounds.extent.y);
   }
   Parent::resize(newPosition, newExtent);
   // With mAutoBalance set, the scaled offsets are only corrected to fit; without it, the frames
   // are spaced evenly again.
   computeSizes(!mAutoBalance);
}

bool GuiFrameSetCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // Keeps the offsets given by fields or script instead of spacing them evenly.
   computeSizes(false);
   return true;
}

// --- the pointer --------------------------------------------------------------------------------

S32 GuiFrameSetCtrl::findHitRegion(const Point2F& point, S32& column, S32& row) const
{
   const F32 b = F32(mBorderWidth);
   // An index of -1 means that no divider of that direction was hit.
   column = row = -1;
   // Divider t covers the border's width just before offset t: with offset 102 and border 4, x
   // from 98 up to but not including 102. Column 0 has no divider, hence the start at 1.
   if (point.y >= 0.0f && point.y < F32(S32(mBounds.extent.y)))
      for (S32 t = 1; t < countOf(mColumns); ++t)
         if (F32(mColumns[t]) - b <= point.x && point.x < F32(mColumns[t]))
         {
            column = t;
            break;
         }
   if (point.x >= 0.0f && point.x < F32(S32(mBounds.extent.x)))
      for (S32 t = 1; t < countOf(mRows); ++t)
         if (F32(mRows[t]) - b <= point.y && point.y < F32(mRows[t]))
         {
            row = t;
            break;
         }
   if (column >= 0 && row >= 0)
      return DividerIntersection;
   if (column >= 0)
      return VerticalDivider;
   if (row >= 0)
      return HorizontalDivider;
   return NoRegion;
}

void GuiFrameSetCtrl::getCursor(GuiCursor*& cursor, bool& showCursor, const GuiEvent& lastEvent)
{
   showCursor = true;
   // These cases leave the caller's cursor as it was. Only the settings of the whole control count
   // here; those of single frames are checked during the drag.
   if (mBorderEnable == FrameStateOff || mBorderMovable == FrameStateOff || !findCursors())
      return;
   S32 column, row;
   switch (findHitRegion(globalToLocalCoord(lastEvent.mousePoint), column, row))
   {
   case VerticalDivider: cursor = mLeftRightCursor; break;
   case HorizontalDivider: cursor = mUpDownCursor; break;
   case DividerIntersection: cursor = mMoveCursor; break;
   default: cursor = nullptr; break;
   }
}

void GuiFrameSetCtrl::onMouseDown(const GuiEvent& event)
{
   if (mBorderEnable == FrameStateOff || mBorderMovable == FrameStateOff)
      return;
   const Point2F point = globalToLocalCoord(event.mousePoint);
   mCurHitRegion = findHitRegion(point, mCurVerticalHit, mCurHorizontalHit);
   // Keeps the grab point relative to the offset, so the divider does not jump. Grabbed at 99 with
   // offset 102 this is -3, and a pointer at 120 then gives 123.
   mLocOnDivider.set(mCurVerticalHit >= 0 ? point.x - F32(mColumns[mCurVerticalHit]) : 0.0f,
                     mCurHorizontalHit >= 0 ? point.y - F32(mRows[mCurHorizontalHit]) : 0.0f);
   // Without a hit the mouse is not locked, and the region and indices already say that no drag is
   // running.
   if (mCurHitRegion == NoRegion)
      return;
   mouseLock();
   setFirstResponder();
   setUpdate();
}

void GuiFrameSetCtrl::endDrag()
{
   // With the region cleared, further onMouseDragged calls return at once, so a drag ended early
   // stays ended until the next press.
   mCurHitRegion = NoRegion;
   mCurVerticalHit = mCurHorizontalHit = -1;
   mouseUnlock();
   setUpdate();
}

void GuiFrameSetCtrl::onMouseUp(const GuiEvent& event)
{
   // Unlocks only when a press on a divider took the lock.
   if (mCurHitRegion != NoRegion)
      endDrag();
}

void GuiFrameSetCtrl::findBlockedDividers(bool& columnBlocked, bool& rowBlocked) const
{
   columnBlocked = rowBlocked = false;
   const S32 columns = countOf(mColumns);
   // Without columns there is no grid position to work out, and the division below would be by
   // zero.
   if (columns <= 0)
      return;
   for (U32 i = 0; i < mFrameDetails.size(); ++i)
   {
      if (mFrameDetails[i].borderMovable != FrameStateOff)
         continue;
      // An immovable frame holds the dividers on all its sides, along their full length. With
      // three columns, record 4 is in column 1 of row 1 and blocks column dividers 1 and 2 and row
      // dividers 1 and 2.
      const S32 column = S32(i) % columns;
      const S32 row = S32(i) / columns;
      if (mCurVerticalHit >= 0 && (column == mCurVerticalHit - 1 || column == mCurVerticalHit))
         columnBlocked = true;
      if (mCurHorizontalHit >= 0 && (row == mCurHorizontalHit - 1 || row == mCurHorizontalHit))
         rowBlocked = true;
   }
}

void GuiFrameSetCtrl::findDividerRange(const Vector<S32>& offsets, S32 index, F32 extent,
                                       bool columns, S32& low, S32& high) const
{
   const S32 b = mBorderWidth;
   // With offsets 0, 100, 200 and border 4, divider 1 starts with the range 4 to 196, which leaves
   // room for the border on either side.
   low = index == 1 ? b : offsets[index - 1] + b;
   high = index + 1 < countOf(offsets) ? offsets[index + 1] - b : S32(extent);

   // The frames on each side keep their least size.
   const S32 columnCount = countOf(mColumns);
   if (columnCount <= 0)
      return;
   // Each frame is measured from the same starting range, so the largest least size in a line
   // decides, not their sum. With 30 on both sides, 4 to 196 narrows to 34 to 166, and either
   // frame is 30 wide at its limit.
   const S32 baseLow = low;
   const S32 baseHigh = high;
   for (U32 i = 0; i < mFrameDetails.size(); ++i)
   {
      const S32 line = columns ? S32(i) % columnCount : S32(i) / columnCount;
      const F32 least = columns ? mFrameDetails[i].minExtent.x : mFrameDetails[i].minExtent.y;
      if (line == index - 1)
         low = std::max(low, S32(F32(baseLow) + least));
      else if (line == index)
         high = std::min(high, S32(F32(baseHigh) - least));
   }
}

void GuiFrameSetCtrl::onMouseDragged(const GuiEvent& event)
{
   if (mCurHitRegion == NoRegion)
      return;

   bool columnBlocked, rowBlocked;
   // Checked at each drag event, so a frameMovable call from script also acts on a drag in
   // progress.
   findBlockedDividers(columnBlocked, rowBlocked);
   // Both can be blocked only when an intersection was grabbed, since a direction that was not hit
   // is never reported as blocked.
   if (columnBlocked && rowBlocked)
   {
      endDrag();
      return;
   }
   if (columnBlocked)
   {
      if (mCurHitRegion != DividerIntersection)
      {
         endDrag();
         return;
      }
      // An intersection drag goes on in the free direction alone, and stays so until the button is
      // released.
      mCurHitRegion = HorizontalDivider;
      mCurVerticalHit = -1;
   }
   else if (rowBlocked)
   {
      if (mCurHitRegion != DividerIntersection)
      {
         endDrag();
         return;
      }
      mCurHitRegion = VerticalDivider;
      mCurHorizontalHit = -1;
   }

   const Point2F point = globalToLocalCoord(event.mousePoint);
   // The index is tested again because script can remove columns or rows while the drag lasts.
   if (mCurVerticalHit >= 1 && mCurVerticalHit < countOf(mColumns))
   {
      S32 low, high;
      findDividerRange(mColumns, mCurVerticalHit, mBounds.extent.x, true, low, high);
      S32 offset = S32(point.x - mLocOnDivider.x);
      // The lower limit is applied last, so it wins when the least sizes leave no room between the
      // two.
      mColumns[mCurVerticalHit] = std::max(low, std::min(high, offset));
   }
   if (mCurHorizontalHit >= 1 && mCurHorizontalHit < countOf(mRows))
   {
      S32 low, high;
      findDividerRange(mRows, mCurHorizontalHit, mBounds.extent.y, false, low, high);
      S32 offset = S32(point.y - mLocOnDivider.y);
      mRows[mCurHorizontalHit] = std::max(low, std::min(high, offset));
   }
   // Moves the children to the new offsets without spacing the frames evenly.
   computeSizes(false);
}

// --- drawing ------------------------------------------------------------------------------------

void GuiFrameSetCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   const RectF bounds(offset, mBounds.extent);
   if (mProfile && mProfile->mOpaque)
      drawRectFill(bounds, mProfile->mFillColor);

   if (mBorderEnable != FrameStateOff)
   {
      const F32 b = F32(mBorderWidth);
      const F32 fudge = F32(mFudgeFactor);
      // Fills the same strip that findHitRegion tests. The fudge factor shortens both ends: at
      // height 100 and fudge 3 the strip starts at 3 and is 94 long.
      for (S32 t = 1; t < countOf(mColumns); ++t)
         drawRectFill(RectF(offset.x + F32(mColumns[t]) - b, offset.y + fudge, b,
                            mBounds.extent.y - 2.0f * fudge),
                      mBorderColor);
      for (S32 t = 1; t < countOf(mRows); ++t)
         drawRectFill(RectF(offset.x + fudge, offset.y + F32(mRows[t]) - b,
                            mBounds.extent.x - 2.0f * fudge, b),
                      mBorderColor);
   }

   // The outline comes after the fill and the dividers so that they do not cover it; the children
   // are drawn last.
   if (mProfile && mProfile->mBorder)
      drawRect(bounds, mProfile->mBorderColor);
   renderChildControls(offset, updateRect);
}

// --- offsets -------------------------------------------------------------------------------------

S32 GuiFrameSetCtrl::getColumnOffset(S32 index) const
{
   // A bad index is reported and gives 0, which is also the usual offset of the first column, so
   // the result alone does not show the error.
   if (index < 0 || index >= countOf(mColumns))
   {
      Con::errorf("Column index out of range");
      return 0;
   }
   return mColumns[index];
}

S32 GuiFrameSetCtrl::getRowOffset(S32 index) const
{
   if (index < 0 || index >= countOf(mRows))
   {
      Con::errorf("Row index out of range");
      return 0;
   }
   return mRows[index];
}

void GuiFrameSetCtrl::setColumnOffset(S32 index, S32 offset)
{
   if (index < 0 || index >= countOf(mColumns))
   {
      Con::errorf("Column index out of range");
      return;
   }
   // A column may not pass its neighbours: with offsets 0, 100, 200, column 1 is refused 250. The
   // first has no lower test and the last no upper one.
   if ((index > 0 && offset < mColumns[index - 1]) ||
       (index + 1 < countOf(mColumns) && offset > mColumns[index + 1]))
   {
      Con::errorf("Invalid column offset");
      return;
   }
   mColumns[index] = offset;
   // The new offset may still be moved here if the last frame would fall below its least width.
   computeSizes(false);
}

void GuiFrameSetCtrl::setRowOffset(S32 index, S32 offset)
{
   if (index < 0 || index >= countOf(mRows))
   {
      Con::errorf("Row index out of range");
      return;
   }
   // The same rule as for columns, with the rows above and below as limits.
   if ((index > 0 && offset < mRows[index - 1]) ||
       (index + 1 < countOf(mRows) && offset > mRows[index + 1]))
   {
      Con::errorf("Invalid row offset");
      return;
   }
   mRows[index] = offset;
   computeSizes(false);
}

void GuiFrameSetCtrl::addColumn()
{
   // The 0 is a placeholder: given at least one row, balancing sets all offsets anew, and hand-set
   // ones are lost. Children move to other cells as well; with a third column, child 2 goes from
   // the start of row 1 to the end of row 0.
   mColumns.push_back(0);
   computeSizes(true);
}

void GuiFrameSetCtrl::addRow()
{
   mRows.push_back(0);
   computeSizes(true);
}

void GuiFrameSetCtrl::removeColumn()
{
   if (mColumns.empty())
   {
      Con::errorf("No columns exist to remove");
      return;
   }
   // Takes away the last column but no child. The children refill the smaller grid in order, and
   // those left over go to the corner position in computeSizes.
   mColumns.pop_back();
   computeSizes(true);
}

void GuiFrameSetCtrl::removeRow()
{
   if (mRows.empty())
   {
      Con::errorf("No rows exist to remove");
      return;
   }
   // The children of the last row have no cell afterwards and go to the corner position, unless
   // other cells are free.
   mRows.pop_back();
   computeSizes(true);
}

// --- script methods -------------------------------------------------------------------------------

ConsoleMethod(GuiFrameSetCtrl, getColumnCount, S32, 2, 2, "()") { return object->getColumnCount(); }

ConsoleMethod(GuiFrameSetCtrl, getRowCount, S32, 2, 2, "()") { return object->getRowCount(); }

ConsoleMethod(GuiFrameSetCtrl, getColumnOffset, S32, 3, 3, "(index)")
{
   return object->getColumnOffset(strToInt(argv[2]));
}

ConsoleMethod(GuiFrameSetCtrl, getRowOffset, S32, 3, 3, "(index)")
{
   return object->getRowOffset(strToInt(argv[2]));
}

// Range and order are checked in setColumnOffset, which reports a refused value and changes
// nothing.
ConsoleMethod(GuiFrameSetCtrl, setColumnOffset, void, 4, 4, "(index, offset)")
{
   object->setColumnOffset(strToInt(argv[2]), strToInt(argv[3]));
}

ConsoleMethod(GuiFrameSetCtrl, setRowOffset, void, 4, 4, "(index, offset)")
{
   object->setRowOffset(strToInt(argv[2]), strToInt(argv[3]));
}

ConsoleMethod(GuiFrameSetCtrl, addColumn, void, 2, 2, "()") { object->addColumn(); }

ConsoleMethod(GuiFrameSetCtrl, addRow, void, 2, 2, "()") { object->addRow(); }

ConsoleMethod(GuiFrameSetCtrl, removeColumn, void, 2, 2, "()") { object->removeColumn(); }

ConsoleMethod(GuiFrameSetCtrl, removeRow, void, 2, 2, "()") { object->removeRow(); }

ConsoleMethod(GuiFrameSetCtrl, frameBorder, void, 3, 4, "(index [, state])")
{
   GuiFrameSetCtrl::FrameDetail* detail = object->findFrameDetail(strToInt(argv[2]));
   S32 state = GuiFrameSetCtrl::FrameStateAuto;
   // Without a state argument the frame gets "dynamic". The count is tested first, so argv[3] is
   // read only when given; an unknown name or index changes nothing.
   if (detail && (argc < 4 || findFrameState(argv[3], state)))
      detail->borderEnable = state;
}

// "alwaysOff" makes findBlockedDividers hold the dividers around this frame; the other two states
// let them move.
ConsoleMethod(GuiFrameSetCtrl, frameMovable, void, 3, 4, "(index [, state])")
{
   GuiFrameSetCtrl::FrameDetail* detail = object->findFrameDetail(strToInt(argv[2]));
   S32 state = GuiFrameSetCtrl::FrameStateAuto;
   if (detail && (argc < 4 || findFrameState(argv[3], state)))
      detail->borderMovable = state;
}

ConsoleMethod(GuiFrameSetCtrl, frameMinExtent, void, 5, 5, "(index, width, height)")
{
   // Negative sizes become 0, so -5 sets no minimum. Only the record changes, not the child's own
   // least size, and the layout follows at the next computeSizes.
   if (GuiFrameSetCtrl::FrameDetail* detail = object->findFrameDetail(strToInt(argv[2])))
      detail->minExtent.set(std::max(strToFloat(argv[3]), 0.0f),
                            std::max(strToFloat(argv[4]), 0.0f));
}
