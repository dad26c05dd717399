// GuiEditCtrl: drawing, the knobs, the mouse, the cursor and the keys.
//
// A knob is "at" a column c when (x - c) truncated toward zero lies within
// ±3, likewise for rows; knobs are tested corners and edge middles first
// (5, 4, 6, 9, 8, 10, then 1, 2), the first match winning.
#include "editor/guiEditCtrl.h"

#include "console/sim.h"
#include "gui/core/guiTypes.h"
#include "platformSDL/platformInput.h"
#include "render/draw2D.h"

#include <algorithm>
#include <cmath>

namespace {

// Draws the editing marks and turns mouse and key events into selection changes and resizes. A
// press picks the mouse mode: sizing on a knob, moving on a selected control, a selection
// rectangle on the add set, or plain selection elsewhere. Drags act on that mode and the release
// completes it and returns to plain selection. mLastMousePos, in editor coordinates, links the
// three steps, and the knob lines computed here serve drawing and hit testing alike. Controls
// under the mouse get each left-button event first and may consume it, and the editor is checked
// again after calls that can run script.
struct KnobLines
{
   S32 lx, rx, cx, ty, by, cy;
};

// The far lines lie on the last unit inside the rectangle, hence the -1. A rectangle at (10, 20)
// sized 100 by 50 gives columns 10, 59 and 109 and rows 20, 44 and 69. The result is in whatever
// coordinates the rectangle came in: local for hit tests, global for drawing.
KnobLines knobLines(const RectF& rect)
{
   KnobLines k;
   k.lx = S32(rect.point.x);
   k.rx = S32(rect.point.x + rect.extent.x - 1);
   k.cx = (k.lx + k.rx) >> 1;
   k.ty = S32(rect.point.y);
   k.by = S32(rect.point.y + rect.extent.y - 1);
   k.cy = (k.ty + k.by) >> 1;
   return k;
}

bool near(F32 point, S32 line)
{
   const S32 d = S32(point - F32(line));
   return d >= -3 && d <= 3;
}

} // namespace

S32 GuiEditCtrl::hitTestKnobs(const Point2F& point, const RectF& rect)
{
   const KnobLines k = knobLines(rect);
   const struct
   {
      S32 x, y, edges;
   } knobs[] = {
      {k.lx, k.ty, EdgeLeft | EdgeTop},     {k.cx, k.ty, EdgeTop},
      {k.rx, k.ty, EdgeRight | EdgeTop},    {k.lx, k.by, EdgeLeft | EdgeBottom},
      {k.cx, k.by, EdgeBottom},             {k.rx, k.by, EdgeRight | EdgeBottom},
      {k.lx, k.cy, EdgeLeft},               {k.rx, k.cy, EdgeRight},
   };
   // Order matters once knobs overlap: on a 4 by 4 rectangle at the origin, point (2, 2) is near
   // them all and gives 5, the top left corner.
   for (const auto& knob : knobs)
      if (near(point.x, knob.x) && near(point.y, knob.y))
         return knob.edges;
   return 0;
}

RectF GuiEditCtrl::localRect(GuiControl* control) const
{
   // Goes through global coordinates because the control's own position is relative to its parent,
   // which may be nested well below the root.
   return RectF(globalToLocalCoord(control->getGlobalPosition()), control->getExtent());
}

// The root must be set; the mouse handlers test it before coming here.
GuiControl* GuiEditCtrl::hitControl(const Point2F& localPoint)
{
   return mRootControl->findHitControl(localPoint,
                                       mCurrentAddSet ? mCurrentAddSet->getLayer() : -1);
}

// --- drawing ----------------------------------------------------------------------------------

void GuiEditCtrl::drawKnob(const Point2F& point, const ColorI& outline, const ColorI& fill)
{
   // The 5 unit fill sits inside a 7 unit outline reaching 3 units either side of the point, about
   // the area that near accepts.
   drawRectFill(RectF(point.x - 2, point.y - 2, 5, 5), fill);
   drawRect(RectF(point.x - 3, point.y - 3, 7, 7), outline);
}

