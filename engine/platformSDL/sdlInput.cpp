// The SDL input manager: SDL's keyboard, mouse and joystick events become
// input records and mouse-move records of the game interface; pads also make
// the logical pad's records, with a repeat while a direction, click or
// cancel is held.  And the input script functions.
//
// SDL's events are taken by kind, 16 at a time, until none of the kind is
// left: joysticks first (the left stick pushes d-pad button events back into
// SDL's queue, which the same pass then takes), then the mouse, then the
// keyboard.  Everything else stays queued for the platform's pump.
#include "platformSDL/platformInput.h"

#include "console/console.h"
#include "platformSDL/actionMap.h"
#include "platformSDL/platformVideo.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/platformSystem.h"
#include "platform/platformTime.h"

#include <SDL/SDL.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

constexpr U32 MaxKeySymbol = 322;
constexpr U32 MaxJoysticks = 4;
constexpr U32 MaxJoystickAxes = 6;
constexpr U32 MaxPadButtons = 20;
/// A held pad button first repeats after this, then every RepeatInterval.
constexpr S32 RepeatDelay = 500;
constexpr S32 RepeatInterval = 50;
/// A left-stick push past this works the d-pad.
constexpr F32 StickToPad = 0.75f;

/// One pad button's repeat timer.
struct PadButtonTimer
{
   bool down = false;
   U32 pressTime = 0;  ///< when it went down
   U32 held = 0;       ///< how long it had been held at the last pass
   S32 countdown = 0;  ///< until the next repeat
};

/// The state of the input devices; one set per process.
struct SdlInputState
{
   U8 keyDown[MaxKeySymbol + 1] = {};
   U16 modifiers = 0;  ///< low byte only
   bool mouseGrabbed = false;
   U16 grabX = 0;
   U16 grabY = 0;
   F32 axes[MaxJoysticks][MaxJoystickAxes] = {};
   PadButtonTimer buttons[MaxJoysticks][MaxPadButtons] = {};
   SDL_Joystick* joysticks[MaxJoysticks] = {};
};
SdlInputState gInput;

/// SDL key symbol -> key code (0: the key posts nothing).
U16 gKeyCodes[MaxKeySymbol + 1];

void fillKeyCodes()
{
   memFill(gKeyCodes, 0, sizeof(gKeyCodes));
   const struct
   {
      U16 symbol;
      U16 code;
   } keys[] = {
      {SDLK_BACKSPACE, KEY_BACKSPACE}, {SDLK_TAB, KEY_TAB}, {SDLK_RETURN, KEY_RETURN},
      {SDLK_PAUSE, KEY_PAUSE}, {SDLK_ESCAPE, KEY_ESCAPE}, {SDLK_SPACE, KEY_SPACE},
      {SDLK_DELETE, KEY_DELETE},
      {SDLK_QUOTE, KEY_APOSTROPHE}, {SDLK_COMMA, KEY_COMMA}, {SDLK_MINUS, KEY_MINUS},
      {SDLK_PERIOD, KEY_PERIOD}, {SDLK_SLASH, KEY_SLASH}, {SDLK_SEMICOLON, KEY_SEMICOLON},
      {SDLK_EQUALS, KEY_EQUALS}, {SDLK_LEFTBRACKET, KEY_LBRACKET},
      {SDLK_BACKSLASH, KEY_BACKSLASH}, {SDLK_RIGHTBRACKET, KEY_RBRACKET},
      {SDLK_BACKQUOTE, KEY_TILDE},
      {SDLK_KP_PERIOD, KEY_DECIMAL},
      // The pad's divide and enter post the slash and return keys' codes.
      {SDLK_KP_DIVIDE, KEY_SLASH}, {SDLK_KP_MULTIPLY, KEY_MULTIPLY},
      {SDLK_KP_MINUS, KEY_SUBTRACT}, {SDLK_KP_PLUS, KEY_ADD}, {SDLK_KP_ENTER, KEY_RETURN},
      {SDLK_UP, KEY_UP}, {SDLK_DOWN, KEY_DOWN}, {SDLK_RIGHT, KEY_RIGHT}, {SDLK_LEFT, KEY_LEFT},
      {SDLK_INSERT, KEY_INSERT}, {SDLK_HOME, KEY_HOME}, {SDLK_END, KEY_END},
      {SDLK_PAGEUP, KEY_PAGE_UP}, {SDLK_PAGEDOWN, KEY_PAGE_DOWN},
      {SDLK_NUMLOCK, KEY_NUMLOCK}, {SDLK_CAPSLOCK, KEY_CAPSLOCK},
      {SDLK_SCROLLOCK, KEY_SCROLLLOCK}, {SDLK_RSHIFT, KEY_RSHIFT}, {SDLK_LSHIFT, KEY_LSHIFT},
      {SDLK_RCTRL, KEY_RCONTROL}, {SDLK_LCTRL, KEY_LCONTROL}, {SDLK_RALT, KEY_RALT},
      {SDLK_LALT, KEY_LALT}, {SDLK_PRINT, KEY_PRINT},
   };
   for (const auto& key : keys)
      gKeyCodes[key.symbol] = key.code;
   for (U16 i = 0; i < 10; ++i)
   {
      gKeyCodes[SDLK_0 + i] = U16(KEY_0 + i);
      gKeyCodes[SDLK_KP0 + i] = U16(KEY_NUMPAD0 + i);
   }
   for (U16 i = 0; i < 26; ++i)
      gKeyCodes[SDLK_a + i] = U16(KEY_A + i);
   for (U16 i = 0; i < 12; ++i)
      gKeyCodes[SDLK_F1 + i] = U16(KEY_F1 + i);
   // The Meta (Command) keys have no code: they only change the modifiers.
}

