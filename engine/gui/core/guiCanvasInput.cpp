// GuiCanvas: input routing.  Keys go to the first responder, Tab moves and
// the accelerator table; the mouse goes to the mouse-locked control or to
// the modal control under the cursor, with enter and leave notices and click
// counting; the logical pad goes to the navigation focus.
//
// Mouse input is routed only while the cursor is on.  A control under the
// cursor counts only when a visible cursor would show over it (its own or
// the default cursor, with some alpha) unless hidden-cursor filtering is off.
#include "gui/core/guiCanvas.h"

#include "console/console.h"
#include "platform/gameInterface.h"
#include "platform/platformTime.h"
#include "platformSDL/platformInput.h"
#include "platformSDL/platformVideo.h"

#include <cmath>

namespace {

/// Set by enableZorlaCrAPHack: every left release then calls the script
/// function "applyCrapColor".
bool sCallApplyCrapColor = false;

constexpr U32 LeftButton = 0;
constexpr U32 RightButton = 1;
constexpr U32 MiddleButton = 2;

/// Double clicks: the longest gap between two presses, in virtual ms.
constexpr U32 LeftDoubleClickTime = 500;
// Applies to right and middle presses. A gap exactly as long as the limit still counts as a
// repeated click.
constexpr U32 OtherDoubleClickTime = 50;

/// The smallest cursor movement that counts.
constexpr F32 MinCursorStep = 1.1920929e-7f;

/// Accelerators match the event's modifiers with each left/right pair
/// completed (either shift gives both shift bits); meta is left alone.
U32 completeModifierPairs(U32 modifiers)
{
   // Only a pair the event already touches is filled in: with the left shift held alone, the mask
   // test is non-zero and both shift bits are set, while the ctrl and alt bits stay clear. Bits
   // outside the three pairs pass through unchanged.
   U32 match = modifiers;
   for (U32 pair : {U32(InputModShift), U32(InputModCtrl), U32(InputModAlt)})
      if (modifiers & pair)
         match |= pair;
   return match;
}

// The last valid pixel is size - 1: in a window 1280 wide, 1300 becomes 1279 and -5 becomes 0. A
// size of 0 or 1 pins the result to 0. A NaN fails both comparisons and comes back as NaN, which
// the caller for relative motion relies on to drop it.
F32 clampToWindow(F32 value, S32 size)
{
   const F32 limit = size > 1 ? F32(size - 1) : 0.0f;
   return value < 0.0f ? 0.0f : value > limit ? limit : value;
}

} // namespace

ConsoleFunction(enableZorlaCrAPHack, void, 2, 2, "enableZorlaCrAPHack(bool)")
{
   sCallApplyCrapColor = strToBool(argv[1]);
}

// --- input records ---------------------------------------------------------------------------

