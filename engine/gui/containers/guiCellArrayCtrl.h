#pragma once
// GuiArrayCtrl: the base of every control that shows a grid of equal cells
// (text lists, trees, the editors' grids).
//
// It owns the grid geometry (`size` columns x rows, held as floats, each cell
// `cellSize` units), the selected cell and the cell under the mouse; it turns
// mouse points into cells, moves the selection with the keyboard, scrolls a
// cell into view inside an enclosing GuiScrollCtrl and draws by calling one
// hook per visible cell, already clipped to that cell.  Subclasses override
// the hooks; the defaults draw a checker board that shows a missing override.
//
// Cell (c, r) covers (headerDim.x + c * cellSize.x, headerDim.y + r *
// cellSize.y) of extent cellSize in the control's own coordinates.  A
// selection with any component -1 means none.  Out-of-range cells never
// report errors: selecting one clears the selection.
//
// Such a control normally sits alone in a scroll control: it sizes itself to
// the whole grid (setSize) and lets the scroll control clip and scroll it.

#include "gui/core/guiControl.h"

class GFont;

class GuiArrayCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiArrayCtrl();
   ~GuiArrayCtrl() override;

   DECLARE_CONOBJECT(GuiArrayCtrl);

   // --- GuiControl ------------------------------------------------------------------------

   bool onWake() override;
   void onSleep() override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   void onRightMouseDown(const GuiEvent& event) override;
   bool onKeyDown(const GuiEvent& event) override;

   // --- the grid's own hooks (subclasses append theirs after these) ----------------------

   /// A cell became selected: script "onSelect" (column, row), then `Command`.
   virtual void onCellSelected(Point2I cell);
   /// The mouse-over cell was worked out again.
   virtual void onCellHighlighted(Point2I cell);
   /// The cell under the cursor changed: raised on enter, move and leave,
   /// with (-1, -1) once the cursor is off the cells.
   virtual void onHoverCell(Point2I cell) {}
   /// Stores the grid size and sizes the control to the whole grid.
   virtual void setSize(Point2F newSize);
   virtual void onRenderColumnHeaders(Point2F offset, Point2F parentOffset, Point2F headerDim);
   virtual void onRenderRowHeader(Point2F offset, Point2F parentOffset, Point2F headerDim,
                                  Point2I cell);
   virtual void onRenderCell(Point2F offset, Point2I cell, bool selected, bool mouseOver);

   // --- selection and scrolling ------------------------------------------------------------

   /// Selects an in-grid cell (scrolling it into view, raising onCellSelected
   /// even when it was selected already); any other cell clears the selection
   /// silently and gives false.
   bool setSelectedCell(Point2I cell);
   Point2I getSelectedCell() const { return mSelectedCell; }
   /// The least scroll of a parent scroll control that shows the cell;
   /// nothing under any other parent or for a negative cell.  False when the
   /// scroll's script deleted this control.
   bool scrollCellVisible(Point2I cell);
   void scrollSelectionVisible() { scrollCellVisible(mSelectedCell); }
   void getRowScrollInfo(S32& cellHeight, S32& rowCount) const;

   const Point2F& getGridSize() const { return mSize; }
   const Point2F& getCellSizeRef() const { return mCellSize; }
   Point2I getMouseOverCell() const { return mMouseOverCell; }

protected:
   /// The cell under a canvas point; a component left of / above the grid is -1.
   Point2I cellAt(const Point2F& canvasPoint) const;
   bool isInGrid(Point2I cell) const;
   void updateCell(Point2I cell);
   /// Active, awake and visible: the state in which the control takes input.
   bool takesInput() const { return mActive && mAwake && mVisible; }

   Point2F mHeaderDim{0, 0};
   Point2F mSize{5, 30};
   Point2F mCellSize{80, 30};
   Point2I mSelectedCell{-1, -1};
   Point2I mMouseOverCell{-1, -1};
   GFont* mFont = nullptr;  ///< the profile's font, one reference while awake
};
