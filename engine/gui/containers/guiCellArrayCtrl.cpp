// GuiArrayCtrl: grid geometry, selection, mouse tracking, keyboard moves and
// the per-cell drawing walk.
#include "gui/containers/guiCellArrayCtrl.h"

#include "console/console.h"
#include "dgl/gFont.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/core/guiTypes.h"
#include "platform/platform.h"
#include "platformSDL/platformInput.h"
#include "render/draw2D.h"

#include <cstdio>

// Runs a grid of equal cells: it maps mouse points and keys to cells, keeps one selected and one
// hovered cell, and draws the cells that meet the update area. Clicks and navigation keys both go
// through setSelectedCell, which stores the cell, scrolls it into view and then raises the
// selection hook. Scrolling and the hook can run script that deletes the control, so those calls
// are wrapped in Sim::survives and members are used afterwards only if it gives true. Hover
// changes are tracked apart from the selection and mark just the affected cells for redrawing.
IMPLEMENT_CONOBJECT(GuiArrayCtrl);

// takesInput needs the active flag, so without this clicks and keys could be ignored.
GuiArrayCtrl::GuiArrayCtrl() { mActive = true; }

GuiArrayCtrl::~GuiArrayCtrl()
{
   // Covers a control destroyed while it still holds its font reference; onSleep normally gives it
   // up.
   if (mFont)
      mFont->release();
}

bool GuiArrayCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // The font is taken only once the base class has woken, so a failed wake leaves no reference to
   // give back.
   holdProfileFont(mProfile, mFont);
   return true;
}

void GuiArrayCtrl::onSleep()
{
   Parent::onSleep();
   holdProfileFont(nullptr, mFont);
}

// --- selection and scrolling ----------------------------------------------------------------

bool GuiArrayCtrl::isInGrid(Point2I cell) const
{
   // The size is compared as a float, just as the drawing loops do, so the cells that can be
   // selected are the cells that can be drawn: a width of 2.5 admits columns 0, 1 and 2.
   return cell.x >= 0 && F32(cell.x) < mSize.x && cell.y >= 0 && F32(cell.y) < mSize.y;
}

bool GuiArrayCtrl::setSelectedCell(Point2I cell)
{
   if (!isInGrid(cell))
   {
      mSelectedCell.set(-1, -1);
      return false;
   }
   mSelectedCell = cell;
   // False means the control is gone, so this path must return without touching a member. The
   // result is still true, as the cell was accepted; a caller that goes on to use the control
   // needs its own survival check, as onMouseDown has.
   if (!scrollCellVisible(cell))
      return true;
   if (Sim::survives(this, [&] { onCellSelected(cell); }))
      setUpdate();
   return true;
}

bool GuiArrayCtrl::scrollCellVisible(Point2I cell)
{
   GuiScrollCtrl* scroll = dynamic_cast<GuiScrollCtrl*>(getParent());
   if (!scroll || cell.x < 0 || cell.y < 0)
      return true;
   // The header bands are not added: no list here has one.
   const RectF rect(F32(cell.x) * mCellSize.x, F32(cell.y) * mCellSize.y, mCellSize.x,
                    mCellSize.y);
   return Sim::survives(this, [&] { scroll->scrollRectVisible(rect); });
}

void GuiArrayCtrl::getRowScrollInfo(S32& cellHeight, S32& rowCount) const
{
   cellHeight = S32(mCellSize.y);
   rowCount = S32(mSize.y);
}

// --- default hooks ---------------------------------------------------------------------------

void GuiArrayCtrl::onCellSelected(Point2I cell)
{
   char column[32], row[32];
   std::snprintf(column, sizeof(column), "%g", F64(cell.x));
   std::snprintf(row, sizeof(row), "%g", F64(cell.y));
   // The console command depends on the callback's result: it runs only when raiseCallback gives
   // true.
   if (raiseCallback("onSelect", column, row))
      runCommand(mConsoleCommand);
}

