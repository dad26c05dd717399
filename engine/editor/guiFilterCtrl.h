#pragma once
// GuiFilterCtrl: edits a response curve, a row of control points spaced
// evenly from left to right, each with a value 0..1 that the user drags up or
// down.  It draws the points, the identity line and the Catmull-Rom curve
// through the points (mirrored end points make two points a straight line).
// Script reads and writes the values and may run "Command" when the user
// lets go of a point.
//
// Setting controlPoints from script turns the values into the identity of
// that many points at the next wake or frame.  With one point the curve reads
// 0 and the mouse always picks it; with none only the frame is drawn.  Counts
// outside 0..MaxPoints are limited at that reset (a curve of a billion points
// would exhaust memory and never finish drawing).

#include "gui/core/guiControl.h"
#include "platform/tVector.h"

class GuiFilterCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   static constexpr S32 MaxPoints = 65536;

   GuiFilterCtrl();

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiFilterCtrl);

   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;
   void onPreRender() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;

   /// The curve at t (limited to 0..1), itself limited to 0..1.
   F32 evaluate(F32 t) const;
   void identity();
   void set(const Vector<F32>& values);
   const Vector<F32>& get() const { return mFilter; }
   S32 getHitPoint() const { return mCurHitPoint; }

private:
   /// Resets the values to the identity when their count is not controlPoints.
   bool matchControlPoints();
   F32 valueAtHeight(F32 localY) const;

   S32 mControlPoints = 7;
   S32 mCurHitPoint = -1;
   Vector<F32> mFilter;
};