bool GuiCanvas::processInputEvent(const InputEvent& event)
{
   // The responder sees the raw record before any device check, so it can swallow mouse and pad
   // input as well as keys, even while the cursor is off.
   if (GuiControl* responder = mFirstResponder)
      if (responder->onInputEvent(event))
         return true;

   switch (event.deviceType)
   {
   case KeyboardDeviceType:
   {
      // mLastEvent is shared by all devices and only partly overwritten here: a key event still
      // carries the mouse point and click count left by earlier input.
      mLastEvent.ascii = event.ascii;
      mLastEvent.modifier = event.modifier;
      mLastEvent.keyCode = U8(event.objInst);
      // Used only for the accelerator lookup; the responder and the Tab test work with the
      // modifiers as they arrived.
      const U32 match = completeModifierPairs(event.modifier);

      if (event.action == InputActionMake)
      {
         // Read again because onInputEvent above may have moved or cleared the first responder.
         GuiControl* responder = mFirstResponder;
         if (responder && responder->isVisibleInTree() && responder->onKeyDown(mLastEvent))
            return true;
         if (mCursorEnabled && event.objInst == KEY_TAB && !empty())
         {
            // Any shift combination goes backwards, but forwards needs no modifier at all, so
            // ctrl+Tab falls through to the accelerators. So does a Tab that finds nowhere to go.
            if (event.modifier & InputModShift)
            {
               if (tabPrev())
                  return true;
            }
            else if (event.modifier == 0 && tabNext())
               return true;
         }
         const S32 entry = findAccelerator(event.objInst, match);
         if (entry < 0)
            return false;
         mAcceleratorMap[entry].ctrl->acceleratorKeyPress(mAcceleratorMap[entry].index);
         return true;
      }
      if (event.action == InputActionBreak)
      {
         // Unlike the press, the release is offered even to a responder that is no longer visible,
         // so a control hidden while a key is held still learns that it came up.
         if (GuiControl* responder = mFirstResponder)
            if (responder->onKeyUp(mLastEvent))
               return true;
         const S32 entry = findAccelerator(event.objInst, match);
         if (entry < 0)
            return false;
         mAcceleratorMap[entry].ctrl->acceleratorKeyRelease(mAcceleratorMap[entry].index);
         return true;
      }
      if (event.action == InputActionRepeat)
      {
         // The order is the reverse of a press: an accelerator wins over the responder here, and
         // each repeat fires its press handler again without a release in between.
         const S32 entry = findAccelerator(event.objInst, match);
         if (entry >= 0)
            mAcceleratorMap[entry].ctrl->acceleratorKeyPress(mAcceleratorMap[entry].index);
         else if (GuiControl* responder = mFirstResponder)
            responder->onKeyRepeat(mLastEvent);
         // A held key never reaches the action maps as repeats.
         return true;
      }
      return false;
   }

   case MouseDeviceType:
   {
      // With the cursor off, mouse records are reported unconsumed and neither the cursor point
      // nor the button flags change.
      if (!mCursorEnabled)
         return false;
      mLastEvent.modifier = event.modifier;

      if (event.objType == INPUT_XAXIS || event.objType == INPUT_YAXIS)
      {
         const Point2I window = Video::getWindowSize();
         const bool horizontal = event.objType == INPUT_XAXIS;
         // A reference into mCursorPt, so each axis record moves one coordinate and leaves the
         // other alone.
         F32& coord = horizontal ? mCursorPt.x : mCursorPt.y;
         const F32 old = coord;
         const F32 moved = clampToWindow(old + event.fValue, horizontal ? window.x : window.y);
         // Clamped at the edge (or a motion that is not a number): nothing moved.
         if (!(std::fabs(moved - old) >= MinCursorStep))
            return true;
         // Must be stored before the conversion below, which reads mCursorPt to give the event its
         // canvas position.
         coord = moved;
         mLastEvent.mousePoint = Video::screenToGlobalCoord(mCursorPt);
         dispatchMouseMotion();
         return true;
      }
      if (event.objType == INPUT_ZAXIS)
      {
         // The wheel record has no position of its own, so the event takes the stored cursor
         // point. A value of exactly 0 is delivered as wheel up.
         mLastEvent.mousePoint = Video::screenToGlobalCoord(mCursorPt);
         if (event.fValue < 0.0f)
            rootMouseWheelDown(mLastEvent);
         else
            rootMouseWheelUp(mLastEvent);
         // Wheel bindings of the action maps still see it.
         return false;
      }
      if (event.objType != InputObjectButton)
         return false;

      mLastEvent.mousePoint = Video::screenToGlobalCoord(mCursorPt);
      // Any action other than a make is treated as a release. The three buttons are consumed even
      // when no control receives the event.
      const bool make = event.action == InputActionMake;
      switch (event.objInst)
      {
      case INPUT_BUTTON0:
         if (make)
         {
            // Counting has to come before the dispatch, since it writes the click count into the
            // mLastEvent that the control is handed.
            countClick(LeftButton);
            rootMouseDown(mLastEvent);
         }
         else
            rootMouseUp(mLastEvent);
         return true;
      case INPUT_BUTTON0 + 1:
         if (make)
         {
            countClick(RightButton);
            rootRightMouseDown(mLastEvent);
         }
         else
            rootRightMouseUp(mLastEvent);
         return true;
      case INPUT_BUTTON0 + 2:
         if (make)
         {
            countClick(MiddleButton);
            rootMiddleMouseDown(mLastEvent);
         }
         else
            rootMiddleMouseUp(mLastEvent);
         return true;
      default:
         return false;
      }
   }

   case LogicalPadDeviceType:
   {
      if (!isLogicalInterfaceEnabled())
         return false;
      // Key fields and mouse point are cleared so that the navigation handler does not see
      // leftovers from the keyboard or mouse. The zero point stays in mLastEvent until the next
      // mouse input sets it.
      mLastEvent.ascii = 0;
      mLastEvent.modifier = event.modifier;
      mLastEvent.keyCode = 0;
      mLastEvent.navigationCode = event.objInst;
      mLastEvent.mousePoint.set(0, 0);
      GuiControl* focus = mNavigationFocus;
      // Consumed only if there is a focus, it is visible in the tree and its handler accepts the
      // event.
      return focus && focus->isVisibleInTree() && focus->onNavigationEvent(mLastEvent);
   }

   default:
      return false;
   }
}

