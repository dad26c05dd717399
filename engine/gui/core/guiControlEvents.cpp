// GuiControl: the default reactions to the events the canvas routes, hit
// testing, the first-responder chain, Tab order, accelerator keys and the
// pad navigation of the logical interface.
//
// The Tab searches walk the tree in child order, the control itself before
// (findNextTabable, findPrevTabable, findLastTabable) or after
// (findFirstTabable) its children, and leave each visited control's first
// responder pointing at what its subtree answered.  Their state lives in two
// process-wide pointers, so searches never nest.
//
// Pad navigation moves the canvas's navigation focus along a control's
// adjacent controls.  A neighbour that is hidden or inactive passes the
// event on to its own neighbour in the same direction; the nesting counter
// ends such chains (and cycles) at 128 deep, and the event is then not
// handled.
#include "gui/core/guiControl.h"

#include "console/console.h"
#include "console/sim.h"
#include "gui/core/guiCanvas.h"
#include "platform/gameInterface.h"
#include "platform/platformTime.h"
#include "platformSDL/actionMap.h"
#include "platformSDL/platformInput.h"

namespace {

/// Tab search state: the previous (or last) tabable control so far, and the
/// control at which findNextTabable passed the current responder.
GuiControl* sPrevTabable = nullptr;
GuiControl* sPassedTabable = nullptr;

/// Depth of pad-event forwarding and when a control last handled one.
U16 sNavigationNesting = 0;
U32 sLastNavigationTime = 0;

constexpr U16 RightButtonCode = INPUT_BUTTON0 + 1;

bool isSet(StringTableEntry text) { return text && text[0]; }

/// A child counts as visible for the focus searches when it is visible and
/// its parent is visible in its tree.
bool countsAsVisible(const GuiControl* control)
{
   if (!control->isVisible())
      return false;
   const GuiControl* parent = control->getParent();
   return !parent || parent->isVisibleInTree();
}

GuiControl* childAt(const GuiControl* control, U32 index)
{
   return static_cast<GuiControl*>(control->at(index));
}

} // namespace

U32 GuiControl::getLastNavigationTime() { return sLastNavigationTime; }

// --- raw input and the mouse ----------------------------------------------------------------

bool GuiControl::onInputEvent(const InputEvent& event)
{
   // A control that took the input over with the right button gives it back
   // when the button is released.
   if (mRightMousePassThru && mProfile && mProfile->mCanKeyFocus &&
       event.deviceType == MouseDeviceType && event.objInst == RightButtonCode &&
       event.action == InputActionBreak)
   {
      lockMouseInput(false);
      if (GuiCanvas* root = getRoot())
         root->setCursorON(true);
   }
   return false;
}

void GuiControl::onMouseDown(const GuiEvent&) { Con::executefObject(this, "onMouseDown", ""); }

void GuiControl::onMouseUp(const GuiEvent&) { Con::executefObject(this, "onMouseUp", ""); }

void GuiControl::onMouseMove(const GuiEvent& event)
{
   if (!mVisible || !mAwake)
      return;
   if (GuiControl* parent = getParent())
      parent->onMouseMove(event);
}

bool GuiControl::onMouseWheelUp(const GuiEvent& event)
{
   if (!mVisible || !mAwake)
      return true;
   GuiControl* parent = getParent();
   return parent ? parent->onMouseWheelUp(event) : false;
}

bool GuiControl::onMouseWheelDown(const GuiEvent& event)
{
   if (!mVisible || !mAwake)
      return true;
   GuiControl* parent = getParent();
   return parent ? parent->onMouseWheelDown(event) : false;
}

void GuiControl::onRightMouseDown(const GuiEvent&)
{
   if (!mRightMousePassThru || !mProfile || !mProfile->mCanKeyFocus)
      return;
   lockMouseInput(true);
   if (GuiCanvas* root = getRoot())
      root->setCursorON(false);
   setFirstResponder();
}

GuiControl* GuiControl::findHitControl(const Point2F& point, S32 initialLayer)
{
   for (U32 i = size(); i-- > 0;)
   {
      // A modal answer's callbacks cannot run here, but a subclass's
      // findHitControl may change the list: stay inside it.
      if (i >= size())
         continue;
      GuiControl* child = childAt(this, i);
      if (!child->mVisible || (initialLayer >= 0 && child->mLayer > initialLayer))
         continue;
      if (!child->pointInControl(point))
         continue;
      GuiControl* hit = child->findHitControl(point - child->mBounds.point, -1);
      if (hit && hit->mProfile && hit->mProfile->mModal)
         return hit;
   }
   return this;
}

// --- keys ----------------------------------------------------------------------------------------