/// What an SDL joystick button is on the pad: a gamepad code and a logical
/// pad code (0: none).
const struct
{
   U16 gamepad;
   U16 logical;
} PadButtons[MaxPadButtons] = {
   {PAD_DPAD_UP, LOGICAL_UP},
   {PAD_DPAD_DOWN, LOGICAL_DOWN},
   {PAD_DPAD_LEFT, LOGICAL_LEFT},
   {PAD_DPAD_RIGHT, LOGICAL_RIGHT},
   {PAD_START, 0},
   {PAD_BACK, 0},
   {PAD_LT, 0},
   {PAD_RT, 0},
   {PAD_L, 0},
   {PAD_R, 0},
   {0, 0},
   {PAD_A, LOGICAL_CLICK},
   {PAD_B, LOGICAL_CANCEL},
   {PAD_X, 0},
   {PAD_Y, 0},
};

/// An SDL joystick axis on the pad: its code, the factor from SDL's range,
/// the dead threshold, and the d-pad buttons a push past StickToPad works
/// (negative side, positive side; -1 none).
const struct
{
   U16 code;
   F32 scale;
   F32 threshold;
   S32 negativeButton;
   S32 positiveButton;
} PadAxes[MaxJoystickAxes] = {
   {PAD_THUMB_LX, 1.0f / 32767.0f, 0.25f, 2, 3},
   {PAD_THUMB_LY, -1.0f / 32767.0f, 0.25f, 1, 0},
   {PAD_THUMB_RX, 1.0f / 32767.0f, 0.25f, -1, -1},
   {PAD_THUMB_RY, -1.0f / 32767.0f, 0.25f, -1, -1},
   {PAD_TRIGGER_L, 1.0f / 32767.0f, 0.1f, -1, -1},
   {PAD_TRIGGER_R, 1.0f / 32767.0f, 0.1f, -1, -1},
};

void postInput(U16 deviceType, U32 instance, U16 objectType, U16 code, U8 action, F32 value,
               U16 modifiers, U16 character = 0)
{
   if (!Game)
      return;
   InputEvent event = {};
   event.header.type = InputEventType;
   event.header.size = sizeof(InputEvent);
   event.deviceInst = instance;
   event.fValue = value;
   event.deviceType = deviceType;
   event.objType = objectType;
   event.ascii = character;
   event.objInst = code;
   event.action = action;
   event.modifier = modifiers;
   Game->postEvent(&event.header);
}

void postMouseMove(S32 x, S32 y)
{
   if (!Game)
      return;
   MouseMoveEvent event = {};
   event.header.type = MouseMoveEventType;
   event.header.size = sizeof(MouseMoveEvent);
   event.xPos = x;
   event.yPos = y;
   event.modifier = U8(gInput.modifiers);
   Game->postEvent(&event.header);
}

void forgetHeldInput()
{
   memFill(gInput.keyDown, 0, sizeof(gInput.keyDown));
   memFill(gInput.axes, 0, sizeof(gInput.axes));
   for (auto& pad : gInput.buttons)
      for (PadButtonTimer& timer : pad)
         timer = PadButtonTimer();
}

// --- the steps of a pass ------------------------------------------------------------

