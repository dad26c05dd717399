#pragma once
// GuiGridCtrl: lays its visible children out in a grid of equal cells.
//
// `gridSize` gives the columns (x) and rows (y).  With both fixed (or
// neither), the cells share the control's extent.  With the columns fixed
// and the rows open (y < 0) the cell width follows from the width, the cell
// keeps its shape, and the control's height grows to hold every visible
// child; the rows-fixed case is the same along the other axis.  A grid held
// by a pan or scroll control is never smaller than that control's view.
//
// Each cell is `cellSize` plus `cellPadding` on both sides; cells are
// `cellSpacing` apart and `border` in from the control's edges.  Border,
// padding and spacing scale with the control when it is resized.  Children
// fill the cells in `cellOrder`; once the grid is full, every further child
// goes to the one cell just past the last row (or column).

#include "dgl/textureManager.h"
#include "gui/core/guiControl.h"
#include "math/mColor.h"

class GuiGridCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   enum CellOrder : S32
   {
      LeftToRightTopToBottom = 0,
      TopToBottomLeftToRight = 1,
   };
   /// The rows (or columns) of a grid that grows are not limited.
   static constexpr S32 UnlimitedCells = 4096;

   GuiGridCtrl();

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiGridCtrl);

   void inspectPostApply() override;
   void addObject(SimObject* object) override;
   void removeObject(SimObject* object) override;
   void resize(const Point2F& newPosition, const Point2F& newExtent) override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;

   /// Lays the children out again at the current position and extent.
   void refreshGrid() { resize(mBounds.point, mBounds.extent); }

   const Point2F& getCellSize() const { return mCellSize; }

   // The program may set the textures without naming a file.
   void setBackgroundTexture(const TextureRef& texture);
   void setCellBackgroundTexture(const TextureRef& texture);

private:
   /// The extent of the pan or scroll control's view that holds the grid;
   /// (0, 0) for any other parent.
   Point2F findHolderView() const;


   Point2F mGridSize{4, 4};
   Point2F mCellSize{32, 32};
   Point2F mBorder{0, 0};
   Point2F mCellPadding{0, 0};
   Point2F mCellSpacing{0, 0};
   S32 mCellOrder = LeftToRightTopToBottom;
   StringTableEntry mBackgroundImageName;
   ColorI mBackgroundColor{255, 255, 255, 255};
   S32 mBackgroundTileMode = 0;
   StringTableEntry mCellBackgroundImageName;
   ColorI mCellBackgroundColor{255, 255, 255, 255};

   TextureRef mBackgroundTexture;
   TextureRef mCellBackgroundTexture;
   Point2F mTileScale{1, 1};  ///< the Tile background's tiles follow the control's size
};