// Works in global coordinates. Guide lines run from the rectangle's edges to the canvas's top and
// left and to the editor's far corner; the tests skip a line that would have no length or run
// backwards.
void GuiEditCtrl::drawKnobs(const RectF& rect, const ColorI& outline, const ColorI& fill)
{
   const KnobLines k = knobLines(rect);
   // The guides towards the top and left are more opaque than those towards the bottom and right.
   const ColorI green(0, 255, 0, 153), lightGreen(0, 255, 0, 76);
   if (k.lx > 0 && k.ty > 0)
   {
      drawLine(0, k.ty, k.lx, k.ty, green);
      drawLine(k.lx, 0, k.lx, k.ty, green);
   }
   if (k.lx > 0 && k.by > 0)
      drawLine(0, k.by, k.lx, k.by, green);
   if (k.rx > 0 && k.ty > 0)
      drawLine(k.rx, 0, k.rx, k.ty, green);

   // The extent is the editor's own far corner in local coordinates, so converting it gives the
   // global end of the lower and right guides.
   const Point2F farCorner = localToGlobalCoord(mBounds.extent);
   const S32 ex = S32(farCorner.x), ey = S32(farCorner.y);
   if (k.lx < ex && k.by < ey)
      drawLine(k.lx, k.by, k.lx, ey, lightGreen);
   if (k.rx < ex && k.by < ey)
   {
      drawLine(k.rx, k.by, k.rx, ey, lightGreen);
      drawLine(k.rx, k.by, ex, k.by, lightGreen);
   }
   if (k.rx < ex && k.ty < ey)
      drawLine(k.rx, k.ty, ex, k.ty, lightGreen);

   // Drawn after the guides so that the knobs stay on top of them.
   const Point2I at[] = {{k.lx, k.ty}, {k.lx, k.cy}, {k.lx, k.by}, {k.rx, k.ty},
                         {k.rx, k.cy}, {k.rx, k.by}, {k.cx, k.ty}, {k.cx, k.by}};
   for (const Point2I& p : at)
      drawKnob(Point2F(F32(p.x), F32(p.y)), outline, fill);
}

void GuiEditCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   const bool focused = isFirstResponder();
   if (mActive)
   {
      if (GuiControl* addSet = mCurrentAddSet)
      {
         const Point2F p = addSet->getGlobalPosition();
         const Point2F& s = addSet->getExtent();
         const ColorI frames[] = {ColorI(0, 0, 128, 140), ColorI(0, 0, 128, 140),
                                  ColorI(0, 255, 0, 140), ColorI(255, 255, 0, 140),
                                  ColorI(255, 255, 0, 140)};
         // Five nested frames, each one unit further in: for an add set 100 wide the widths are
         // 104, 102, 100, 98 and 96, the third lying exactly on its bounds.
         for (S32 i = 0; i < 5; ++i)
            drawRect(RectF(p.x - 2 + F32(i), p.y - 2 + F32(i), s.x + 4 - 2 * F32(i),
                           s.y + 4 - 2 * F32(i)),
                     frames[i]);
      }
      const std::vector<GuiControl*> selection = getSelection();
      const bool several = selection.size() > 1;
      const ColorI white(255, 255, 255, 255), black(0, 0, 0, 255), grey(128, 128, 128, 255);
      // A single control gets a white outline and black fill, several get the reverse, and the
      // fill turns grey while the editor lacks the keyboard focus.
      const ColorI outline = several ? black : white;
      const ColorI fill = !focused ? grey : (several ? white : black);
      for (GuiControl* control : selection)
         drawKnobs(RectF(control->getGlobalPosition(), control->getExtent()), outline, fill);

      if (mMouseMode == ModeDragSelect)
      {
         // The anchor and the mouse may lie either way round, so the smaller coordinate is the
         // corner. The + 1 counts both end units: from 10 to 30 is 21 wide. Both points are local,
         // so offset is added for drawing.
         const Point2F corner(std::min(mSelectionAnchor.x, mLastMousePos.x),
                              std::min(mSelectionAnchor.y, mLastMousePos.y));
         const Point2F extent(std::fabs(mSelectionAnchor.x - mLastMousePos.x) + 1,
                              std::fabs(mSelectionAnchor.y - mLastMousePos.y) + 1);
         drawRect(RectF(corner + offset, extent), white);
      }
   }
   renderChildControls(offset, updateRect);
}

// --- the mouse --------------------------------------------------------------------------------

