// GuiButtonBaseCtrl: the label, the states and the input that drives them,
// radio groups, sounds and callbacks.
#include "gui/controls/guiButtonBaseCtrl.h"

#include "audio/soundSystem.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "platform/platform.h"
#include "platform/platformTime.h"
#include "platformSDL/platformInput.h"

// Turns mouse, key, accelerator and focus events into a pressed and a highlighted flag, and a
// completed press into onAction. A press sets mDepressed; the matching release runs onAction only
// if it is still set. onAction updates the on state, tells the radio group and raises onClick.
// Scripts run from these callbacks may delete the button, so code that goes on afterwards checks
// Sim::survives first.
IMPLEMENT_CONOBJECT(GuiButtonBaseCtrl);

namespace {

const EnumTable::Enums sButtonTypes[] = {
   {GuiButtonBaseCtrl::ButtonTypePush, "PushButton"},
   {GuiButtonBaseCtrl::ButtonTypeCheck, "ToggleButton"},
   {GuiButtonBaseCtrl::ButtonTypeRadio, "RadioButton"},
};
// The count must match the number of entries in the array above.
const EnumTable sButtonTypeTable(3, sButtonTypes);

} // namespace

GuiButtonBaseCtrl::GuiButtonBaseCtrl()
{
   mButtonText = StringTable->insert("Button", true);
   mButtonTextID = StringTable->insert("");
   mActive = true;
}

void GuiButtonBaseCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Misc");
   addField("text", TypeCaseString, Offset(mButtonText, GuiButtonBaseCtrl));
   addField("textID", TypeString, Offset(mButtonTextID, GuiButtonBaseCtrl));
   addField("groupNum", TypeS32, Offset(mRadioGroup, GuiButtonBaseCtrl));
   addField("buttonType", TypeEnum, Offset(mButtonType, GuiButtonBaseCtrl), 1, &sButtonTypeTable);
   addField("blink", TypeF32, Offset(mBlink, GuiButtonBaseCtrl));
   addField("stateOn", TypeBool, Offset(mStateOn, GuiButtonBaseCtrl));
   endGroup("Misc");
}

// --- label -------------------------------------------------------------------------------------

void GuiButtonBaseCtrl::setText(const char* text) { mButtonText = StringTable->insert(text, true); }

void GuiButtonBaseCtrl::setTextID(const char* variableName)
{
   // A missing variable reads as -1, and then both the label and the stored name stay as they
   // were.
   const S32 index = Con::getIntVariable(variableName, -1);
   if (index == -1)
      return;
   // The variable's name is kept, not just its index, so each wake can look the text up again.
   mButtonTextID = StringTable->insert(variableName);
   setTextID(index);
}

void GuiButtonBaseCtrl::setTextID(S32 index)
{
   // An index without a string leaves the current label in place.
   if (const char* text = getLangString(U32(index)))
      setText(text);
}

// This runs on add and on every wake, so while textID names a usable string, a label given by
// setText lasts only until the next wake.
void GuiButtonBaseCtrl::applyTextID()
{
   if (mButtonTextID && mButtonTextID[0])
      setTextID(mButtonTextID);
}

bool GuiButtonBaseCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   applyTextID();
   return true;
}

bool GuiButtonBaseCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // The variable wins over the stored state, and one that does not exist turns the button off.
   if (mConsoleVariable && mConsoleVariable[0])
      mStateOn = Con::getBoolVariable(mConsoleVariable, false);
   applyTextID();
   return true;
}

// --- state -------------------------------------------------------------------------------------

void GuiButtonBaseCtrl::setStateOn(bool on)
{
   if (!mActive)
      return;
   if (mButtonType == ButtonTypeCheck)
      mStateOn = on;
   else if (mButtonType == ButtonTypeRadio)
   {
      // The group is told first and the own state set last, so the given value stands whatever the
      // message did. Passing false therefore leaves the whole group off.
      messageSiblings(mRadioGroup);
      mStateOn = on;
   }
   setUpdate();
}

const char* GuiButtonBaseCtrl::getScriptValue() { return mStateOn ? "1" : "0"; }