void GuiArrayCtrl::onCellHighlighted(Point2I) {}

void GuiArrayCtrl::setSize(Point2F newSize)
{
   mSize = newSize;
   // The header bands are added to the cells' area. The default 5 by 30 grid of 80 by 30 cells
   // with no headers makes the control 400 by 900.
   resize(mBounds.point, Point2F(mSize.x * mCellSize.x + mHeaderDim.x,
                                 mSize.y * mCellSize.y + mHeaderDim.y));
}

void GuiArrayCtrl::onRenderColumnHeaders(Point2F offset, Point2F parentOffset, Point2F headerDim)
{
   if (mProfile && mProfile->mBorder)
      drawRectFill(RectF(offset.x + headerDim.x, parentOffset.y,
                                 mBounds.extent.x - headerDim.x, headerDim.y),
                           mProfile->mBorderColor);
}

void GuiArrayCtrl::onRenderRowHeader(Point2F, Point2F parentOffset, Point2F headerDim,
                                     Point2I cell)
{
   const ColorI colour = (cell.x & 1) ? ColorI(255, 0, 0, 255) : ColorI(0, 255, 0, 255);
   drawRectFill(RectF(parentOffset.x, parentOffset.y, headerDim.x, mCellSize.y), colour);
}

void GuiArrayCtrl::onRenderCell(Point2F offset, Point2I cell, bool selected, bool mouseOver)
{
   // Each colour channel follows a parity, so neighbours differ: cell (0, 0) is black, (1, 0)
   // magenta and (1, 1) yellow. Selection is tested before hover below, so a cell that is both
   // shows as selected.
   ColorI colour((cell.x & 1) ? 255 : 0, (cell.y & 1) ? 255 : 0, ((cell.x + cell.y) & 1) ? 255 : 0,
                 255);
   if (selected)
      colour = ColorI(255, 0, 0, 255);
   else if (mouseOver)
      colour = ColorI(0, 0, 255, 255);
   drawRectFill(RectF(offset, mCellSize), colour);
}

// --- drawing ---------------------------------------------------------------------------------

void GuiArrayCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   GuiControl* parent = getParent();
   if (!parent)
      return;
   // Header bands are placed from the parent's corner instead of this control's own, so they stay
   // put while the grid scrolls beneath them.
   const Point2F parentOffset = parent->localToGlobalCoord(Point2F(0, 0));
   RectF clip = updateRect;

   if (mHeaderDim.y > 0)
   {
      RectF band(parentOffset.x + mHeaderDim.x, parentOffset.y, clip.extent.x, mHeaderDim.y);
      if (band.intersect(clip))
      {
         setClipRect(band);
         onRenderColumnHeaders(offset, parentOffset, mHeaderDim);
         clip.point.y = band.point.y + band.extent.y - 1;
      }
      offset.y += mHeaderDim.y;
   }

   // Copied before the left edge moves, because row headers lie in the very strip that the cells
   // are about to be kept out of.
   RectF rowHeaderClip = clip;
   if (mHeaderDim.x > 0)
   {
      const F32 left = parentOffset.x + mHeaderDim.x;
      if (clip.point.x < left)
         clip.point.x = left;
      offset.x += mHeaderDim.x;
   }

   for (S32 r = 0; F32(r) < mSize.y; ++r)
   {
      const F32 y = offset.y + F32(r) * mCellSize.y;
      // Rows above the update area are skipped and the first one below it ends the walk. With
      // cells 30 high and the grid scrolled up by 100, rows 0 to 2 end at -70, -40 and -10 and are
      // skipped; row 3 is the first drawn.
      if (y + mCellSize.y < updateRect.point.y)
         continue;
      if (y >= updateRect.point.y + updateRect.extent.y)
         break;
      if (mHeaderDim.x > 0)
      {
         RectF header(parentOffset.x, y, mHeaderDim.x, mCellSize.y);
         if (header.intersect(rowHeaderClip))
         {
            setClipRect(header);
            onRenderRowHeader(Point2F(0, y), Point2F(parentOffset.x, y), mHeaderDim, Point2I(0, r));
         }
      }
      for (S32 c = 0; F32(c) < mSize.x; ++c)
      {
         const F32 x = offset.x + F32(c) * mCellSize.x;
         if (x + mCellSize.x < updateRect.point.x)
            continue;
         if (x >= updateRect.point.x + updateRect.extent.x)
            break;
         RectF cellRect(x, y, mCellSize.x, mCellSize.y);
         if (!cellRect.intersect(clip))
            continue;
         setClipRect(cellRect);
         const Point2I cell(c, r);
         // The hook gets the cell's full corner, not the clipped one, so the content of a partly
         // visible cell stays in place.
         onRenderCell(Point2F(x, y), cell, cell == mSelectedCell, cell == mMouseOverCell);
      }
   }
}