void handleKey(const SDL_KeyboardEvent& key)
{
   bool pressed = key.type == SDL_KEYDOWN;
   U32 symbol = key.keysym.sym;
   U16 pair = 0;
   switch (symbol)
   {
   case SDLK_RSHIFT:
   case SDLK_LSHIFT:
      pair = InputModShift;
      break;
   case SDLK_RCTRL:
   case SDLK_LCTRL:
      pair = InputModCtrl;
      break;
   case SDLK_RALT:
   case SDLK_LALT:
      pair = InputModAlt;
      break;
   case SDLK_RMETA:
   case SDLK_LMETA:
      pair = InputModMeta;
      break;
   default:
      break;
   }
   if (pair)
      gInput.modifiers = pressed ? U16(gInput.modifiers | pair) : U16(gInput.modifiers & ~pair);

   if (symbol > MaxKeySymbol || gKeyCodes[symbol] == 0)
      return;
   U8 action = pressed ? (gInput.keyDown[symbol] ? InputActionRepeat : InputActionMake)
                       : InputActionBreak;
   U16 character = key.keysym.unicode < 128 ? key.keysym.unicode : 0;
   postInput(KeyboardDeviceType, 0, InputObjectKey, gKeyCodes[symbol], action,
             pressed ? 1.0f : 0.0f, gInput.modifiers, character);
   gInput.keyDown[symbol] = pressed;
}

void handleMouseMotion(const SDL_MouseMotionEvent& motion)
{
   if (!gInput.mouseGrabbed)
   {
      postMouseMove(motion.x, motion.y);
      return;
   }
   // Grabbed, the pointer stands still and the motion is relative.
   if (motion.xrel)
      postInput(MouseDeviceType, 0, INPUT_XAXIS, 0, InputActionMove, F32(motion.xrel),
                gInput.modifiers);
   if (motion.yrel)
      postInput(MouseDeviceType, 0, INPUT_YAXIS, 0, InputActionMove, F32(motion.yrel),
                gInput.modifiers);
}

void handleMouseButton(const SDL_MouseButtonEvent& button)
{
   bool pressed = button.type == SDL_MOUSEBUTTONDOWN;
   if (button.button == SDL_BUTTON_WHEELUP || button.button == SDL_BUTTON_WHEELDOWN)
   {
      // One notch per click, reported when the wheel button is released.
      if (!pressed)
         postInput(MouseDeviceType, 0, INPUT_ZAXIS, 0, InputActionMove,
                   button.button == SDL_BUTTON_WHEELUP ? 1.0f : -1.0f, gInput.modifiers);
      return;
   }
   U16 code;
   switch (button.button)
   {
   case SDL_BUTTON_LEFT:
      code = INPUT_BUTTON0;
      break;
   case SDL_BUTTON_RIGHT:
      code = INPUT_BUTTON0 + 1;
      break;
   case SDL_BUTTON_MIDDLE:
      code = INPUT_BUTTON0 + 2;
      break;
   default:
      return;
   }
   postInput(MouseDeviceType, 0, InputObjectButton, code,
             pressed ? InputActionMake : InputActionBreak, pressed ? 1.0f : 0.0f,
             gInput.modifiers);
}

void handleJoystickButton(const SDL_JoyButtonEvent& button)
{
   U32 pad = button.which;
   U32 index = button.button;
   if (pad >= MaxJoysticks || index >= MaxPadButtons)
      return;
   bool pressed = button.type == SDL_JOYBUTTONDOWN;
   U8 action = pressed ? InputActionMake : InputActionBreak;
   F32 value = pressed ? 1.0f : 0.0f;
   if (PadButtons[index].gamepad)
      postInput(GamepadDeviceType, pad, 0, PadButtons[index].gamepad, action, value,
                gInput.modifiers);
   if (PadButtons[index].logical)
      postInput(LogicalPadDeviceType, pad, 0, PadButtons[index].logical, action, value,
                U16(gInput.modifiers | (pressed ? InputModPadPressed : InputModPadReleased)));

   PadButtonTimer& timer = gInput.buttons[pad][index];
   timer = PadButtonTimer();
   if (pressed)
   {
      timer.down = true;
      timer.pressTime = getVirtualMilliseconds();
      timer.countdown = RepeatDelay;
   }
}

void pushJoystickButton(U32 pad, S32 index, bool pressed)
{
   SDL_Event event = {};
   event.type = pressed ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
   event.jbutton.type = event.type;
   event.jbutton.which = U8(pad);
   event.jbutton.button = U8(index);
   event.jbutton.state = pressed ? SDL_PRESSED : SDL_RELEASED;
   SDL_PushEvent(&event);
}