// Unlike setStateOn this works on an inactive button and for every button type, and it does not
// tell the radio group.
void GuiButtonBaseCtrl::setScriptValue(const char* value)
{
   mStateOn = strToBool(value);
   if (mConsoleVariable && mConsoleVariable[0])
      Con::setBoolVariable(mConsoleVariable, mStateOn);
   setUpdate();
}

void GuiButtonBaseCtrl::getCursor(GuiCursor*& cursor, bool& showCursor, const GuiEvent&)
{
   cursor = mCursor;
   showCursor = true;
}

void GuiButtonBaseCtrl::setCursor(GuiCursor* cursor) { mCursor = cursor; }

void GuiButtonBaseCtrl::playSound(StringTableEntry path)
{
   if (path && path[0])
      SoundSystem::playEvent(path);
}

bool GuiButtonBaseCtrl::isPressKey(const GuiEvent& event)
{
   // The modifier must be exactly 0, so Return with Shift held is passed on to the parent class.
   return event.modifier == 0 && (event.keyCode == KEY_RETURN || event.keyCode == KEY_SPACE);
}

void GuiButtonBaseCtrl::onActivate()
{
   if (!mActive || !isVisibleInTree())
      return;
   if (mProfile)
      playSound(mProfile->mSoundOnActivate);
   setUpdate();
   raiseCallback("onActivate");
}

// --- mouse ---------------------------------------------------------------------------------------

void GuiButtonBaseCtrl::pressByMouse(bool withSound)
{
   if (mProfile && mProfile->mCanKeyFocus)
      setFirstResponder();
   if (withSound && mProfile)
      playSound(mProfile->mSoundButtonDown);
   // The lock brings the release here even when the pointer has left the button; onMouseLeave has
   // then cleared mDepressed, and the release does nothing.
   mouseLock();
   mDepressed = true;
   setUpdate();
}

void GuiButtonBaseCtrl::releaseByMouse()
{
   // The lock is given up before the action, so whatever onClick opens or deletes does not find
   // the mouse still held.
   mouseUnlock();
   setUpdate();
   if (mDepressed && !Sim::survives(this, [&] { onAction(); }))
      return;
   mDepressed = false;
}

void GuiButtonBaseCtrl::onMouseDown(const GuiEvent&)
{
   if (mActive)
      pressByMouse(true);
}

void GuiButtonBaseCtrl::onMouseUp(const GuiEvent&)
{
   if (mActive)
      releaseByMouse();
   else if (isMouseLocked())
   {
      // Made inactive while pressed: the press ends without its action, but
      // the lock goes, or every later mouse event would still come here and
      // nothing else on the screen could be clicked again.
      mouseUnlock();
      mDepressed = false;
      setUpdate();
   }
}

void GuiButtonBaseCtrl::onMouseEnter(const GuiEvent&)
{
   setUpdate();
   if (isMouseLocked())
   {
      // Coming back with the mouse still locked restores the press, so dragging off and on again
      // before the release still clicks.
      mDepressed = true;
      mMouseOver = true;
   }
   else if (mActive)
   {
      // An inactive button lights up only under a press that began on it.
      if (mProfile)
         playSound(mProfile->mSoundButtonOver);
      mMouseOver = true;
   }
   raiseCallback("onMouseEnter");
}

void GuiButtonBaseCtrl::onMouseLeave(const GuiEvent&)
{
   setUpdate();
   // Only a mouse press is suspended by leaving; one begun with a key stays, since no lock is held
   // for it.
   if (isMouseLocked())
      mDepressed = false;
   mMouseOver = false;
   raiseCallback("onMouseLeave");
}

void GuiButtonBaseCtrl::onRightMouseUp(const GuiEvent& event)
{
   // The parent class handles the click only if raiseCallback returns true.
   if (raiseCallback("onRightClick"))
      Parent::onRightMouseUp(event);
}

// --- keys and accelerators ---------------------------------------------------------------------------

bool GuiButtonBaseCtrl::onKeyDown(const GuiEvent& event)
{
   // An inactive button reports the key as handled, so the parent class does not get it.
   if (!mActive)
      return true;
   if (isPressKey(event))
   {
      if (mProfile)
         playSound(mProfile->mSoundButtonDown);
      mDepressed = true;
      return true;
   }
   return Parent::onKeyDown(event);
}