// --- the mouse -------------------------------------------------------------------------------

Point2I GuiArrayCtrl::cellAt(const Point2F& canvasPoint) const
{
   const Point2F local = globalToLocalCoord(canvasPoint) - mHeaderDim;
   // The sign is tested before the division because truncation would turn -0.5 into cell 0. There
   // is no upper limit here, so callers check isInGrid. With 80 by 30 cells, local point (170, 65)
   // gives column 2, row 2.
   const S32 row = local.y >= 0 && mCellSize.y > 0 ? S32(local.y / mCellSize.y) : -1;
   const S32 column = local.x >= 0 && mCellSize.x > 0 ? S32(local.x / mCellSize.x) : -1;
   return Point2I(column, row);
}

void GuiArrayCtrl::updateCell(Point2I cell)
{
   setUpdateRegion(Point2F(mHeaderDim.x + F32(cell.x) * mCellSize.x,
                           mHeaderDim.y + F32(cell.y) * mCellSize.y),
                   mCellSize);
}

void GuiArrayCtrl::onMouseDown(const GuiEvent& event)
{
   // The script's onMouseDown is not raised: a click is a selection here.
   if (!takesInput())
      return;
   const Point2I cell = cellAt(event.mousePoint);
   if (!isInGrid(cell))
      return;
   // Remembered so that a double click runs the alternate command only when it lands on the cell
   // already selected; quick clicks on two different cells just move the selection.
   const Point2I before = mSelectedCell;
   if (!Sim::survives(this, [&] { setSelectedCell(cell); }))
      return;
   if (event.mouseClickCount > 1 && mSelectedCell == before && mAltConsoleCommand &&
       mAltConsoleCommand[0])
      Con::evaluate(mAltConsoleCommand, false);
}

void GuiArrayCtrl::onRightMouseDown(const GuiEvent& event)
{
   if (!takesInput())
      return;
   Parent::onRightMouseDown(event);
   const Point2I cell = cellAt(event.mousePoint);
   if (!isInGrid(cell))
      return;
   char column[16], row[16], point[64];
   std::snprintf(column, sizeof(column), "%d", cell.x);
   std::snprintf(row, sizeof(row), "%d", cell.y);
   // The point is passed on in canvas units, while the cell was worked out in local ones. The
   // selection is not changed by a right click.
   std::snprintf(point, sizeof(point), "%g %g", F64(event.mousePoint.x), F64(event.mousePoint.y));
   Con::executefObject(this, "onRightMouseDown", column, row, point);
}

