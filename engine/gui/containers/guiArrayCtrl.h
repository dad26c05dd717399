#pragma once
// Two containers that place their children by rule on every resize:
//
// GuiControlArrayControl: a table of `colCount` columns whose widths come
// from `colSizes` (-1: the rest of the width), filled row by row in child
// order.  Rows are `rowSize` high, or (-1) each child keeps its height and
// the children stack down one column.  Columns the list does not reach, and
// those after a -1 column, are 0 wide at the right edge.
//
// GuiRadialArrayCtrl: children centred on a circle of radius `scale` (times
// the resolution scale) round the control's centre, `angle` degrees apart,
// spread evenly either side of straight up and going clockwise.

#include "gui/core/guiControl.h"

class GuiControlArrayControl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiControlArrayControl() = default;

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiControlArrayControl);

   void inspectPostApply() override;
   void resize(const Point2F& newPosition, const Point2F& newExtent) override;

protected:
   S32 mCols = 0;
   Vector<S32> mColumnSizes;
   S32 mRowSize = 30;
   S32 mRowSpacing = 2;
   S32 mColSpacing = 0;
};

class GuiRadialArrayCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiRadialArrayCtrl() = default;

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiRadialArrayCtrl);

   void inspectPostApply() override;
   void addObject(SimObject* object) override;
   void resize(const Point2F& newPosition, const Point2F& newExtent) override;

protected:
   F32 mAngle = 0.0f;
   S32 mScale = 10;
};