// Count and press time are shared by the buttons. Left presses at 1000, 1400 and 2000 ms, the
// first of them following a right press, give 1, 2 and 1: the gap of 400 is within 500, the gap of
// 600 is not. A right press after a left one starts again at 1 and clears the left flag, so the
// next left press also starts at 1.
void GuiCanvas::countClick(U32 button)
{
   const U32 now = getVirtualMilliseconds();
   // Unsigned subtraction, so the gap stays correct when the millisecond clock wraps past zero.
   const U32 sinceLast = now - mLastMouseDownTime;
   U8 count;
   if (button == LeftButton)
   {
      if (!mLeftMouseLast)
      {
         mLeftMouseLast = true;
         count = 1;
      }
      else
         count = sinceLast <= LeftDoubleClickTime ? U8(mLastMouseClickCount + 1) : 1;
   }
   else if (button == RightButton)
   {
      if (mLeftMouseLast)
      {
         mLeftMouseLast = false;
         count = 1;
      }
      else
         count = sinceLast <= OtherDoubleClickTime ? U8(mLastMouseClickCount + 1) : 1;
   }
   else
   {
      // Nothing sets the middle flag: a middle click counts on from the last
      // right or middle click.
      if (mMiddleMouseLast)
      {
         mMiddleMouseLast = false;
         count = 1;
      }
      else
         count = sinceLast <= OtherDoubleClickTime ? U8(mLastMouseClickCount + 1) : 1;
   }
   mLastMouseClickCount = count;
   mLastMouseDownTime = now;
   // Stays in mLastEvent until the next press, so the drags and the release that follow carry the
   // count of their press.
   mLastEvent.mouseClickCount = count;
}

// Takes an absolute window position, where the axis records add a relative step. There is no
// minimum step here: an event that repeats the same point is still dispatched.
void GuiCanvas::processMouseMoveEvent(const MouseMoveEvent& event)
{
   if (!mCursorEnabled)
      return;
   mLastEvent.modifier = event.modifier;
   // The position is clamped only when the preference is set to false; by default the point may
   // lie outside the window.
   mCursorPt.set(F32(event.xPos), F32(event.yPos));
   if (!Con::getBoolVariable("$pref::Gui::noClampVextorCursorToWindow", true))
   {
      const Point2I window = Video::getWindowSize();
      mCursorPt.set(clampToWindow(mCursorPt.x, window.x), clampToWindow(mCursorPt.y, window.y));
   }
   mLastEvent.mousePoint = Video::screenToGlobalCoord(mCursorPt);
   dispatchMouseMotion();
}

void GuiCanvas::dispatchMouseMotion()
{
   // With several buttons held, one handler runs per motion, in the order left, right, middle:
   // left and right together give a left drag only.
   if (mMouseButtonDown)
      rootMouseDragged(mLastEvent);
   else if (mMouseRightButtonDown)
      rootRightMouseDragged(mLastEvent);
   else if (mMouseMiddleButtonDown)
      rootMiddleMouseDragged(mLastEvent);
   else
      rootMouseMove(mLastEvent);
}

// --- the control under the cursor -------------------------------------------------------------

