#pragma once
// Input: the values of the game interface's input records, and the input
// manager that makes them from the keyboard, the mouse and gamepads.
//
// An input record (InputEvent, platform/gameInterface.h) names a device
// (type and instance), an object on it (type and code), an action and a
// value, with the modifier keys held at the time:
//
//   device type   1 mouse, 2 keyboard, 3 joystick (a bind word only: pads
//                 post as gamepads), 4 gamepad, 5 logical pad
//   instance      0 for mouse and keyboard; the pad's index 0-3 for gamepad
//                 and logical pad records from a pad; 0 for logical pad
//                 records made by script
//   object type   10 key, 2 button; 0 for every gamepad and logical pad
//                 record; a mouse axis carries its axis code here (0x20B x,
//                 0x20C y, 0x20D wheel) and 0 as its code
//   action        1 make, 2 break, 3 move (axis), 4 repeat (key held); the
//                 logical directions script posts carry 0
//   value         1.0 make or repeat, 0.0 break, the axis value for a move
//   modifiers     low byte: 0x03 shift, 0x0C control, 0x30 alt (the bind
//                 words "alt" and "cmd"), 0xC0 meta ("opt"), either key of a
//                 pair setting both bits; high byte, logical pad only:
//                 0x100 pressed, 0x200 repeat, 0x400 released
//   character     the key's character when below 128, else 0
//
// The logical pad (up, right, down, left, click, cancel) is made from the
// gamepad's d-pad, its left stick and its A and B buttons, and by script; no
// action map binds it, the GUI's pad navigation takes it.
//
// There is one input manager; the platform's start-up makes and activates it
// and its event pump calls process once per frame, on the main thread.

#include "console/simSet.h"
#include "platform/types.h"

enum InputDeviceType : U16
{
   MouseDeviceType = 1,
   KeyboardDeviceType = 2,
   JoystickDeviceType = 3,
   GamepadDeviceType = 4,
   LogicalPadDeviceType = 5,
};

enum InputObjectType : U16
{
   InputObjectButton = 2,
   InputObjectPov = 3,   ///< bind vocabulary only
   InputObjectAxis = 4,  ///< bind vocabulary only
   InputObjectKey = 10,
};

enum InputAction : U8
{
   InputActionMake = 1,
   InputActionBreak = 2,
   InputActionMove = 3,
   InputActionRepeat = 4,
};

enum InputModifier : U16
{
   InputModShift = 0x03,
   InputModCtrl = 0x0C,
   InputModAlt = 0x30,
   InputModMeta = 0xC0,
   InputModPadPressed = 0x100,
   InputModPadRepeat = 0x200,
   InputModPadReleased = 0x400,
};

/// Key codes (object type 10).  Letters, digits, symbol keys, the numeric
/// pad and the function keys lie in 23-126, the range "anykey" answers.
enum InputKeyCode : U16
{
   KEY_NULL = 0,
   KEY_BACKSPACE = 1,
   KEY_TAB = 2,
   KEY_RETURN = 3,
   KEY_CONTROL = 4,
   KEY_ALT = 5,
   KEY_SHIFT = 6,
   KEY_PAUSE = 7,
   KEY_CAPSLOCK = 8,
   KEY_ESCAPE = 9,
   KEY_SPACE = 10,
   KEY_PAGE_DOWN = 11,
   KEY_PAGE_UP = 12,
   KEY_END = 13,
   KEY_HOME = 14,
   KEY_LEFT = 15,
   KEY_UP = 16,
   KEY_RIGHT = 17,
   KEY_DOWN = 18,
   KEY_PRINT = 19,
   KEY_INSERT = 20,
   KEY_DELETE = 21,
   KEY_HELP = 22,
   KEY_0 = 23,  ///< to KEY_0 + 9
   KEY_A = 33,  ///< to KEY_A + 25
   KEY_TILDE = 59,
   KEY_MINUS = 60,
   KEY_EQUALS = 61,
   KEY_LBRACKET = 62,
   KEY_RBRACKET = 63,
   KEY_BACKSLASH = 64,
   KEY_SEMICOLON = 65,
   KEY_APOSTROPHE = 66,
   KEY_COMMA = 67,
   KEY_PERIOD = 68,
   KEY_SLASH = 69,
   KEY_NUMPAD0 = 70,  ///< to KEY_NUMPAD0 + 9
   KEY_MULTIPLY = 80,
   KEY_ADD = 81,
   KEY_SEPARATOR = 82,
   KEY_SUBTRACT = 83,
   KEY_DECIMAL = 84,
   KEY_DIVIDE = 85,
   KEY_NUMPADENTER = 86,
   KEY_F1 = 87,  ///< to KEY_F1 + 23 (F24)
   KEY_NUMLOCK = 111,
   KEY_SCROLLLOCK = 112,
   KEY_LCONTROL = 113,
   KEY_RCONTROL = 114,
   KEY_LALT = 115,
   KEY_RALT = 116,
   KEY_LSHIFT = 117,
   KEY_RSHIFT = 118,
   KEY_WIN_LWINDOW = 119,
   KEY_WIN_RWINDOW = 120,
   KEY_WIN_APPS = 121,
   KEY_LESSTHAN = 128,
   KEY_OPT = 144,
   KEY_LOPT = 145,
   KEY_ROPT = 146,
};