bool GuiControl::onKeyDown(const GuiEvent& event)
{
   GuiControl* parent = getParent();
   return parent ? parent->onKeyDown(event) : false;
}

bool GuiControl::onKeyUp(const GuiEvent& event)
{
   GuiControl* parent = getParent();
   return parent ? parent->onKeyUp(event) : false;
}

bool GuiControl::onKeyRepeat(const GuiEvent& event) { return onKeyDown(event); }

void GuiControl::acceleratorKeyPress(U32) { onAction(); }

void GuiControl::buildAcceleratorMap()
{
   if (isSet(mAcceleratorKey))
   {
      U32 modifiers = 0, objectType = 0, code = 0;
      if (ActionMap::parseBindString(mAcceleratorKey, modifiers, objectType, code))
         if (GuiCanvas* root = getRoot())
            root->addAcceleratorKey(this, 0, code, modifiers);
   }
   for (U32 i = 0; i < size(); ++i)
      childAt(this, i)->buildAcceleratorMap();
}

// --- actions and messages ----------------------------------------------------------------------

void GuiControl::onAction()
{
   if (!mActive)
      return;
   if (!isSet(mConsoleCommand))
   {
      raiseCallback("onAction");
      return;
   }
   runCommand(mConsoleCommand);
}

void GuiControl::onDialogPush() { raiseCallback("onDialogPush"); }

void GuiControl::onDialogPop() { raiseCallback("onDialogPop"); }

void GuiControl::messageSiblings(S32 message)
{
   GuiControl* parent = getParent();
   if (!parent)
      return;
   for (U32 i = 0; i < parent->size(); ++i)
   {
      GuiControl* sibling = childAt(parent, i);
      if (sibling != this)
         sibling->onMessage(this, message);
   }
}

// --- the first responder ---------------------------------------------------------------------

void GuiControl::setFirstResponder(GuiControl* firstResponder)
{
   if (!firstResponder)
      return;
   if (firstResponder->mProfile && firstResponder->mProfile->mCanKeyFocus)
      mFirstResponder = firstResponder;
   if (GuiControl* parent = getParent())
      parent->setFirstResponder(firstResponder);
}

void GuiControl::setFirstResponder()
{
   GuiControl* parent = getParent();
   if (!mAwake || !mVisible || !parent || !mProfile || !mProfile->mCanKeyFocus)
      return;
   parent->setFirstResponder(this);
   setUpdate();
}

void GuiControl::makeFirstResponder(bool value)
{
   if (value)
      setFirstResponder();
   else
      clearFirstResponderUp();
}

void GuiControl::onLoseFirstResponder() { setUpdate(); }

bool GuiControl::isFirstResponder()
{
   GuiCanvas* root = getRoot();
   return root && root->getFirstResponder() == this;
}

// --- mouse capture ---------------------------------------------------------------------------------

void GuiControl::mouseLock()
{
   if (GuiCanvas* root = getRoot())
      root->mouseLock(this);
}

void GuiControl::mouseLock(GuiControl* lockingControl)
{
   if (GuiCanvas* root = getRoot())
      root->mouseLock(lockingControl);
}

void GuiControl::mouseUnlock()
{
   if (GuiCanvas* root = getRoot())
      root->mouseUnlock(this);
}

bool GuiControl::isMouseLocked()
{
   GuiCanvas* root = getRoot();
   return root && root->getMouseLockedControl() == this;
}

// --- Tab order ----------------------------------------------------------------------------------

bool GuiControl::isTabable() const { return mProfile && mProfile->mTabable && mAwake && mVisible; }

GuiControl* GuiControl::findFirstTabable()
{
   for (U32 i = 0; i < size(); ++i)
      if (GuiControl* answer = childAt(this, i)->findFirstTabable())
      {
         mFirstResponder = answer;
         return answer;
      }
   return isTabable() ? this : nullptr;
}

GuiControl* GuiControl::findLastTabable(bool firstCall)
{
   if (firstCall)
      sPrevTabable = nullptr;
   // Neither activity nor visibility counts here.
   if (mProfile && mProfile->mTabable)
      sPrevTabable = this;
   for (U32 i = 0; i < size(); ++i)
      childAt(this, i)->findLastTabable(false);
   mFirstResponder = sPrevTabable;
   return sPrevTabable;
}

GuiControl* GuiControl::findPrevTabable(GuiControl* curResponder, bool firstCall)
{
   if (firstCall)
      sPrevTabable = nullptr;
   if (this == curResponder)
      return sPrevTabable;
   if (isTabable() && mActive)
      sPrevTabable = this;
   GuiControl* answer = nullptr;
   for (U32 i = 0; i < size() && !answer; ++i)
      answer = childAt(this, i)->findPrevTabable(curResponder, false);
   mFirstResponder = answer;
   return answer;
}