void GuiEditCtrl::onMouseDown(const GuiEvent& event)
{
   if (!mActive)
   {
      Parent::onMouseDown(event);
      return;
   }
   if (!mRootControl)
      return;
   setFirstResponder();
   mouseLock();
   // Stored before the knob test and used as the base for the first drag step.
   mLastMousePos = globalToLocalCoord(event.mousePoint);

   std::vector<GuiControl*> selection = getSelection();
   if (selection.size() == 1)
   {
      // A knob of the single selection wins over any control under it.
      const S32 edges = hitTestKnobs(mLastMousePos, localRect(selection[0]));
      if (edges)
      {
         mSizingEdges = edges;
         mMouseMode = ModeSize;
         return;
      }
   }

   // A fresh or just activated editor has no add set; the root becomes it here.
   if (!mCurrentAddSet)
      mCurrentAddSet = mRootControl;
   // Both references are needed because onMouseDownEditor and the callbacks below may delete the
   // control or the editor.
   SimObjectPtr<GuiControl> hit(hitControl(mLastMousePos));
   SimObjectPtr<GuiEditCtrl> self(this);
   const bool consumed = hit->onMouseDownEditor(event, localToGlobalCoord(Point2F(0, 0)));
   // A consumed press ends here, leaving the selection and the mouse mode unchanged.
   if (!self || consumed || !hit || !mRootControl)
      return;

   const bool shift = (event.modifier & ShiftMask) != 0;
   if (isSelected(hit))
   {
      if (shift)
      {
         // Reported while the control is still in the selection; removal follows only if the
         // editor survives.
         if (!report("onRemoveSelected", hit))
            return;
         removeSelection(hit);
         mMouseMode = ModeSelect;
      }
      else
      {
         // Start positions are kept for the axis lock in onMouseDragged. The press point is
         // global, unlike mLastMousePos.
         mDragBeginPoint = event.mousePoint;
         mDragBeginPositions.clear();
         for (GuiControl* control : getSelection())
            mDragBeginPositions.push_back({control, control->getPosition()});
         mMouseMode = ModeMove;
      }
      return;
   }
   if (hit == mCurrentAddSet)
   {
      // Shift keeps the current selection, so the rectangle adds to it.
      if (!shift && !clearWithReport())
         return;
      mMouseMode = ModeDragSelect;
      mSelectionAnchor = mLastMousePos;
      return;
   }
   // A control selected by this press is not dragged by it: moving needs a new press on a control
   // already selected.
   mMouseMode = ModeSelect;
   // Shift extends the selection only within the add set. Elsewhere the press falls through and
   // replaces the selection, which keeps it inside one container.
   if (shift && hit->getParent() == mCurrentAddSet)
   {
      appendWithReport(hit);
      return;
   }
   if (hit == mRootControl)
      return;
   // The container is switched before the callbacks, so script in onClearSelected already sees the
   // new add set.
   mCurrentAddSet = hit->getParent();
   if (clearWithReport() && hit)
      appendWithReport(hit);
}

