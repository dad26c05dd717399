// GuiGridCtrl: fields, the layout of the cells and the children, and the
// background and cell backdrops.
#include "gui/containers/guiGridCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "gui/containers/guiContainers_local.h"
#include "gui/containers/guiPanCtrl.h"
#include "gui/containers/guiScrollCtrl.h"
#include "render/draw2D.h"

#include <algorithm>

// Sizes the visible children into equal cells and paints the backdrops behind them. Nearly all the
// work is in resize(): it scales the gaps, derives the cell size, settles the control's extent and
// then moves each visible child into its cell. Adding or removing a child, waking, applying
// inspector edits and the script method all go through refreshGrid(), which passes the current
// bounds, so the scale factors come out as 1. onRender() reads the cell size and gaps that the
// last resize() left, so both must use the same step from cell to cell.
IMPLEMENT_CONOBJECT(GuiGridCtrl);

namespace {

const EnumTable::Enums sCellOrders[] = {
   {GuiGridCtrl::LeftToRightTopToBottom, "LeftToRight_TopToBottom"},
   {GuiGridCtrl::TopToBottomLeftToRight, "TopToBottom_LeftToRight"},
};
// The count given here must match the number of entries in sCellOrders.
const EnumTable sCellOrderTable(2, sCellOrders);

// Hidden children and objects that are not controls get no cell and leave no gap. resize() asks
// this both when it counts and when it places, so the two passes agree on which children take
// part.
bool takesCell(SimObject* object)
{
   const GuiControl* control = dynamic_cast<GuiControl*>(object);
   return control && control->isVisible();
}

/// A count of cells along a fixed axis: at least one, so a fraction below 1
/// still makes a grid.
S32 fixedCount(F32 size) { return std::max(S32(size), 1); }

/// The other side of a cell that keeps its shape; a cell without a shape
/// (a side of 0) becomes square.
F32 keepShape(F32 newSide, F32 oldSide, F32 oldOtherSide)
{
   // A 32 x 64 cell whose width becomes 46 gets a height of 64 * 46 / 32 = 92. The result is
   // stored as the new cell size, so the shape carries over from one layout to the next.
   return oldSide != 0.0f && oldOtherSide != 0.0f ? oldOtherSide * newSide / oldSide : newSide;
}

/// The cells drawn along an axis: the fixed count, else as many steps as
/// the inner length holds (rounded up).  A step that negative padding or
/// spacing makes 0 or less draws none, and a count that would not fit an
/// integer is held at the unlimited count.
S32 backdropCount(F32 gridSize, F32 innerLength, F32 step)
{
   F32 count = gridSize;
   // An open axis is filled from its length: 210 units with a step of 50 give 259 / 50 = 5.18, so
   // 5 cells are drawn and the fifth runs past the inner edge.
   if (!(gridSize > 0.0f))
   {
      if (!(step > 0.0f))
         return 0;
      count = (innerLength + step - 1.0f) / step;
   }
   // The limit is tested before the conversion, because converting a float that does not fit an
   // S32 is undefined.
   return count >= F32(GuiGridCtrl::UnlimitedCells) ? GuiGridCtrl::UnlimitedCells
                                                    : std::max(S32(count), 0);
}

} // namespace

GuiGridCtrl::GuiGridCtrl()
{
   // The header gives these two pointers no initial value, so they must be set before anything
   // reads them.
   mBackgroundImageName = mCellBackgroundImageName = StringTable->insert("");
}

void GuiGridCtrl::initPersistFields()
{
   using C = GuiGridCtrl;
   inheritFields(&Parent::initPersistFields);
   // These fields are registered without a setter, so writing one does not move the children; the
   // next refreshGrid() or resize() applies it.
   addField("gridSize", TypePoint2F, Offset(mGridSize, GuiGridCtrl));
   addField("cellSize", TypePoint2F, Offset(mCellSize, GuiGridCtrl));
   addField("border", TypePoint2F, Offset(mBorder, GuiGridCtrl));
   addField("cellPadding", TypePoint2F, Offset(mCellPadding, GuiGridCtrl));
   addField("cellSpacing", TypePoint2F, Offset(mCellSpacing, GuiGridCtrl));
   addField("cellOrder", TypeEnum, Offset(mCellOrder, GuiGridCtrl), 1, &sCellOrderTable);
   // The setter is given the texture member together with the name member, so the two are handled
   // in one assignment.
   addProtectedField("backgroundImage", TypeFilename, Offset(mBackgroundImageName, GuiGridCtrl),
                     &setImageField<C, &C::mBackgroundTexture, &C::mBackgroundImageName>,
                     &defaultProtectedGetFn);
   addField("backgroundColor", TypeColorI, Offset(mBackgroundColor, GuiGridCtrl));
   addField("backgroundTileMode", TypeEnum, Offset(mBackgroundTileMode, GuiGridCtrl), 1,
            &gBackgroundTileModeTable);
   addProtectedField("cellBackgroundImage", TypeFilename,
                     Offset(mCellBackgroundImageName, GuiGridCtrl),
                     &setImageField<C, &C::mCellBackgroundTexture, &C::mCellBackgroundImageName>,
                     &defaultProtectedGetFn);
   addField("cellBackgroundColor", TypeColorI, Offset(mCellBackgroundColor, GuiGridCtrl));
}