void handleJoystickAxis(const SDL_JoyAxisEvent& motion)
{
   U32 pad = motion.which;
   U32 axis = motion.axis;
   if (pad >= MaxJoysticks || axis >= MaxJoystickAxes)
      return;
   const auto& info = PadAxes[axis];
   F32 value = F32(motion.value) * info.scale;
   postInput(GamepadDeviceType, pad, 0, info.code, InputActionMove,
             std::fabs(value) >= info.threshold ? value : 0.0f, gInput.modifiers);

   // The left stick works the d-pad: crossing -0.75 presses or releases the
   // negative side's button, else crossing +0.75 the positive side's.
   F32 previous = gInput.axes[pad][axis];
   S32 button = -1;
   if ((value >= -StickToPad) != (previous >= -StickToPad))
      button = info.negativeButton;
   else if ((value > StickToPad) != (previous > StickToPad))
      button = info.positiveButton;
   if (button >= 0)
      pushJoystickButton(pad, button, std::fabs(value) > StickToPad);
   gInput.axes[pad][axis] = value;
}

/// Held directions, clicks and cancels repeat; missed repeats are not made
/// up.
void repeatPadButtons()
{
   U32 now = getVirtualMilliseconds();
   for (U32 pad = 0; pad < MaxJoysticks; ++pad)
   {
      for (U32 index = 0; index < MaxPadButtons; ++index)
      {
         PadButtonTimer& timer = gInput.buttons[pad][index];
         if (!timer.down)
            continue;
         U32 held = now - timer.pressTime;
         timer.countdown -= S32(held - timer.held);
         timer.held = held;
         if (timer.countdown > 0)
            continue;
         timer.countdown = RepeatInterval;
         if (PadButtons[index].logical)
            postInput(LogicalPadDeviceType, pad, 0, PadButtons[index].logical, InputActionMake,
                      1.0f, U16(gInput.modifiers | InputModPadRepeat));
      }
   }
}

/// Takes the queued SDL events of the mask, 16 at a time, until none is left.
template <class Handler>
void takeEvents(U32 mask, Handler handle)
{
   SDL_Event events[16];
   S32 count;
   while ((count = SDL_PeepEvents(events, 16, SDL_GETEVENT, mask)) > 0)
      for (S32 i = 0; i < count; ++i)
         handle(events[i]);
}

// --- the manager ----------------------------------------------------------------------

class SDLInputManager : public InputManager
{
public:
   ~SDLInputManager() override
   {
      if (mActive)
         forgetHeldInput();
   }

   bool activate() override { return InputManager::activate(); }

   void deactivate() override
   {
      if (!mActive)
         return;
      InputManager::deactivate();
      forgetHeldInput();
   }

   void process() override
   {
      if (!mActive)
         return;

      // Every pass, so that a pad plugged in later is picked up.
      S32 pads = SDL_NumJoysticks();
      for (S32 i = 0; i < pads && i < S32(MaxJoysticks); ++i)
         if (!gInput.joysticks[i])
            gInput.joysticks[i] = SDL_JoystickOpen(i);

      takeEvents(SDL_JOYEVENTMASK, [](const SDL_Event& event) {
         if (event.type == SDL_JOYAXISMOTION)
            handleJoystickAxis(event.jaxis);
         else if (event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP)
            handleJoystickButton(event.jbutton);
      });
      repeatPadButtons();
      // Mouse and keyboard in the order they came: a modifier pressed or
      // released just before a click applies to that click.
      takeEvents(SDL_MOUSEEVENTMASK | SDL_KEYDOWNMASK | SDL_KEYUPMASK, [](const SDL_Event& event) {
         if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
            handleKey(event.key);
         else if (event.type == SDL_MOUSEMOTION)
            handleMouseMotion(event.motion);
         else
            handleMouseButton(event.button);
      });
   }
};

SDLInputManager* gManager = nullptr;

void postLogicalPad(U16 code, U16 modifiers)
{
   postInput(LogicalPadDeviceType, 0, 0, code, 0, 0.0f, modifiers);
}

} // namespace

// --- InputManager -----------------------------------------------------------------------

bool InputManager::activate()
{
   mActive = true;
   return true;
}

void InputManager::deactivate() { mActive = false; }

// --- the platform's input services -------------------------------------------------------

InputManager* getInputManager() { return gManager; }

void initInput()
{
   fillKeyCodes();
   gInput = SdlInputState();
   delete gManager;
   gManager = new SDLInputManager;
   InputSwitch inputSwitch;
   inputSwitch.isActive = [] { return gManager->isActive(); };
   inputSwitch.activate = [] { gManager->activate(); };
   inputSwitch.deactivate = [] { gManager->deactivate(); };
   setInputSwitch(inputSwitch);
}