void GuiEditCtrl::onMouseDragged(const GuiEvent& event)
{
   if (!mActive)
   {
      Parent::onMouseDragged(event);
      return;
   }
   if (!mRootControl)
      return;
   if (!mCurrentAddSet)
      mCurrentAddSet = mRootControl;
   const Point2F mouse = globalToLocalCoord(event.mousePoint);
   SimObjectPtr<GuiEditCtrl> self(this);
   GuiControl* hit = hitControl(mouse);
   if (hit->onMouseDraggedEditor(event, localToGlobalCoord(Point2F(0, 0))) || !self)
      return;

   // Read after the hit control had its turn, since that call may have deleted selected controls.
   const std::vector<GuiControl*> selection = getSelection();
   if (mMouseMode == ModeSize)
   {
      if (selection.size() != 1 || !mCurrentAddSet)
         return;
      SimObjectPtr<GuiControl> control(selection[0]);
      // The control's position is relative to its container, so the mouse is converted into the
      // add set's coordinates.
      const Point2F q = mCurrentAddSet->globalToLocalCoord(event.mousePoint);
      const Point2F& oldPos = control->getPosition();
      const Point2F& oldExt = control->getExtent();
      const Point2F& minExt = control->getMinExtent();
      Point2F pos = oldPos, ext = oldExt;
      // Sizing by the left or top edge past the minimum keeps the far edge.
      auto sizeAxis = [&](F32 Point2F::*axis, S32 nearEdge, S32 farEdge) {
         if (mSizingEdges & nearEdge)
         {
            // With position 10, extent 50 and minimum 8, a near edge dragged to 55 would leave 5;
            // the extent becomes 8 and the position 52, so the far edge stays at 60.
            pos.*axis = q.*axis;
            ext.*axis = oldPos.*axis + oldExt.*axis - q.*axis;
            if (ext.*axis < minExt.*axis)
            {
               ext.*axis = minExt.*axis;
               pos.*axis = oldPos.*axis + oldExt.*axis - minExt.*axis;
            }
         }
         else if (mSizingEdges & farEdge)
            ext.*axis = std::max(minExt.*axis, q.*axis - oldPos.*axis);
      };
      // The axes are independent, so a corner knob, having one bit for each, sizes both in one
      // step.
      sizeAxis(&Point2F::x, EdgeLeft, EdgeRight);
      sizeAxis(&Point2F::y, EdgeTop, EdgeBottom);
      control->resize(pos, ext);
      if (!self || !control)
         return;
      if (mCurrentAddSet)
         mCurrentAddSet->childResized(control);
      // Raised on each sizing step, so script can follow the changing bounds during the drag.
      if (self && control)
         report("onSelect", control);
      return;
   }

   if (mMouseMode != ModeMove || selection.empty())
   {
      // The selection rectangle is drawn from this point, so it must follow the mouse although
      // nothing moves.
      mLastMousePos = mouse;
      return;
   }
   Point2F delta = mouse - mLastMousePos;
   if (event.modifier & ShiftMask)
   {
      // Axis lock: within 10 units of the press on one axis, every control
      // goes back to where it started on that axis.
      auto lockAxis = [&](bool vertical) {
         for (GuiControl* control : getSelection())
            for (const DragBegin& begin : mDragBeginPositions)
            {
               if (begin.control != control)
                  continue;
               Point2F pos = control->getPosition();
               F32& axis = vertical ? pos.y : pos.x;
               const F32 start = vertical ? begin.position.y : begin.position.x;
               // Controls already at their start are skipped, which avoids needless resizes and
               // the script they may run.
               if (axis != start)
               {
                  axis = start;
                  control->resize(pos, control->getExtent());
               }
               break;
            }
      };
      // Measured from the press and not from the last event. Close to the press both axes may be
      // locked, and then nothing moves.
      const F32 dy = event.mousePoint.y - mDragBeginPoint.y;
      if (dy > -10 && dy < 10)
      {
         lockAxis(true);
         delta.y = 0;
      }
      const F32 dx = event.mousePoint.x - mDragBeginPoint.x;
      if (self && dx > -10 && dx < 10)
      {
         lockAxis(false);
         delta.x = 0;
      }
      if (!self)
         return;
   }
   moveSelection(delta);
   // Advances by the movement applied, not to the mouse itself. Shift-dragging 5 units down from
   // the press leaves y where it was, so at 12 units the full 12 are applied and the control
   // catches up.
   if (self)
      mLastMousePos += delta;
}

void GuiEditCtrl::onMouseUp(const GuiEvent& event)
{
   if (!mActive)
   {
      Parent::onMouseUp(event);
      return;
   }
   if (!mRootControl)
      return;
   if (!mCurrentAddSet)
      mCurrentAddSet = mRootControl;
   SimObjectPtr<GuiEditCtrl> self(this);
   GuiControl* hit = hitControl(mLastMousePos);
   if (hit->onMouseUpEditor(event, localToGlobalCoord(Point2F(0, 0))) || !self)
      return;

   mouseUnlock();
   mDragBeginPoint.set(-1, -1);
   mDragBeginPositions.clear();
   mLastMousePos = globalToLocalCoord(event.mousePoint);

   if (mMouseMode == ModeDragSelect && mCurrentAddSet)
   {
      // The same rectangle that onRender drew during the drag.
      const RectF r(std::min(mSelectionAnchor.x, mLastMousePos.x),
                    std::min(mSelectionAnchor.y, mLastMousePos.y),
                    std::fabs(mSelectionAnchor.x - mLastMousePos.x) + 1,
                    std::fabs(mSelectionAnchor.y - mLastMousePos.y) + 1);
      auto inside = [&r](const Point2F& p) {
         // The far side is exclusive: a rectangle from 10 with extent 21 takes 10 up to but not
         // including 31.
         return r.point.x <= p.x && p.x < r.point.x + r.extent.x && r.point.y <= p.y &&
                p.y < r.point.y + r.extent.y;
      };
      // onAddSelected may add or delete children, so the walk uses a copy of safe references.
      std::vector<SimObjectPtr<GuiControl>> children;
      for (SimObject* child : *mCurrentAddSet.getObject())
         if (GuiControl* control = dynamic_cast<GuiControl*>(child))
            children.emplace_back(control);
      for (const SimObjectPtr<GuiControl>& child : children)
      {
         if (!child)
            continue;
         const Point2F topLeft = globalToLocalCoord(child->getGlobalPosition());
         // The last unit inside the child, matching the rectangle's inclusive size. Both corners
         // must be inside, so a partly covered child is not selected.
         const Point2F bottomRight = topLeft + child->getExtent() - Point2F(1, 1);
         // The isSelected test avoids a second entry for a control kept from before a Shift drag.
         if (inside(topLeft) && inside(bottomRight) && !isSelected(child) &&
             !appendWithReport(child))
            return;
      }
   }
   // On false the editor is gone, so the mode must not be reset.
   if (!reportSingle())
      return;
   setFirstResponder();
   mMouseMode = ModeSelect;
}

