// GuiInputCtrl, GuiMouseEventCtrl and GuiNoMouseCtrl.
#include "gui/controls/guiInputCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "gui/core/guiTypes.h"
#include "platform/gameInterface.h"
#include "platformSDL/actionMap.h"
#include "platform/platform.h"
#include "platformSDL/platformInput.h"

#include <cstdio>

// Turns input into script callbacks. GuiInputCtrl takes the mouse lock and the first responder's
// place on waking, filters raw records in onInputEvent, where returning true marks a record as
// used, and gives both up on sleeping. The handlers of GuiMouseEventCtrl all pass through
// sendMouseEvent, which formats the event's numbers as strings; only the left press and release
// also change the mouse lock.
IMPLEMENT_CONOBJECT(GuiInputCtrl);
IMPLEMENT_CONOBJECT(GuiMouseEventCtrl);
IMPLEMENT_CONOBJECT(GuiNoMouseCtrl);

namespace {

/// Key codes of the six modifier keys (lcontrol .. rshift).
constexpr U16 FirstModifierKey = 113;
constexpr U16 LastModifierKey = 118;

bool isModifierKey(const InputEvent& event)
{
   // The type is tested first because objInst is a key code only for key records; a button may
   // carry the same number.
   return event.objType == InputObjectKey && event.objInst >= FirstModifierKey &&
          event.objInst <= LastModifierKey;
}

} // namespace

// --- GuiInputCtrl -----------------------------------------------------------------------------

bool GuiInputCtrl::onWake()
{
   // A profile already assigned is kept. The fallback must be in place before the parent's onWake
   // runs.
   if (!mProfile)
   {
      GuiControlProfile* profile = nullptr;
      if (Sim::findObject("GuiInputCtrlProfile", profile))
         setControlProfile(profile);
   }
   if (!Parent::onWake())
      return false;
   // Taken only after the parent has woken, so a failed wake captures nothing.
   mouseLock();
   setFirstResponder();
   return true;
}

void GuiInputCtrl::onSleep()
{
   Parent::onSleep();
   mouseUnlock();
   makeFirstResponder(false);
}

bool GuiInputCtrl::onInputEvent(const InputEvent& event)
{
   // Pressing Shift then A: the Shift press matches neither branch and returns false, the A press
   // reports "shift a" with "1", the A release returns false, and the Shift release is still
   // reported with "0".
   if (event.action == InputActionMake &&
       (event.objType == InputObjectButton || event.objType == InputObjectPov ||
        (event.objType == InputObjectKey && !isModifierKey(event))))
   {
      char device[16];
      if (!ActionMap::getDeviceName(event.deviceType, event.deviceInst, device))
         return false;
      // The name lives in a scratch text the call would reuse: keep a copy.
      char input[64];
      // A name longer than 63 characters is cut to fit.
      std::snprintf(input, sizeof(input), "%s", ActionMap::getEventString(event));
      Con::executefObject(this, "onInputEvent", device, input, "1");
      return true;
   }
   if (event.action == InputActionBreak && isModifierKey(event))
   {
      char key[16];
      if (!ActionMap::getKeyString(event.objInst, key))
         return false;
      // isModifierKey accepts key records only, so the device name is fixed and needs no lookup.
      Con::executefObject(this, "onInputEvent", "keyboard", key, "0");
      return true;
   }
   return false;
}

// --- GuiMouseEventCtrl ----------------------------------------------------------------------------

void GuiMouseEventCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("lockMouse", TypeBool, Offset(mLockMouse, GuiMouseEventCtrl));
}

void GuiMouseEventCtrl::consoleInit()
{
   // The modifier bits of a GUI event, one per key and one per pair.
   const struct
   {
      // Each pair value is the sum of its two key bits, so a bitwise and with it finds either key.
      // Left Shift with right Alt gives 1 + 32 = 33, and 33 & 3 is nonzero.
      const char* name;
      S32 value;
   } modifiers[] = {
      {"$EventModifier::LSHIFT", 1}, {"$EventModifier::RSHIFT", 2}, {"$EventModifier::SHIFT", 3},
      {"$EventModifier::LCTRL", 4},  {"$EventModifier::RCTRL", 8},  {"$EventModifier::CTRL", 12},
      {"$EventModifier::LALT", 16},  {"$EventModifier::RALT", 32},  {"$EventModifier::ALT", 48},
   };
   for (const auto& modifier : modifiers)
      Con::setIntVariable(modifier.name, modifier.value);
}

void GuiMouseEventCtrl::sendMouseEvent(const char* callback, const GuiEvent& event)
{
   char modifier[16], point[64], clicks[16];
   std::snprintf(modifier, sizeof(modifier), "%d", S32(event.modifier));
   // Whole coordinates print without decimals, as in "320 240"; %g keeps six significant digits.
   std::snprintf(point, sizeof(point), "%g %g", event.mousePoint.x, event.mousePoint.y);
   std::snprintf(clicks, sizeof(clicks), "%d", S32(event.mouseClickCount));
   Con::executefObject(this, callback, modifier, point, clicks);
}

void GuiMouseEventCtrl::onMouseDown(const GuiEvent& event)
{
   // The lock changes before the callback, here and on release, so the script runs with the new
   // state and no member is touched after it returns.
   if (mLockMouse)
      mouseLock();
   sendMouseEvent("onMouseDown", event);
}

void GuiMouseEventCtrl::onMouseUp(const GuiEvent& event)
{
   if (mLockMouse)
      mouseUnlock();
   sendMouseEvent("onMouseUp", event);
}

void GuiMouseEventCtrl::onMouseMove(const GuiEvent& event) { sendMouseEvent("onMouseMove", event); }

void GuiMouseEventCtrl::onMouseDragged(const GuiEvent& event)
{
   sendMouseEvent("onMouseDragged", event);
}

void GuiMouseEventCtrl::onMouseEnter(const GuiEvent& event)
{
   sendMouseEvent("onMouseEnter", event);
}

void GuiMouseEventCtrl::onMouseLeave(const GuiEvent& event)
{
   sendMouseEvent("onMouseLeave", event);
}

// The right button's handlers leave the mouse lock alone, whatever lockMouse says.
void GuiMouseEventCtrl::onRightMouseDown(const GuiEvent& event)
{
   sendMouseEvent("onRightMouseDown", event);
}

void GuiMouseEventCtrl::onRightMouseUp(const GuiEvent& event)
{
   sendMouseEvent("onRightMouseUp", event);
}

void GuiMouseEventCtrl::onRightMouseDragged(const GuiEvent& event)
{
   sendMouseEvent("onRightMouseDragged", event);
}