void shutdownInput()
{
   setInputSwitch(InputSwitch());
   delete gManager;
   gManager = nullptr;
}

void forgetInputDevices()
{
   for (SDL_Joystick*& joystick : gInput.joysticks)
      joystick = nullptr;
}

void lockMouseInput(bool grab)
{
   if (grab == gInput.mouseGrabbed)
      return;
   gInput.mouseGrabbed = grab;
   if (grab)
   {
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      gInput.grabX = U16(x);
      gInput.grabY = U16(y);
      SDL_WM_GrabInput(SDL_GRAB_ON);
   }
   else
   {
      SDL_WM_GrabInput(SDL_GRAB_OFF);
      SDL_WarpMouse(gInput.grabX, gInput.grabY);
   }
}

void warpMouse(S32 x, S32 y) { SDL_WarpMouse(U16(x), U16(y)); }

namespace {

/// SDL's queue holds at most this many events.
constexpr S32 EventQueueCapacity = 128;

} // namespace

S32 countQueuedEvents()
{
   SDL_Event queued[EventQueueCapacity];
   S32 count = SDL_PeepEvents(queued, EventQueueCapacity, SDL_PEEKEVENT, SDL_ALLEVENTS);
   return count > 0 ? count : 0;
}

namespace {

/// Moves SDL's pointer, and the window system's, to (x, y) without a report
/// of its own: the motion reports the warp makes are dropped, the first
/// `keepQueued` events waiting in SDL's queue stay as they were.  The caller
/// queues the motion the GUI is to see.
void warpPointerQuietly(S32 x, S32 y, S32 keepQueued)
{
   SDL_WarpMouse(U16(x), U16(y));
   // The warp waits for the server, so its reports are in by now; the pump
   // turns what SDL has not yet taken into events.
   SDL_PumpEvents();
   SDL_Event queued[EventQueueCapacity];
   S32 count = SDL_PeepEvents(queued, EventQueueCapacity, SDL_GETEVENT, SDL_ALLEVENTS);
   for (S32 i = 0; i < count; ++i)
      if (i < keepQueued || queued[i].type != SDL_MOUSEMOTION)
         SDL_PushEvent(&queued[i]);
}

} // namespace

void placePointerInNewWindow(S32 x, S32 y, S32 queuedBefore)
{
   warpPointerQuietly(x, y, queuedBefore);
   SDL_Event placed = {};
   placed.type = SDL_MOUSEMOTION;
   placed.motion.state = SDL_GetMouseState(nullptr, nullptr);
   placed.motion.x = U16(x);
   placed.motion.y = U16(y);
   SDL_PushEvent(&placed);
}

void beginTextInput() {}

void endTextInput() {}

U8 getAsciiForKey(U16, U16) { return 0; }

U16 getKeyForAscii(U8) { return 0; }

// --- queued input: what a person does, put into SDL's queue ---------------------------------
//
// queueInputEvent pushes the SDL events a person's hand would make, so that
// they take the whole path of real input: SDL's queue, the input manager,
// the game interface's queue, the action maps and the canvas.  A press or
// a wheel turn at a point first moves the pointer there when it is elsewhere
// (the canvas clicks where the pointer is); a key with modifiers is wrapped
// in presses and releases of the left modifier keys not already held.  Every
// call queues all of its events or none.