void GuiEditCtrl::onRightMouseDown(const GuiEvent& event)
{
   if (!mActive)
   {
      Parent::onRightMouseDown(event);
      return;
   }
   if (!mRootControl)
      return;
   setFirstResponder();
   SimObjectPtr<GuiControl> hit(
      mRootControl->findHitControl(globalToLocalCoord(event.mousePoint), mLayer - 1));
   // A right press on the add set keeps the selection; on another control it clears it and makes
   // that control the add set, where new controls will go.
   if (hit != mCurrentAddSet)
   {
      if (!clearWithReport() || !hit)
         return;
      mCurrentAddSet = hit.getObject();
   }
   GuiEvent copy = event;
   copy.mousePoint = mLastMousePos;
   hit->onRightMouseDownEditor(copy, localToGlobalCoord(Point2F(0, 0)));
}

// --- the cursor and keys ------------------------------------------------------------------------

bool GuiEditCtrl::findCursors()
{
   const struct
   {
      SimObjectPtr<GuiCursor>* field;
      const char* name;
   } cursors[] = {{&mDefaultCursor, "DefaultCursor"}, {&mLeftRightCursor, "LeftRightCursor"},
                  {&mUpDownCursor, "UpDownCursor"},   {&mNWSECursor, "NWSECursor"},
                  {&mNESWCursor, "NESWCursor"},       {&mMoveCursor, "MoveCursor"}};
   // One missing cursor makes the result false, but the loop goes on and fills in the rest.
   // Cursors already held are not looked up again, while a deleted one reads null and is.
   bool all = true;
   for (const auto& c : cursors)
      if (c.field->isNull())
      {
         GuiCursor* cursor = nullptr;
         Sim::findObject(c.name, cursor);
         *c.field = cursor;
         all = all && cursor;
      }
   return all;
}

void GuiEditCtrl::getCursor(GuiCursor*& cursor, bool& showCursor, const GuiEvent& lastEvent)
{
   showCursor = true;
   const std::vector<GuiControl*> selection = getSelection();
   // Without exactly one selected control and the full set of cursors, the caller's cursor is left
   // as it was.
   if (selection.size() != 1 || !findCursors())
      return;
   // While sizing, the edges stored at the press count, because the mouse may run off the knob
   // once the minimum extent is reached.
   const S32 edges = mMouseMode == ModeSize
                        ? mSizingEdges
                        : hitTestKnobs(globalToLocalCoord(lastEvent.mousePoint),
                                       localRect(selection[0]));
   GuiCursor* chosen = nullptr;
   switch (edges)
   {
   // Opposite corners share a diagonal and so a cursor: 5 with 10 here, 6 with 9 below.
   case EdgeLeft | EdgeTop:
   case EdgeRight | EdgeBottom: chosen = mNWSECursor; break;
   case EdgeRight | EdgeTop:
   case EdgeLeft | EdgeBottom: chosen = mNESWCursor; break;
   case EdgeLeft:
   case EdgeRight: chosen = mLeftRightCursor; break;
   case EdgeTop:
   case EdgeBottom: chosen = mUpDownCursor; break;
   default: break;
   }
   // A knob's cursor takes precedence over the move cursor.
   if (mMouseMode == ModeMove && !chosen)
      chosen = mMoveCursor;
   cursor = chosen;
}

bool GuiEditCtrl::onKeyDown(const GuiEvent& event)
{
   if (!mActive)
      return Parent::onKeyDown(event);
   // Ctrl keys are left to the editor's menus and accelerators.
   if (event.modifier & CtrlMask)
      return false;
   if (event.keyCode != KEY_BACKSPACE && event.keyCode != KEY_DELETE)
      return false;
   // onDelete runs before the deletion, so script can still read the selection; a false result
   // means the editor is gone and must not be used.
   if (callScript("onDelete"))
      deleteSelection();
   // The key counts as handled even when nothing was selected.
   return true;
}