/// Codes of buttons, axes, POV directions, gamepad and logical pad objects.
enum InputObjectCode : U16
{
   INPUT_BUTTON0 = 0x100,  ///< to INPUT_BUTTON0 + 31
   INPUT_XPOV = 0x204,
   INPUT_YPOV = 0x205,
   INPUT_UPOV = 0x206,
   INPUT_DPOV = 0x207,
   INPUT_LPOV = 0x208,
   INPUT_RPOV = 0x209,
   INPUT_XAXIS = 0x20B,
   INPUT_YAXIS = 0x20C,
   INPUT_ZAXIS = 0x20D,  ///< the mouse wheel
   INPUT_RXAXIS = 0x20E,
   INPUT_RYAXIS = 0x20F,
   INPUT_RZAXIS = 0x210,
   INPUT_SLIDER = 0x211,
   INPUT_XPOV2 = 0x212,
   INPUT_YPOV2 = 0x213,
   INPUT_UPOV2 = 0x214,
   INPUT_DPOV2 = 0x215,
   INPUT_LPOV2 = 0x216,
   INPUT_RPOV2 = 0x217,

   PAD_CONNECT = 0x300,
   PAD_THUMB_LX = 0x301,
   PAD_THUMB_LY = 0x302,
   PAD_THUMB_RX = 0x303,
   PAD_THUMB_RY = 0x304,
   PAD_TRIGGER_L = 0x305,
   PAD_TRIGGER_R = 0x306,
   PAD_DPAD_UP = 0x307,
   PAD_DPAD_DOWN = 0x308,
   PAD_DPAD_LEFT = 0x309,
   PAD_DPAD_RIGHT = 0x310,
   PAD_START = 0x311,
   PAD_BACK = 0x312,
   PAD_LT = 0x313,
   PAD_RT = 0x314,
   PAD_L = 0x315,
   PAD_R = 0x316,
   PAD_A = 0x317,
   PAD_B = 0x318,
   PAD_X = 0x319,
   PAD_Y = 0x320,

   LOGICAL_UP = 0x400,
   LOGICAL_RIGHT = 0x401,
   LOGICAL_DOWN = 0x402,
   LOGICAL_LEFT = 0x403,
   LOGICAL_CLICK = 0x404,
   LOGICAL_CANCEL = 0x405,

   INPUT_ANYKEY = 0xFFFE,  ///< bindings only, never in a record
};

class InputManager : public SimGroup
{
   typedef SimGroup Parent;

public:
   /// Sets the active flag; true.
   virtual bool activate();
   /// When active: clears the flag and forgets every held key, joystick axis
   /// and pad button, so nothing stays down across the pause.
   virtual void deactivate();
   virtual void activateDevices() {}
   /// One pass over the pending events; nothing while inactive.
   virtual void process() {}

   bool isActive() const { return mActive; }

protected:
   bool mActive = false;
};

/// The one input manager; none before the platform's start-up.
InputManager* getInputManager();
/// Makes the input manager (inactive); the platform's start-up activates it.
void initInput();
/// Deletes the input manager.
void shutdownInput();
/// SDL was stopped and started again: the manager's joystick handles are
/// gone, and the next pass opens the pads anew.
void forgetInputDevices();

/// Grabs (true) or releases mouse and keyboard.  A grab remembers where the
/// pointer was; the release puts it back there.  No change does nothing.
void lockMouseInput(bool grab);
/// Moves the pointer (each coordinate cut to 16 bits).
void warpMouse(S32 x, S32 y);
/// The number of events waiting in SDL's queue.
S32 countQueuedEvents();
/// Puts the pointer at (x, y) of a window that has just opened.  The window
/// system reports the pointer where the window found it (a window mapped
/// under the pointer reports a crossing there) before the warp moves it:
/// those reports are stale and are dropped, so the GUI sees the pointer at
/// (x, y) only, never crossing controls it was never over.  The first
/// `queuedBefore` events (countQueuedEvents before the window opened: events
/// tests push, say) stay as they were.
void placePointerInNewWindow(S32 x, S32 y, S32 queuedBefore);
/// Text-entry controls tell the platform when typing starts and stops;
/// nothing on this platform.
void beginTextInput();
void endTextInput();
/// The platform's mapping between key codes and characters; none on this
/// platform (both 0), so bind texts name keys by their code's text.
U8 getAsciiForKey(U16 keyCode, U16 modifiers);
U16 getKeyForAscii(U8 character);