bool GuiButtonBaseCtrl::onKeyUp(const GuiEvent& event)
{
   if (!mActive)
      return true;
   // A release counts only if the button is pressed, so a key that went down while another control
   // had the focus does not click here.
   if (isPressKey(event) && mDepressed)
   {
      if (Sim::survives(this, [&] { onAction(); }))
         mDepressed = false;
      return true;
   }
   return Parent::onKeyUp(event);
}

void GuiButtonBaseCtrl::acceleratorKeyPress(U32)
{
   if (!mActive)
      return;
   mDepressed = true;
   if (mProfile && mProfile->mTabable)
      setFirstResponder();
}

void GuiButtonBaseCtrl::acceleratorKeyRelease(U32)
{
   if (!mActive)
      return;
   if (mDepressed)
   {
      // The flag is cleared before the action, so the script sees the button already released, and
      // nothing is written to it if onAction deletes it.
      mDepressed = false;
      if (!Sim::survives(this, [&] { onAction(); }))
         return;
   }
   setUpdate();
}

// --- navigation focus ----------------------------------------------------------------------------------

void GuiButtonBaseCtrl::onGotFocus(bool quiet)
{
   // quiet is not passed on: it only silences the sound below.
   if (!Sim::survives(this, [&] { Parent::onGotFocus(false); }))
      return;
   setUpdate();
   if (isMouseLocked())
      mDepressed = true;
   else if (!quiet && mActive && mProfile)
      playSound(mProfile->mSoundButtonOver);
   // Focus sets the same flag as the pointer, so a focused button is highlighted as if the mouse
   // were over it.
   mMouseOver = true;
   mFocusTime = getRealMilliseconds();
   raiseCallback("onGotFocus");
}

void GuiButtonBaseCtrl::onLostFocus()
{
   setUpdate();
   if (isMouseLocked())
      mDepressed = false;
   mMouseOver = false;
   if (Sim::survives(this, [&] { Parent::onLostFocus(); }))
      raiseCallback("onLostFocus");
}

// --- action and radio groups ------------------------------------------------------------------------------

void GuiButtonBaseCtrl::onAction()
{
   if (!mActive)
      return;
   if (mButtonType == ButtonTypeCheck)
   {
      mStateOn = !mStateOn;
      if (mConsoleVariable && mConsoleVariable[0])
         Con::setBoolVariable(mConsoleVariable, mStateOn);
   }
   else if (mButtonType == ButtonTypeRadio)
   {
      mStateOn = true;
      // The own state is already on. Should the message come back to this button, onMessage keeps
      // it on, as the sender is the button itself.
      messageSiblings(mRadioGroup);
   }
   setUpdate();
   if (raiseCallback("onClick"))
      Parent::onAction();
}

void GuiButtonBaseCtrl::onMessage(GuiControl* sender, S32 message)
{
   Parent::onMessage(sender, message);
   // The message is the group number. If A and B are radio buttons in group 3 and A is clicked, B
   // receives 3 from A and turns off; buttons of another group or type ignore it.
   if (message == mRadioGroup && mButtonType == ButtonTypeRadio)
   {
      setUpdate();
      mStateOn = sender == this;
   }
}

// --- script methods ------------------------------------------------------------------------------------------

ConsoleMethod(GuiButtonBaseCtrl, performClick, void, 2, 2, "") { object->onAction(); }

ConsoleMethod(GuiButtonBaseCtrl, setText, void, 3, 3, "") { object->setText(argv[2]); }

ConsoleMethod(GuiButtonBaseCtrl, setTextID, void, 3, 3, "") { object->setTextID(argv[2]); }

ConsoleMethod(GuiButtonBaseCtrl, getText, const char*, 2, 2, "") { return object->getText(); }

ConsoleMethod(GuiButtonBaseCtrl, setStateOn, void, 3, 3, "")
{
   object->setStateOn(strToBool(argv[2]));
}

ConsoleMethod(GuiButtonBaseCtrl, setHighlight, void, 3, 3, "")
{
   object->setHighlighted(strToBool(argv[2]));
}