namespace {

/// Buttons pressed by queued input and not yet released (SDL's mask).
U8 gQueuedButtons = 0;
/// The queue had no room at the last call that tried; said once until a
/// call fits again.
bool gQueueFullReported = false;

/// A whole decimal number in [low, high].
bool readInteger(const char* text, S32 low, S32 high, S32& value)
{
   errno = 0;
   char* end = nullptr;
   long number = std::strtol(text, &end, 10);
   if (end == text || *end || errno || number < low || number > high)
      return false;
   value = S32(number);
   return true;
}

/// A window pixel: inside the window while one is open.
bool readWindowPoint(const char* xText, const char* yText, S32& x, S32& y)
{
   const Resolution& window = gVideoState.current;
   S32 width = window.w > 0 ? window.w : 0x10000;
   S32 height = window.h > 0 ? window.h : 0x10000;
   return readInteger(xText, 0, width - 1, x) && readInteger(yText, 0, height - 1, y);
}

/// The SDL symbol a person presses for the key code; SDLK_UNKNOWN for none.
/// The first symbol posting the code (the main keyboard's, not the pad's);
/// the generic modifier names are the left keys.
SDLKey symbolForKeyCode(U32 code)
{
   switch (code)
   {
   case KEY_SHIFT:
      return SDLK_LSHIFT;
   case KEY_CONTROL:
      return SDLK_LCTRL;
   case KEY_ALT:
      return SDLK_LALT;
   default:
      break;
   }
   for (U32 symbol = 1; symbol <= MaxKeySymbol; ++symbol)
      if (gKeyCodes[symbol] == code)
         return SDLKey(symbol);
   return SDLK_UNKNOWN;
}

/// The character a US keyboard types for the key (0: none), as SDL reports
/// it with Unicode translation on.
U16 characterOfKey(SDLKey symbol, U16 modifiers)
{
   bool shift = modifiers & InputModShift;
   if (symbol >= SDLK_a && symbol <= SDLK_z)
   {
      if (modifiers & InputModCtrl)
         return U16(symbol & 0x1F);
      return U16(shift ? symbol - 'a' + 'A' : symbol);
   }
   if (symbol >= SDLK_KP0 && symbol <= SDLK_KP9)
      return U16('0' + (symbol - SDLK_KP0));
   switch (symbol)
   {
   case SDLK_KP_PERIOD:
      return '.';
   case SDLK_KP_DIVIDE:
      return '/';
   case SDLK_KP_MULTIPLY:
      return '*';
   case SDLK_KP_MINUS:
      return '-';
   case SDLK_KP_PLUS:
      return '+';
   case SDLK_KP_ENTER:
      return '\r';
   default:
      break;
   }
   if (symbol >= 128)
      return 0;
   if (!shift)
      return U16(symbol);
   static const char unshifted[] = "1234567890-=[]\\;',./`";
   static const char shifted[] = "!@#$%^&*()_+{}|:\"<>?~";
   for (U32 i = 0; unshifted[i]; ++i)
      if (unshifted[i] == char(symbol))
         return U16(shifted[i]);
   return U16(symbol);
}

/// The events of one call, pushed together or not at all.
struct QueuedInput
{
   static constexpr S32 MaxEvents = 80;
   SDL_Event events[MaxEvents];
   S32 count = 0;

   bool add(const SDL_Event& event)
   {
      if (count == MaxEvents)
         return false;
      events[count++] = event;
      return true;
   }

   void addKey(SDLKey symbol, bool pressed, U16 character, SDLMod mod)
   {
      SDL_Event event = {};
      event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
      event.key.type = event.type;
      event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
      event.key.keysym.sym = symbol;
      event.key.keysym.mod = mod;
      event.key.keysym.unicode = character;
      add(event);
   }