void GuiGridCtrl::setBackgroundTexture(const TextureRef& texture)
{
   // The image name is left alone, so after this call the name field need not describe the texture
   // being drawn.
   mBackgroundTexture = texture;
   setUpdate();
}

void GuiGridCtrl::setCellBackgroundTexture(const TextureRef& texture)
{
   mCellBackgroundTexture = texture;
   setUpdate();
}

// --- layout -------------------------------------------------------------------------------------

void GuiGridCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   refreshGrid();
}

void GuiGridCtrl::addObject(SimObject* object)
{
   // The parent class goes first so that the new child is already counted when the cells are laid
   // out.
   Parent::addObject(object);
   refreshGrid();
}

void GuiGridCtrl::removeObject(SimObject* object)
{
   // The child must be out of the list before the layout, or it would still take a cell.
   Parent::removeObject(object);
   refreshGrid();
}

bool GuiGridCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   refreshGrid();
   return true;
}

Point2F GuiGridCtrl::findHolderView() const
{
   // A missing parent fails both casts and ends at (0, 0), which as a lower bound does not enlarge
   // the grid.
   if (const GuiPanCtrl* pan = dynamic_cast<const GuiPanCtrl*>(getParent()))
      return pan->getContentExtent();
   if (const GuiScrollCtrl* scroll = dynamic_cast<const GuiScrollCtrl*>(getParent()))
      return scroll->getContentExtent();
   return Point2F(0, 0);
}

