#pragma once
// GuiFrameSetCtrl: a table of frames whose children fill them in reading
// order, with draggable dividers between them.
//
// The table is two lists of offsets in the control's coordinates: the left
// edge of every column and the top edge of every row, ascending.  Frame
// (j, k) runs from (columns[j], rows[k]) to the next column's and row's
// offset less the divider width; the last column and row reach the control's
// right and bottom edges.  The divider strip of column t (t >= 1) is the
// `borderWidth` units left of columns[t], so dragging it moves columns[t].
//
// Each child has a frame record (kept in child order, made when the child
// joins): whether its dividers may move and the least extent its frame
// keeps when a divider is dragged.  Children beyond the last frame are
// parked 64 x 64 just past the bottom-right corner, out of sight.

#include "gui/core/guiControl.h"
#include "math/mColor.h"
#include "platform/tVector.h"

class GuiFrameSetCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   /// The values of `borderEnable`, `borderMovable` and the frame states.
   enum FrameState : S32
   {
      FrameStateOn = 0,
      FrameStateOff = 1,
      FrameStateAuto = 2,
   };
   /// What the pointer is over or dragging.
   enum Region : S32
   {
      VerticalDivider = 0,
      HorizontalDivider = 1,
      DividerIntersection = 2,
      NoRegion = 3,
   };

   struct FrameDetail
   {
      S32 borderEnable = FrameStateAuto;  ///< stored; drawing follows the control's field
      S32 borderMovable = FrameStateAuto;
      Point2F minExtent{0, 0};
   };

   GuiFrameSetCtrl();

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiFrameSetCtrl);

   void addObject(SimObject* object) override;
   void removeObject(SimObject* object) override;
   void getCursor(GuiCursor*& cursor, bool& showCursor, const GuiEvent& lastEvent) override;
   void resize(const Point2F& newPosition, const Point2F& newExtent) override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override { onMouseMove(event); }
   void onMouseLeave(const GuiEvent& event) override { onMouseMove(event); }

   /// Places the children in the frames; with balance the offsets are first
   /// spread evenly, without it the last frames are first pushed back inside
   /// the control as far as their least widths and heights need.
   void computeSizes(bool balance);

   S32 getColumnCount() const { return S32(mColumns.size()); }
   S32 getRowCount() const { return S32(mRows.size()); }
   /// The offset, or 0 with "Column index out of range".
   S32 getColumnOffset(S32 index) const;
   S32 getRowOffset(S32 index) const;
   /// Keeps the columns ascending: an offset past a neighbour is refused.
   void setColumnOffset(S32 index, S32 offset);
   void setRowOffset(S32 index, S32 offset);
   void addColumn();
   void addRow();
   void removeColumn();
   void removeRow();
   /// The record of child index, or none (outside the children).
   FrameDetail* findFrameDetail(S32 index);

private:
   /// The region under a local point, with the column and row of its dividers.
   S32 findHitRegion(const Point2F& point, S32& column, S32& row) const;
   /// Looks up the cursors that are still missing; true when all four exist.
   bool findCursors();
   /// Whether a child of the column (row) blocks its dividers.
   void findBlockedDividers(bool& columnBlocked, bool& rowBlocked) const;
   /// The least offset and the greatest one a divider may be dragged to.
   void findDividerRange(const Vector<S32>& offsets, S32 index, F32 extent, bool columns,
                         S32& low, S32& high) const;
   void endDrag();

   Vector<S32> mColumns;
   Vector<S32> mRows;
   S32 mBorderWidth = 4;
   ColorI mBorderColor{0, 0, 0, 0};
   S32 mBorderEnable = FrameStateAuto;
   S32 mBorderMovable = FrameStateAuto;
   bool mAutoBalance = false;
   S32 mFudgeFactor = 0;

   SimObjectPtr<GuiCursor> mMoveCursor;
   SimObjectPtr<GuiCursor> mUpDownCursor;
   SimObjectPtr<GuiCursor> mLeftRightCursor;
   SimObjectPtr<GuiCursor> mDefaultCursor;
   Vector<FrameDetail> mFrameDetails;

   S32 mCurHitRegion = NoRegion;
   S32 mCurVerticalHit = -1;    ///< column of the dragged divider
   S32 mCurHorizontalHit = -1;  ///< row of the dragged divider
   Point2F mLocOnDivider{0, 0}; ///< pointer minus divider offset when the drag began
};