   void addButton(U8 button, bool pressed, S32 x, S32 y)
   {
      SDL_Event event = {};
      event.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      event.button.type = event.type;
      event.button.button = button;
      event.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
      event.button.x = U16(x);
      event.button.y = U16(y);
      add(event);
   }
};

/// Where queued input last put the pointer: the platform's belief while no
/// window is open (SDL then keeps no pointer).
S32 gQueuedPointerX = 0;
S32 gQueuedPointerY = 0;

bool windowIsOpen() { return SDL_WasInit(SDL_INIT_VIDEO) && gVideoState.current.w > 0; }

/// Where the pointer is believed to be: with a window SDL's record, which
/// real motions and warps keep.
void pointerPosition(S32& x, S32& y)
{
   x = gQueuedPointerX;
   y = gQueuedPointerY;
   if (!windowIsOpen())
      return;
   int px = 0, py = 0;
   SDL_GetMouseState(&px, &py);
   x = px;
   y = py;
}

/// Pushes the call's events when SDL's queue has room for all of them; the
/// pointer is first moved to (x, y) when the call moves it (moveX >= 0).
bool pushQueuedInput(QueuedInput& input, S32 moveX, S32 moveY)
{
   S32 room = EventQueueCapacity - 1 - countQueuedEvents();
   if (input.count + (moveX >= 0 ? 1 : 0) > room)
   {
      if (!gQueueFullReported)
         Con::errorf("queueInputEvent: the input queue is full; the event is dropped");
      gQueueFullReported = true;
      return false;
   }
   gQueueFullReported = false;
   if (moveX >= 0)
   {
      S32 fromX, fromY;
      pointerPosition(fromX, fromY);
      if (windowIsOpen())
         warpPointerQuietly(moveX, moveY, countQueuedEvents());
      gQueuedPointerX = moveX;
      gQueuedPointerY = moveY;
      SDL_Event motion = {};
      motion.type = SDL_MOUSEMOTION;
      motion.motion.type = SDL_MOUSEMOTION;
      motion.motion.state = gQueuedButtons;
      motion.motion.x = U16(moveX);
      motion.motion.y = U16(moveY);
      motion.motion.xrel = S16(moveX - fromX);
      motion.motion.yrel = S16(moveY - fromY);
      SDL_PushEvent(&motion);
   }
   for (S32 i = 0; i < input.count; ++i)
      SDL_PushEvent(&input.events[i]);
   return true;
}

/// "shift", "ctrl", "alt" (or "cmd"), "opt", joined by blanks or "-".
bool readModifiers(const char* text, U16& modifiers)
{
   modifiers = 0;
   const struct
   {
      const char* word;
      U16 bits;
   } words[] = {{"shift", InputModShift}, {"ctrl", InputModCtrl}, {"alt", InputModAlt},
                {"cmd", InputModAlt},     {"opt", InputModMeta}};
   for (const char* word = text; *word;)
   {
      const char* end = word;
      while (*end && *end != ' ' && *end != '-')
         ++end;
      std::size_t length = std::size_t(end - word);
      if (length)
      {
         bool known = false;
         for (const auto& w : words)
         {
            if (strLength(w.word) == length && strCompareNoCaseN(w.word, word, length) == 0)
            {
               modifiers = U16(modifiers | w.bits);
               known = true;
            }
         }
         if (!known)
            return false;
      }
      word = *end ? end + 1 : end;
   }
   return true;
}

/// The key's events into `input`; false for a name or modifiers that name
/// no key.
bool buildKeyInput(const char* name, const char* modifierText, bool pressed, QueuedInput& input)
{
   U32 bindModifiers = 0, objectType = 0, code = 0;
   U16 modifiers = 0;
   SDLKey symbol = SDLK_UNKNOWN;
   // A name with a blank would read as a bind text's modifiers.
   if (!strFindCharConst(name, ' ') &&
       ActionMap::parseBindString(name, bindModifiers, objectType, code) &&
       objectType == InputObjectKey)
      symbol = symbolForKeyCode(code);
   if (symbol == SDLK_UNKNOWN || !readModifiers(modifierText, modifiers))
      return false;

   // The modifier keys to press around it: the left key of each pair asked
   // for and not already held.
   const struct
   {
      U16 pair;
      SDLKey symbol;
      SDLMod mod;
   } pairs[] = {{InputModShift, SDLK_LSHIFT, KMOD_LSHIFT},
                {InputModCtrl, SDLK_LCTRL, KMOD_LCTRL},
                {InputModAlt, SDLK_LALT, KMOD_LALT},
                {InputModMeta, SDLK_LMETA, KMOD_LMETA}};
   U32 mod = 0;
   for (const auto& pair : pairs)
   {
      if (!(modifiers & pair.pair) || (gInput.modifiers & pair.pair))
         continue;
      mod |= pair.mod;
      input.addKey(pair.symbol, true, 0, SDLMod(mod));
   }
   U16 held = U16(gInput.modifiers | modifiers);
   input.addKey(symbol, pressed, pressed ? characterOfKey(symbol, held) : 0, SDLMod(mod));
   for (S32 i = S32(sizeof(pairs) / sizeof(pairs[0])) - 1; i >= 0; --i)
   {
      if (!(modifiers & pairs[i].pair) || (gInput.modifiers & pairs[i].pair))
         continue;
      mod &= ~U32(pairs[i].mod);
      input.addKey(pairs[i].symbol, false, 0, SDLMod(mod));
   }
   return true;
}

} // namespace

// --- script functions --------------------------------------------------------------------