GuiControl* GuiControl::findNextTabable(GuiControl* curResponder, bool firstCall)
{
   if (firstCall)
      sPassedTabable = nullptr;
   GuiControl* passed = sPassedTabable;
   if (this == curResponder)
      sPassedTabable = this;
   else if (passed && isTabable() && mActive)
      return this;
   GuiControl* answer = nullptr;
   for (U32 i = 0; i < size() && !answer; ++i)
      answer = childAt(this, i)->findNextTabable(curResponder, false);
   mFirstResponder = answer;
   return answer;
}

bool GuiControl::controlIsChild(GuiControl* child)
{
   if (child == this)
      return true;
   for (U32 i = 0; i < size(); ++i)
      if (childAt(this, i)->controlIsChild(child))
         return true;
   return false;
}

// --- navigation focus -------------------------------------------------------------------------

void GuiControl::setFocusControl(GuiControl* control)
{
   if (control && control->mCanHaveFocus)
   {
      mFocusControl = control;
      return;
   }
   Con::warnf("GuiControl::setFocusControl - mFocusForGroup is now NULL");
   mFocusControl = nullptr;
}

GuiControl* GuiControl::findFocusHolder()
{
   if (mFocusControl)
      return mFocusControl;
   for (U32 i = 0; i < size(); ++i)
   {
      GuiControl* child = childAt(this, i);
      if (child->mLayer != 0)
         continue;
      if ((child->mFocusFlags & HasNavigationFocus) && child->mVisible)
         return child;
      if (GuiControl* holder = child->findFocusHolder())
         return holder;
   }
   return nullptr;
}

GuiControl* GuiControl::findDefaultFocusControl(bool includeHidden)
{
   for (U32 i = 0; i < size(); ++i)
   {
      GuiControl* child = childAt(this, i);
      if (child->mLayer != 0 || (!includeHidden && !countsAsVisible(child)))
         continue;
      if (child->mHasDefaultFocus)
         return child;
      if (GuiControl* found = child->findDefaultFocusControl(includeHidden))
         return found;
   }
   return nullptr;
}

GuiControl* GuiControl::findFirstFocusable(bool includeHidden)
{
   for (U32 i = 0; i < size(); ++i)
   {
      GuiControl* child = childAt(this, i);
      if (child->mLayer == 0 && child->mCanHaveFocus &&
          (includeHidden || countsAsVisible(child)))
         return child;
   }
   for (U32 i = 0; i < size(); ++i)
      if (GuiControl* found = childAt(this, i)->findFirstFocusable(includeHidden))
         return found;
   return nullptr;
}

void GuiControl::setAdjacentControl(S32 direction, GuiControl* control)
{
   if (direction >= 0 && direction < DirCount)
      mAdjacent[direction] = control;
}

void GuiControl::onGotFocus(bool)
{
   if (!raiseCallback("onGotFocus"))
      return;
   mFocusFlags |= HasNavigationFocus;
   setFirstResponder();
}

void GuiControl::onLostFocus()
{
   if (raiseCallback("onLostFocus"))
      mFocusFlags &= ~HasNavigationFocus;
}

bool GuiControl::navigateTo(GuiControl* target, const GuiEvent& event)
{
   if (target->mActive && countsAsVisible(target))
   {
      target->setFirstResponder(target);
      if (GuiCanvas* canvas = getCanvas())
         canvas->setFocus(target, false);
      return true;
   }
   return target->onNavigationEvent(event);
}

bool GuiControl::onNavigationEvent(const GuiEvent& event)
{
   if (++sNavigationNesting > MaxNavigationNesting)
   {
      --sNavigationNesting;
      return false;
   }

   bool handled = true;
   const U16 code = event.navigationCode;
   if (code >= LOGICAL_UP && code <= LOGICAL_LEFT)
   {
      // Directions posted by script carry neither bit: they move nothing.
      if (event.modifier & (InputModPadPressed | InputModPadRepeat))
      {
         const S32 direction = code - LOGICAL_UP;
         GuiControl* target = mAdjacent[direction];
         if (!target && isSet(mAdjacentNames[direction]))
         {
            Sim::findObject(mAdjacentNames[direction], target);
            mAdjacent[direction] = target;
         }
         if (target)
            handled = navigateTo(target, event);
      }
   }
   else if (code == LOGICAL_CLICK)
   {
      if (event.modifier & InputModPadReleased)
         onAction();
   }
   else if (code != LOGICAL_CANCEL)
   {
      --sNavigationNesting;
      return true;
   }

   if (handled)
      sLastNavigationTime = getVirtualMilliseconds();
   --sNavigationNesting;
   return handled;
}