void GuiCanvas::findMouseControl(const GuiEvent& event)
{
   // Held through a SimObjectPtr because the handlers called below may delete the control; the
   // pointer then reads as null instead of dangling.
   SimObjectPtr<GuiControl> hit;
   if (mCursorEnabled && !empty())
   {
      hit = findHitControl(event.mousePoint, -1);
      if (hit)
      {
         // These are the values in force if the control does not change them: no cursor of its
         // own, which selects the default one, and shown.
         GuiCursor* cursor = nullptr;
         bool show = true;
         hit->getCursor(cursor, show, event);
         if (!cursor)
            cursor = mDefaultCursor;
         const bool visible = show && mShowCursor && cursor && cursor->mColor.alpha != 0;
         if (!visible && mFilterHiddenCursorEvents)
            hit = nullptr;
      }
   }
   // Also true when both are null, so moving across an area without a hit sends no notices.
   if (hit == mMouseControl)
      return;
   if (GuiControl* old = mMouseControl)
      old->onMouseLeave(event);
   // Recorded after the old control's leave notice and before the new one's enter notice, so a
   // handler for the latter already finds itself as the mouse control.
   mMouseControl = hit;
   if (GuiControl* entered = hit)
      entered->onMouseEnter(event);
}

void GuiCanvas::refreshMouseControl()
{
   // Works from the stored cursor point, so the control under a cursor that has not moved can be
   // found again.
   mLastEvent.mousePoint = Video::screenToGlobalCoord(mCursorPt);
   findMouseControl(mLastEvent);
}

// --- mouse capture ------------------------------------------------------------------------------

void GuiCanvas::checkLockMouseMove(const GuiEvent& event)
{
   // With A locked and the cursor going A, B, C, A, A gets a leave at the first step and an enter
   // at the last; B and C get nothing. The cursor's visibility is not considered here, unlike in
   // findMouseControl.
   SimObjectPtr<GuiControl> hit(findHitControl(event.mousePoint, -1));
   if (hit == mMouseControl)
      return;
   if (mMouseControl == mMouseCapturedControl)
   {
      if (GuiControl* locked = mMouseCapturedControl)
         locked->onMouseLeave(event);
   }
   else if (hit && hit == mMouseCapturedControl)
      hit->onMouseEnter(event);
   // Updated even when no notice went out, since the next call compares against it to detect a
   // crossing.
   mMouseControl = hit;
}

void GuiCanvas::mouseLock(GuiControl* lockingControl)
{
   // The first lock wins: a second request is ignored, even from another control, until the holder
   // unlocks.
   if (mMouseCapturedControl || !lockingControl)
      return;
   mMouseCapturedControl = lockingControl;
   if (GuiControl* current = mMouseControl; current && current != lockingControl)
   {
      // A copy, so that refreshing the point does not alter mLastEvent. The stored point may be
      // stale, for instance zeroed by pad input.
      GuiEvent event = mLastEvent;
      event.mousePoint = Video::screenToGlobalCoord(mCursorPt);
      current->onMouseLeave(event);
   }
}

void GuiCanvas::mouseUnlock(GuiControl* lockingControl)
{
   // Only the holder can release the lock; a call from any other control does nothing.
   if (!lockingControl || lockingControl != mMouseCapturedControl)
      return;
   GuiEvent event = mLastEvent;
   event.mousePoint = Video::screenToGlobalCoord(mCursorPt);
   SimObjectPtr<GuiControl> hit(findHitControl(event.mousePoint, -1));
   // Compared with the locked control rather than mMouseControl: during the lock, a control under
   // the cursor was recorded without being told, so its enter notice is still owed now. If the
   // cursor is over the former holder, nothing is sent.
   if (hit != mMouseCapturedControl)
   {
      mMouseControl = hit;
      if (GuiControl* entered = hit)
         entered->onMouseEnter(event);
   }
   // Cleared last, so the lock still stands while onMouseEnter runs and a mouseLock call made from
   // there is ignored.
   mMouseCapturedControl = nullptr;
}

// --- dispatch --------------------------------------------------------------------------------------
//
// Locked: the locked control gets every event (moves and drags after the
// enter/leave check).  Otherwise the control under the cursor is found
// again and gets the event.  The wheel's handlers answer whether they took
// it; the canvas reports the wheel unconsumed whatever they say.

GuiControl* GuiCanvas::mouseTarget(const GuiEvent& event)
{
   if (GuiControl* locked = mMouseCapturedControl)
      return locked;
   // May send enter and leave notices before the event itself. The result can be null, and the
   // callers then drop the event.
   findMouseControl(event);
   return mMouseControl;
}