/// Queues a person's input into the platform's event queue, to take the
/// whole path of real input (see "queued input" above).  Window pixels, not
/// the canvas's layout space.
///   queueInputEvent("move", x, y)            the pointer moves to (x, y)
///   queueInputEvent("down", button, x, y)    mouse button 0 left, 1 right,
///   queueInputEvent("up", button, x, y)      2 middle pressed / released
///   queueInputEvent("wheel", steps, x, y)    the wheel turned (up positive)
///   queueInputEvent("key", name [, mods])    a key pressed / released, named
///   queueInputEvent("keyup", name [, mods])  as bindings name keys ("tab",
///                                            "a"), with its character;
///                                            mods "shift", "ctrl", "alt"
///                                            joined by blanks
/// True when queued; bad arguments give one error and queue nothing, and so
/// does a full queue (said once until there is room again).
ConsoleFunction(queueInputEvent, bool, 2, 5, "queueInputEvent(kind, ...)")
{
   const char* kind = argv[1];
   S32 count = argc - 2;
   const char* const* args = argv + 2;
   auto bad = [&] {
      Con::errorf("queueInputEvent: bad arguments for \"%s\" (%d given)", kind, count);
      return false;
   };

   if (!strCompare(kind, "move"))
   {
      S32 x, y;
      if (count != 2 || !readWindowPoint(args[0], args[1], x, y))
         return bad();
      QueuedInput none;
      return pushQueuedInput(none, x, y);
   }
   if (!strCompare(kind, "down") || !strCompare(kind, "up") || !strCompare(kind, "wheel"))
   {
      bool wheel = kind[0] == 'w';
      S32 value, x, y;
      if (count != 3 || !readWindowPoint(args[1], args[2], x, y))
         return bad();
      QueuedInput input;
      if (wheel)
      {
         // Each notch is a press and release of SDL's wheel button.
         constexpr S32 MaxSteps = QueuedInput::MaxEvents / 2;
         if (!readInteger(args[0], -MaxSteps, MaxSteps, value) || value == 0)
            return bad();
         U8 button = value > 0 ? SDL_BUTTON_WHEELUP : SDL_BUTTON_WHEELDOWN;
         for (S32 i = 0; i < std::abs(value); ++i)
         {
            input.addButton(button, true, x, y);
            input.addButton(button, false, x, y);
         }
      }
      else
      {
         if (!readInteger(args[0], 0, 2, value))
            return bad();
         static const U8 buttons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
         input.addButton(buttons[value], kind[0] == 'd', x, y);
      }
      S32 atX, atY;
      pointerPosition(atX, atY);
      bool moves = atX != x || atY != y;
      if (!pushQueuedInput(input, moves ? x : -1, moves ? y : -1))
         return false;
      if (!wheel)
      {
         U8 mask = U8(SDL_BUTTON(input.events[0].button.button));
         gQueuedButtons = kind[0] == 'd' ? U8(gQueuedButtons | mask) : U8(gQueuedButtons & ~mask);
      }
      return true;
   }
   if (!strCompare(kind, "key") || !strCompare(kind, "keyup"))
   {
      QueuedInput input;
      if (count < 1 || count > 2 ||
          !buildKeyInput(args[0], count == 2 ? args[1] : "", kind[3] == 0, input))
         return bad();
      return pushQueuedInput(input, -1, -1);
   }
   return bad();
}

ConsoleFunction(enableInput, void, 1, 1, "enableInput()")
{
   if (gManager)
      gManager->activate();
}

ConsoleFunction(disableInput, void, 1, 1, "disableInput()")
{
   if (gManager)
      gManager->deactivate();
}

ConsoleFunction(isInputEnabled, bool, 1, 1, "isInputEnabled()")
{
   return gManager && gManager->isActive();
}

// The logical pad events script makes, for the GUI's pad navigation.
ConsoleFunction(BuildLogicalUp, void, 2, 2, "BuildLogicalUp(unused)")
{
   postLogicalPad(LOGICAL_UP, 0);
}

ConsoleFunction(BuildLogicalRight, void, 2, 2, "BuildLogicalRight(unused)")
{
   postLogicalPad(LOGICAL_RIGHT, 0);
}

ConsoleFunction(BuildLogicalDown, void, 2, 2, "BuildLogicalDown(unused)")
{
   postLogicalPad(LOGICAL_DOWN, 0);
}

ConsoleFunction(BuildLogicalLeft, void, 2, 2, "BuildLogicalLeft(unused)")
{
   postLogicalPad(LOGICAL_LEFT, 0);
}

ConsoleFunction(BuildLogicalClick, void, 1, 2, "BuildLogicalClick([pressed])")
{
   bool pressed = argc < 2 || strToBool(argv[1]);
   postLogicalPad(LOGICAL_CLICK, pressed ? InputModPadPressed : InputModPadReleased);
}

ConsoleFunction(BuildLogicalCancel, void, 1, 2, "BuildLogicalCancel([pressed])")
{
   bool pressed = argc < 2 || strToBool(argv[1]);
   postLogicalPad(LOGICAL_CANCEL, pressed ? InputModPadPressed : InputModPadReleased);
}

ConsoleFunction(getDefaultPlayerName, const char*, 2, 2, "getDefaultPlayerName(female)")
{
   return strToBool(argv[1]) ? "Vorna" : "Vorn";
}