void GuiArrayCtrl::onMouseMove(const GuiEvent& event)
{
   const Point2I cell = cellAt(event.mousePoint);
   const Point2I before = mMouseOverCell;
   // A point off the grid can differ from the stored (-1, -1), for example column 7 of 5. It is
   // then stored as (-1, -1) again, so the comparison with the earlier cell below raises no hover
   // change.
   if (cell != mMouseOverCell)
   {
      if (mMouseOverCell.x != -1)
         updateCell(mMouseOverCell);
      if (isInGrid(cell))
      {
         updateCell(cell);
         mMouseOverCell = cell;
      }
      else
         mMouseOverCell.set(-1, -1);
   }
   // Runs on every move, even within one cell, unlike onHoverCell, which waits for a change.
   onCellHighlighted(mMouseOverCell);
   if (mMouseOverCell != before)
      onHoverCell(mMouseOverCell);
}

// The qualified call keeps to this class's hover tracking even if a subclass overrides
// onMouseMove. Dragging does not move the selection.
void GuiArrayCtrl::onMouseDragged(const GuiEvent& event) { GuiArrayCtrl::onMouseMove(event); }

void GuiArrayCtrl::onMouseEnter(const GuiEvent& event)
{
   const Point2I cell = cellAt(event.mousePoint);
   if (!isInGrid(cell))
      return;
   const bool changed = cell != mMouseOverCell;
   mMouseOverCell = cell;
   updateCell(cell);
   onCellHighlighted(cell);
   if (changed)
      onHoverCell(cell);
}

void GuiArrayCtrl::onMouseLeave(const GuiEvent&)
{
   const bool changed = mMouseOverCell.x != -1 || mMouseOverCell.y != -1;
   // The old cell must be marked for redrawing before it is forgotten on the next line.
   updateCell(mMouseOverCell);
   mMouseOverCell.set(-1, -1);
   onCellHighlighted(mMouseOverCell);
   if (changed)
      onHoverCell(mMouseOverCell);
}

// --- the keyboard ----------------------------------------------------------------------------

bool GuiArrayCtrl::onKeyDown(const GuiEvent& event)
{
   if (!takesInput())
      return true;

   S32 page = 1;
   if (GuiControl* parent = getParent(); parent && mCellSize.y > 0)
   {
      // A page is one row less than fits in the parent, so one row stays in sight: a parent 300
      // high with 30-unit cells moves 9 rows. A parent too small for that still moves 1.
      const S32 rows = S32(parent->getExtent().y / mCellSize.y) - 1;
      if (rows >= 1)
         page = rows;
   }

   Point2I delta(0, 0);
   switch (event.keyCode)
   {
   case KEY_PAGE_DOWN: delta.set(0, page); break;
   case KEY_PAGE_UP: delta.set(0, -page); break;
   case KEY_LEFT: delta.set(-1, 0); break;
   case KEY_UP: delta.set(0, -1); break;
   case KEY_RIGHT: delta.set(1, 0); break;
   case KEY_DOWN: delta.set(0, 1); break;
   case KEY_END:
      // On an empty grid the row comes out as -1, which setSelectedCell refuses, clearing the
      // selection.
      setSelectedCell(Point2I(0, S32(mSize.y) - 1));
      return true;
   case KEY_HOME:
      setSelectedCell(Point2I(0, 0));
      return true;
   default:
      return Parent::onKeyDown(event);
   }

   // An empty grid has no last cell to clamp to, so the key is consumed and nothing changes.
   if (mSize.x < 1 || mSize.y < 1)
      return true;
   // With no selection, any movement key starts at the first cell, whatever its direction.
   Point2I next(0, 0);
   if (mSelectedCell.x != -1 && mSelectedCell.y != -1)
   {
      next = mSelectedCell + delta;
      const S32 lastColumn = S32(mSize.x) - 1, lastRow = S32(mSize.y) - 1;
      next.x = next.x < 0 ? 0 : (next.x > lastColumn ? lastColumn : next.x);
      // Moves stop at the edges without wrapping: from row 28 of 30, a page of 9 aims at 37 and
      // lands on 29. The selection hook is raised again even if the cell stays the same.
      next.y = next.y < 0 ? 0 : (next.y > lastRow ? lastRow : next.y);
   }
   setSelectedCell(next);
   return true;
}
