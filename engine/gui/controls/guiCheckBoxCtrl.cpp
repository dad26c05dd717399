// GuiCheckBoxCtrl and GuiRadioCtrl: the three-state cycle and the box image.
#include "gui/controls/guiCheckBoxCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "platform/platform.h"
#include "render/draw2D.h"

#include <cstring>

// Adds an inactive value to a toggle button and draws its box from the profile's bitmap cells.
// mUseInactiveState switches setting, reading, mouse handling and the action together between the
// base's path and the cycle here. In the cycle a click changes the state, writes the console
// variable, runs the command and raises onClick, in that order.
IMPLEMENT_CONOBJECT(GuiCheckBoxCtrl);
IMPLEMENT_CONOBJECT(GuiRadioCtrl);

GuiCheckBoxCtrl::GuiCheckBoxCtrl()
{
   mBounds.extent.set(140, 30);
   mStateOn = false;
   mButtonType = ButtonTypeCheck;
}

// Runs after the check box constructor and so replaces the type set there.
GuiRadioCtrl::GuiRadioCtrl() { mButtonType = ButtonTypeRadio; }

void GuiCheckBoxCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("useInactiveState", TypeBool, Offset(mUseInactiveState, GuiCheckBoxCtrl));
}

bool GuiCheckBoxCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   if (mProfile)
      mProfile->constructBitmapArray();
   return true;
}

void GuiCheckBoxCtrl::setStateOn(S32 value)
{
   if (!mUseInactiveState)
   {
      // Without the third state -1 is simply non-zero and turns the box on.
      Parent::setStateOn(value != 0);
      return;
   }
   // Inactive: the base refuses the change, so stateOn keeps its last value.
   setActive(value >= 0);
   // Must follow setActive: going from -1 to 1, the base accepts the change only once the box is
   // active.
   Parent::setStateOn(value > 0);
}

const char* GuiCheckBoxCtrl::getScriptValue()
{
   if (mUseInactiveState && !mActive)
      return "-1";
   return Parent::getScriptValue();
}

void GuiCheckBoxCtrl::onMouseDown(const GuiEvent& event)
{
   // The three-state box takes presses while inactive too, and silently.
   if (mUseInactiveState)
      pressByMouse(false);
   else
      Parent::onMouseDown(event);
}

void GuiCheckBoxCtrl::onMouseUp(const GuiEvent& event)
{
   // Has to choose the same path as onMouseDown, so that a press taken while inactive is also
   // released.
   if (mUseInactiveState)
      releaseByMouse();
   else
      Parent::onMouseUp(event);
}

void GuiCheckBoxCtrl::onAction()
{
   if (!mUseInactiveState)
   {
      Parent::onAction();
      return;
   }
   if (mButtonType == ButtonTypeCheck)
   {
      // Active is written directly: the cycle plays no activation sound.
      if (!mActive)
      {
         mActive = true;
         mStateOn = true;
      }
      else if (mStateOn)
         mStateOn = false;
      else
         mActive = false;
      // The variable is a bool, so off and inactive both write false.
      if (mConsoleVariable && mConsoleVariable[0])
         Con::setBoolVariable(mConsoleVariable, mStateOn);
      // A false result leaves at once, with neither redraw nor onClick.
      if (!runCommand(mConsoleCommand))
         return;
   }
   setUpdate();
   raiseCallback("onClick");
}

void GuiCheckBoxCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   if (!mProfile)
   {
      renderChildControls(offset, updateRect);
      return;
   }
   const ColorI fontColor = mMouseOver ? mProfile->mFontColorHL : mProfile->mFontColor;
   resetDrawColor();

   F32 xShift = 0.0f;
   const Vector<RectF>& cells = mProfile->mBitmapArrayRects;
   // With fewer than four cells there is no box, and the label starts at the left edge.
   if (cells.size() >= 4)
   {
      const S32 index = !mActive ? 2 : S32(mStateOn) + (mDepressed ? 2 : 0);
      // The label starts two pixels after the box: a cell 16 wide with indent 4 gives 22. The
      // casts keep the image on whole pixels.
      xShift = mBoxIndent + F32(S32(cells[0].extent.x + 2.0f));
      const F32 y = F32(S32((mBounds.extent.y - cells[0].extent.y) * 0.5f));
      drawBitmapSubRegion(mProfile->mTextureHandle.getObject(),
                          Point2F(offset.x + mBoxIndent, offset.y + y), cells[index]);
   }
   if (mButtonText && mButtonText[0])
      renderJustifiedText(Point2F(offset.x + xShift, offset.y),
                          Point2F(mBounds.extent.x - mBounds.extent.y, mBounds.extent.y),
                          mButtonText, &fontColor);
   renderChildControls(offset, updateRect);
}

ConsoleMethod(GuiCheckBoxCtrl, setStateOn, void, 3, 3, "")
{
   // Text other than the two words is read as a number, so "-1" reaches the inactive state.
   S32 value;
   if (!strcasecmp(argv[2], "true"))
      value = 1;
   else if (!strcasecmp(argv[2], "false"))
      value = 0;
   else
      value = strToInt(argv[2]);
   object->setStateOn(value);
}