void GuiGridCtrl::resize(const Point2F& newPosition, const Point2F& newExtent)
{
   // This refers into mBounds, so the ratios have to be taken before Parent::resize() below. An
   // old side of 0 gives a ratio of 1 instead of a division by zero.
   const Point2F& oldExtent = mBounds.extent;
   const F32 sx = oldExtent.x > 0.0f ? newExtent.x / oldExtent.x : 1.0f;
   const F32 sy = oldExtent.y > 0.0f ? newExtent.y / oldExtent.y : 1.0f;
   mTileScale.set(mTileScale.x * sx, mTileScale.y * sy);

   S32 visible = 0;
   for (U32 i = 0; i < size(); ++i)
      visible += takesCell(at(i)) ? 1 : 0;
   const F32 n = F32(visible);
   const F32 gx = mGridSize.x;
   const F32 gy = mGridSize.y;

   // A copy, because the open side is rewritten below and refreshGrid() passes mBounds.extent
   // itself as newExtent.
   Point2F extent = newExtent;
   S32 columns, rows;
   // The sign picks the case: only one positive and one negative side make a growing grid. A side
   // of exactly 0 falls through to the last case.
   if (gx > 0.0f && gy < 0.0f)
   {
      // Columns fixed: the rows follow from the children and the height grows.
      mBorder *= sx;
      mCellPadding *= sx;
      mCellSpacing *= sx;
      columns = fixedCount(gx);
      const F32 c = F32(columns);
      // Takes the border, gaps and padding off the width before sharing it out. With width 206,
      // border 4, spacing 2, padding 1 and 4 columns: 206 - 8 - 6 - 8 = 184, so each cell is 46
      // wide.
      const F32 width = (extent.x - 2.0f * mBorder.x - (c - 1.0f) * mCellSpacing.x -
                         2.0f * c * mCellPadding.x) / c;
      mCellSize.set(width, keepShape(width, mCellSize.x, mCellSize.y));
      // Rounds up to whole rows: 9 children in 4 columns give (9 + 3) / 4 = 3. With square cells
      // of 46 and the same gaps, the height is then 8 + 4 + 138 + 6 = 156.
      const F32 r = F32(S32((n + F32(columns) - 1.0f) / F32(columns)));
      extent.y = 2.0f * mBorder.y + (r - 1.0f) * mCellSpacing.y + r * mCellSize.y +
                 2.0f * r * mCellPadding.y;
      rows = UnlimitedCells;
   }
   else if (gx < 0.0f && gy > 0.0f)
   {
      // Rows fixed: the columns follow from the children and the width grows.
      mBorder *= sy;
      mCellPadding *= sy;
      mCellSpacing *= sy;
      rows = fixedCount(gy);
      const F32 r = F32(rows);
      const F32 height = (extent.y - 2.0f * mBorder.y - (r - 1.0f) * mCellSpacing.y -
                          2.0f * r * mCellPadding.y) / r;
      mCellSize.set(keepShape(height, mCellSize.y, mCellSize.x), height);
      const F32 c = F32(S32((n + F32(rows) - 1.0f) / F32(rows)));
      extent.x = 2.0f * mBorder.x + (c - 1.0f) * mCellSpacing.x + c * mCellSize.x +
                 2.0f * c * mCellPadding.x;
      columns = UnlimitedCells;
   }
   else
   {
      // The cells fill the control.
      columns = gx > 0.0f ? fixedCount(gx) : 1;
      // An axis that is not positive becomes a single row or column here.
      rows = gy > 0.0f ? fixedCount(gy) : 1;
      mBorder.set(mBorder.x * sx, mBorder.y * sy);
      mCellPadding.set(mCellPadding.x * sx, mCellPadding.y * sy);
      mCellSpacing.set(mCellSpacing.x * sx, mCellSpacing.y * sy);
      const F32 c = F32(columns);
      const F32 r = F32(rows);
      mCellSize.set((extent.x - 2.0f * mBorder.x - (c - 1.0f) * mCellSpacing.x -
                     2.0f * c * mCellPadding.x) / c,
                    (extent.y - 2.0f * mBorder.y - (r - 1.0f) * mCellSpacing.y -
                     2.0f * r * mCellPadding.y) / r);
   }

   // The view is only a lower bound: a grid larger than it keeps its own extent.
   const Point2F view = findHolderView();
   extent.set(std::max(extent.x, view.x), std::max(extent.y, view.y));
   Parent::resize(newPosition, extent);

   const Point2F step = mCellPadding * 2.0f + mCellSpacing + mCellSize;
   S32 column = 0;
   S32 row = 0;
   for (U32 i = 0; i < size(); ++i)
   {
      if (!takesCell(at(i)))
         continue;
      // The cast relies on takesCell() having checked the type. With step 50, border 4 and padding
      // 1, column 2 starts at 100 + 4 + 1 = 105.
      static_cast<GuiControl*>(at(i))->resize(
         Point2F(F32(column) * step.x + mBorder.x + mCellPadding.x,
                 F32(row) * step.y + mBorder.y + mCellPadding.y),
         mCellSize);
      // The outer index is tested first, so once it reaches its limit neither index moves again.
      // In a 2 x 2 grid filled by rows, the fifth child and all after it land in column 0, row 2.
      if (mCellOrder == TopToBottomLeftToRight)
      {
         if (column < columns && ++row == rows)
         {
            row = 0;
            ++column;
         }
      }
      else if (row < rows && ++column == columns)
      {
         column = 0;
         ++row;
      }
   }
}

// --- drawing ------------------------------------------------------------------------------------

void GuiGridCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   const RectF bounds(offset, mBounds.extent);
   drawContainerBackground(mBackgroundTexture.getObject(), mBackgroundColor, mBackgroundTileMode,
                           bounds, mBorder,
                           Point2F(F32(mBackgroundTexture.getWidth()) * mTileScale.x,
                                   F32(mBackgroundTexture.getHeight()) * mTileScale.y));

   // An alpha of 0 turns the cell backdrops off even when a cell texture is set.
   if (mCellBackgroundColor.alpha != 0 && mCellSize.x > 0.0f && mCellSize.y > 0.0f)
   {
      const Point2F step = mCellPadding * 2.0f + mCellSpacing + mCellSize;
      const Point2F cell = mCellPadding * 2.0f + mCellSize;
      const S32 columns = backdropCount(mGridSize.x, mBounds.extent.x - 2.0f * mBorder.x, step.x);
      const S32 rows = backdropCount(mGridSize.y, mBounds.extent.y - 2.0f * mBorder.y, step.y);
      const TextureObject* texture = mCellBackgroundTexture.getObject();
      for (S32 row = 0; row < rows; ++row)
         for (S32 column = 0; column < columns; ++column)
         {
            // The backdrop covers the cell and its padding but not the spacing, so the control's
            // background shows between cells.
            const RectF rect(offset + mBorder +
                                Point2F(F32(column) * step.x, F32(row) * step.y),
                             cell);
            if (texture)
               drawBitmapStretch(texture, rect, FlipNone, 0.0f, false, -1, &mCellBackgroundColor);
            else
               drawRectFill(rect, mCellBackgroundColor);
         }
   }

   // Drawn last so that the children lie over the backdrops.
   renderChildControls(offset, updateRect);
}

// --- script methods -------------------------------------------------------------------------------

ConsoleMethod(GuiGridCtrl, refreshGrid, void, 2, 2, "()") { object->refreshGrid(); }