GuiControl* GuiCanvas::motionTarget(const GuiEvent& event)
{
   if (!mMouseCapturedControl)
      return mouseTarget(event);
   checkLockMouseMove(event);
   // Read again, because an enter or leave handler may have released the lock; null means that
   // this motion reaches nobody.
   return mMouseCapturedControl;
}

void GuiCanvas::rootMouseDown(const GuiEvent& event)
{
   // Set even if no control takes the press, so motion until the release is still dispatched as
   // drags.
   mMouseButtonDown = true;
   if (GuiControl* control = mouseTarget(event))
      control->onMouseDown(event);
}

void GuiCanvas::rootMouseUp(const GuiEvent& event)
{
   // Cleared before the dispatch, so a handler that asks mouseButtonDown() already sees the button
   // as up.
   mMouseButtonDown = false;
   if (GuiControl* control = mouseTarget(event))
      control->onMouseUp(event);
   if (sCallApplyCrapColor)
      Con::executef("applyCrapColor");
}

void GuiCanvas::rootMouseMove(const GuiEvent& event)
{
   if (GuiControl* control = motionTarget(event))
      control->onMouseMove(event);
}

void GuiCanvas::rootMouseDragged(const GuiEvent& event)
{
   if (GuiControl* control = motionTarget(event))
      control->onMouseDragged(event);
}

void GuiCanvas::rootRightMouseDown(const GuiEvent& event)
{
   mMouseRightButtonDown = true;
   if (GuiControl* control = mouseTarget(event))
      control->onRightMouseDown(event);
}

void GuiCanvas::rootRightMouseUp(const GuiEvent& event)
{
   mMouseRightButtonDown = false;
   if (GuiControl* control = mouseTarget(event))
      control->onRightMouseUp(event);
}

void GuiCanvas::rootRightMouseDragged(const GuiEvent& event)
{
   if (GuiControl* control = motionTarget(event))
      control->onRightMouseDragged(event);
}

void GuiCanvas::rootMiddleMouseDown(const GuiEvent& event)
{
   mMouseMiddleButtonDown = true;
   if (GuiControl* control = mouseTarget(event))
      control->onMiddleMouseDown(event);
}

void GuiCanvas::rootMiddleMouseUp(const GuiEvent& event)
{
   mMouseMiddleButtonDown = false;
   if (GuiControl* control = mouseTarget(event))
      control->onMiddleMouseUp(event);
}

void GuiCanvas::rootMiddleMouseDragged(const GuiEvent& event)
{
   if (GuiControl* control = motionTarget(event))
      control->onMiddleMouseDragged(event);
}

void GuiCanvas::rootMouseWheelUp(const GuiEvent& event)
{
   if (GuiControl* control = mouseTarget(event))
      control->onMouseWheelUp(event);
}

void GuiCanvas::rootMouseWheelDown(const GuiEvent& event)
{
   if (GuiControl* control = mouseTarget(event))
      control->onMouseWheelDown(event);
}

// --- Tab ---------------------------------------------------------------------------------------------

bool GuiCanvas::tabNext()
{
   if (empty())
      return false;
   // Tab moves stay within the last child, the top-most one, so focus does not wander into the
   // screens beneath a dialog.
   GuiControl* top = static_cast<GuiControl*>(last());
   GuiControl* responder = mFirstResponder;
   GuiControl* next = top->findNextTabable(responder, true);
   // Past the end of the order the search wraps to the first tabable control.
   if (!next)
      next = top->findFirstTabable();
   // If the only candidate already has the focus, this answers false and the key press goes on to
   // the accelerators.
   if (!next || next == responder)
      return false;
   next->setFirstResponder();
   return true;
}

bool GuiCanvas::tabPrev()
{
   if (empty())
      return false;
   GuiControl* top = static_cast<GuiControl*>(last());
   SimObjectPtr<GuiControl> responder(mFirstResponder);
   GuiControl* prev = top->findPrevTabable(responder, true);
   // Mirrors tabNext: before the first control the search wraps to the last one.
   if (!prev)
      prev = top->findLastTabable(true);
   if (!prev || prev == responder)
      return false;
   prev->setFirstResponder();
   if (GuiControl* old = responder)
      old->onLoseFirstResponder();
   return true;
}
