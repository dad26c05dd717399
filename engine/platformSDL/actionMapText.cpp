// Bind texts: the key-name table (the bind vocabulary), parsing bind texts
// into modifiers and codes, and printing codes, devices and input records
// back as text.
#include "platformSDL/actionMap.h"

#include "console/console.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platformSDL/platformInput.h"

#include <cstdlib>

namespace {

// A row is read in both directions: parseBindString goes from name to type and code, findKeyText
// from code to name. Codes may repeat, which makes aliases, but a repeated name would never be
// reached, because the name search stops at the first match.
struct KeyName
{
   const char* name;
   U16 objectType;
   U32 code;
};

/// The bind vocabulary.  The order decides which name a code prints as: the
/// first row with that code ("return", not "enter"; "alt", not "cmd").
/// Letters and digits have no rows: they are their own text.
const KeyName KeyNames[] = {
   {"backspace", InputObjectKey, KEY_BACKSPACE},
   {"tab", InputObjectKey, KEY_TAB},
   {"return", InputObjectKey, KEY_RETURN},
   {"enter", InputObjectKey, KEY_RETURN},
   {"shift", InputObjectKey, KEY_SHIFT},
   {"ctrl", InputObjectKey, KEY_CONTROL},
   {"alt", InputObjectKey, KEY_ALT},
   {"pause", InputObjectKey, KEY_PAUSE},
   {"capslock", InputObjectKey, KEY_CAPSLOCK},
   {"escape", InputObjectKey, KEY_ESCAPE},
   {"space", InputObjectKey, KEY_SPACE},
   {"pagedown", InputObjectKey, KEY_PAGE_DOWN},
   {"pageup", InputObjectKey, KEY_PAGE_UP},
   {"end", InputObjectKey, KEY_END},
   {"home", InputObjectKey, KEY_HOME},
   {"left", InputObjectKey, KEY_LEFT},
   {"up", InputObjectKey, KEY_UP},
   {"right", InputObjectKey, KEY_RIGHT},
   {"down", InputObjectKey, KEY_DOWN},
   {"print", InputObjectKey, KEY_PRINT},
   {"insert", InputObjectKey, KEY_INSERT},
   {"delete", InputObjectKey, KEY_DELETE},
   {"help", InputObjectKey, KEY_HELP},
   {"win_lwindow", InputObjectKey, KEY_WIN_LWINDOW},
   {"win_rwindow", InputObjectKey, KEY_WIN_RWINDOW},
   {"win_apps", InputObjectKey, KEY_WIN_APPS},
   {"cmd", InputObjectKey, KEY_ALT},
   {"opt", InputObjectKey, KEY_OPT},
   {"lopt", InputObjectKey, KEY_LOPT},
   {"ropt", InputObjectKey, KEY_ROPT},
   {"numpad0", InputObjectKey, KEY_NUMPAD0},
   {"numpad1", InputObjectKey, KEY_NUMPAD0 + 1},
   {"numpad2", InputObjectKey, KEY_NUMPAD0 + 2},
   {"numpad3", InputObjectKey, KEY_NUMPAD0 + 3},
   {"numpad4", InputObjectKey, KEY_NUMPAD0 + 4},
   {"numpad5", InputObjectKey, KEY_NUMPAD0 + 5},
   {"numpad6", InputObjectKey, KEY_NUMPAD0 + 6},
   {"numpad7", InputObjectKey, KEY_NUMPAD0 + 7},
   {"numpad8", InputObjectKey, KEY_NUMPAD0 + 8},
   {"numpad9", InputObjectKey, KEY_NUMPAD0 + 9},
   {"numpadmult", InputObjectKey, KEY_MULTIPLY},
   {"numpadadd", InputObjectKey, KEY_ADD},
   {"numpadsep", InputObjectKey, KEY_SEPARATOR},
   {"numpadminus", InputObjectKey, KEY_SUBTRACT},
   {"numpaddecimal", InputObjectKey, KEY_DECIMAL},
   {"numpaddivide", InputObjectKey, KEY_DIVIDE},
   {"numpadenter", InputObjectKey, KEY_NUMPADENTER},
   {"f1", InputObjectKey, KEY_F1},
   {"f2", InputObjectKey, KEY_F1 + 1},
   {"f3", InputObjectKey, KEY_F1 + 2},
   {"f4", InputObjectKey, KEY_F1 + 3},
   {"f5", InputObjectKey, KEY_F1 + 4},
   {"f6", InputObjectKey, KEY_F1 + 5},
   {"f7", InputObjectKey, KEY_F1 + 6},
   {"f8", InputObjectKey, KEY_F1 + 7},
   {"f9", InputObjectKey, KEY_F1 + 8},
   {"f10", InputObjectKey, KEY_F1 + 9},
   {"f11", InputObjectKey, KEY_F1 + 10},
   {"f12", InputObjectKey, KEY_F1 + 11},
   {"f13", InputObjectKey, KEY_F1 + 12},
   {"f14", InputObjectKey, KEY_F1 + 13},
   {"f15", InputObjectKey, KEY_F1 + 14},
   {"f16", InputObjectKey, KEY_F1 + 15},
   {"f17", InputObjectKey, KEY_F1 + 16},
   {"f18", InputObjectKey, KEY_F1 + 17},
   {"f19", InputObjectKey, KEY_F1 + 18},
   {"f20", InputObjectKey, KEY_F1 + 19},
   {"f21", InputObjectKey, KEY_F1 + 20},
   {"f22", InputObjectKey, KEY_F1 + 21},
   {"f23", InputObjectKey, KEY_F1 + 22},
   {"f24", InputObjectKey, KEY_F1 + 23},
   {"numlock", InputObjectKey, KEY_NUMLOCK},
   {"scrolllock", InputObjectKey, KEY_SCROLLLOCK},
   {"lshift", InputObjectKey, KEY_LSHIFT},
   {"rshift", InputObjectKey, KEY_RSHIFT},
   {"lcontrol", InputObjectKey, KEY_LCONTROL},
   {"rcontrol", InputObjectKey, KEY_RCONTROL},
   {"lalt", InputObjectKey, KEY_LALT},
   {"ralt", InputObjectKey, KEY_RALT},
   {"tilde", InputObjectKey, KEY_TILDE},
   {"minus", InputObjectKey, KEY_MINUS},
   {"equals", InputObjectKey, KEY_EQUALS},
   {"lbracket", InputObjectKey, KEY_LBRACKET},
   {"rbracket", InputObjectKey, KEY_RBRACKET},
   {"backslash", InputObjectKey, KEY_BACKSLASH},
   {"semicolon", InputObjectKey, KEY_SEMICOLON},
   {"apostrophe", InputObjectKey, KEY_APOSTROPHE},
   {"comma", InputObjectKey, KEY_COMMA},
   {"period", InputObjectKey, KEY_PERIOD},
   {"slash", InputObjectKey, KEY_SLASH},
   {"lessthan", InputObjectKey, KEY_LESSTHAN},

   {"button0", InputObjectButton, INPUT_BUTTON0},
   {"button1", InputObjectButton, INPUT_BUTTON0 + 1},
   {"button2", InputObjectButton, INPUT_BUTTON0 + 2},
   {"button3", InputObjectButton, INPUT_BUTTON0 + 3},
   {"button4", InputObjectButton, INPUT_BUTTON0 + 4},
   {"button5", InputObjectButton, INPUT_BUTTON0 + 5},
   {"button6", InputObjectButton, INPUT_BUTTON0 + 6},
   {"button7", InputObjectButton, INPUT_BUTTON0 + 7},
   {"button8", InputObjectButton, INPUT_BUTTON0 + 8},
   {"button9", InputObjectButton, INPUT_BUTTON0 + 9},
   {"button10", InputObjectButton, INPUT_BUTTON0 + 10},
   {"button11", InputObjectButton, INPUT_BUTTON0 + 11},
   {"button12", InputObjectButton, INPUT_BUTTON0 + 12},
   {"button13", InputObjectButton, INPUT_BUTTON0 + 13},
   {"button14", InputObjectButton, INPUT_BUTTON0 + 14},
   {"button15", InputObjectButton, INPUT_BUTTON0 + 15},
   {"button16", InputObjectButton, INPUT_BUTTON0 + 16},
   {"button17", InputObjectButton, INPUT_BUTTON0 + 17},
   {"button18", InputObjectButton, INPUT_BUTTON0 + 18},
   {"button19", InputObjectButton, INPUT_BUTTON0 + 19},
   {"button20", InputObjectButton, INPUT_BUTTON0 + 20},
   {"button21", InputObjectButton, INPUT_BUTTON0 + 21},
   {"button22", InputObjectButton, INPUT_BUTTON0 + 22},
   {"button23", InputObjectButton, INPUT_BUTTON0 + 23},
   {"button24", InputObjectButton, INPUT_BUTTON0 + 24},
   {"button25", InputObjectButton, INPUT_BUTTON0 + 25},
   {"button26", InputObjectButton, INPUT_BUTTON0 + 26},
   {"button27", InputObjectButton, INPUT_BUTTON0 + 27},
   {"button28", InputObjectButton, INPUT_BUTTON0 + 28},
   {"button29", InputObjectButton, INPUT_BUTTON0 + 29},
   {"button30", InputObjectButton, INPUT_BUTTON0 + 30},
   {"button31", InputObjectButton, INPUT_BUTTON0 + 31},

   {"xaxis", InputObjectAxis, INPUT_XAXIS},
   {"yaxis", InputObjectAxis, INPUT_YAXIS},
   {"zaxis", InputObjectAxis, INPUT_ZAXIS},
   {"rxaxis", InputObjectAxis, INPUT_RXAXIS},
   {"ryaxis", InputObjectAxis, INPUT_RYAXIS},
   {"rzaxis", InputObjectAxis, INPUT_RZAXIS},
   {"slider", InputObjectAxis, INPUT_SLIDER},

   {"xpov", InputObjectPov, INPUT_XPOV},
   {"ypov", InputObjectPov, INPUT_YPOV},
   {"upov", InputObjectPov, INPUT_UPOV},
   {"dpov", InputObjectPov, INPUT_DPOV},
   {"lpov", InputObjectPov, INPUT_LPOV},
   {"rpov", InputObjectPov, INPUT_RPOV},
   {"xpov2", InputObjectPov, INPUT_XPOV2},
   {"ypov2", InputObjectPov, INPUT_YPOV2},
   {"upov2", InputObjectPov, INPUT_UPOV2},
   {"dpov2", InputObjectPov, INPUT_DPOV2},
   {"lpov2", InputObjectPov, INPUT_LPOV2},
   {"rpov2", InputObjectPov, INPUT_RPOV2},

   {"connect", InputObjectButton, PAD_CONNECT},
   {"thumblx", InputObjectAxis, PAD_THUMB_LX},
   {"thumbly", InputObjectAxis, PAD_THUMB_LY},
   {"thumbrx", InputObjectAxis, PAD_THUMB_RX},
   {"thumbry", InputObjectAxis, PAD_THUMB_RY},
   {"triggerl", InputObjectAxis, PAD_TRIGGER_L},
   {"triggerr", InputObjectAxis, PAD_TRIGGER_R},
   {"dpadu", InputObjectButton, PAD_DPAD_UP},
   {"dpadd", InputObjectButton, PAD_DPAD_DOWN},
   {"dpadl", InputObjectButton, PAD_DPAD_LEFT},
   {"dpadr", InputObjectButton, PAD_DPAD_RIGHT},
   {"btn_start", InputObjectButton, PAD_START},
   {"btn_back", InputObjectButton, PAD_BACK},
   {"btn_lt", InputObjectButton, PAD_LT},
   {"btn_rt", InputObjectButton, PAD_RT},
   {"btn_l", InputObjectButton, PAD_L},
   {"btn_r", InputObjectButton, PAD_R},
   {"btn_a", InputObjectButton, PAD_A},
   {"btn_b", InputObjectButton, PAD_B},
   {"btn_x", InputObjectButton, PAD_X},
   {"btn_y", InputObjectButton, PAD_Y},

   {"anykey", InputObjectKey, INPUT_ANYKEY},
   // The table's end: never matched.
   {"nomatch", 0, 0xFFFFFFFFu},
};
// The closing row is left out of the count, so neither search looks at it and the text "nomatch"
// is refused like an unknown name.
constexpr U32 KeyNameCount = sizeof(KeyNames) / sizeof(KeyNames[0]) - 1;
// Adding or removing a row stops the build until this number is changed too. Of the 165 rows, 164
// can be found.
static_assert(KeyNameCount + 1 == 165, "the bind vocabulary has 165 rows");

const KeyName* findKeyName(const char* name, std::size_t length)
{
   // The lengths must agree as well as the characters. The comparison covers only the given
   // length, so without that test "page" would match "pagedown". Case is ignored.
   for (U32 i = 0; i < KeyNameCount; ++i)
      if (strLength(KeyNames[i].name) == length &&
          strCompareNoCaseN(KeyNames[i].name, name, length) == 0)
         return &KeyNames[i];
   return nullptr;
}

/// The code's text without complaint; false when it has none.
bool findKeyText(U32 code, char* buffer)
{
   // A character from the platform's key mapping would come first; this
   // platform has none.
   if (code >= KEY_A && code < KEY_A + 26)
   {
      // The letter codes are consecutive, so the offset from KEY_A picks the letter: KEY_A + 23
      // gives "x". The text is lower case whatever modifiers were held, since shift is printed by
      // the modifier prefix.
      buffer[0] = char('a' + (code - KEY_A));
      buffer[1] = 0;
      return true;
   }
   if (code >= KEY_0 && code < KEY_0 + 10)
   {
      buffer[0] = char('0' + (code - KEY_0));
      buffer[1] = 0;
      return true;
   }
   // The search runs by code alone and ignores the object type, so a code shared by rows of
   // different types would print as the earlier row's name.
   for (U32 i = 0; i < KeyNameCount; ++i)
   {
      if (KeyNames[i].code == code)
      {
         // The copy has no size limit, and callers pass buffers of 16. The longest name now,
         // "numpaddecimal", takes 14 with its terminator; a new name must not exceed 15
         // characters.
         strCopy(buffer, KeyNames[i].name);
         return true;
      }
   }
   return false;
}

/// The modifier bits a word of the modifier part adds.
U32 modifierOfWord(const char* word, std::size_t length)
{
   // "alt" and "cmd" give the same bits, so a binding written with either one answers to the same
   // input. Each entry adds both bits of its pair, the form in which nodes keep their modifiers.
   const struct
   {
      const char* word;
      U32 bits;
   } words[] = {{"shift", InputModShift}, {"ctrl", InputModCtrl}, {"alt", InputModAlt},
                {"cmd", InputModAlt},     {"opt", InputModMeta}};
   for (const auto& w : words)
      if (strLength(w.word) == length && strCompareNoCaseN(w.word, word, length) == 0)
         return w.bits;
   // An unknown or empty word adds nothing and is not reported, so the rest of the bind text still
   // counts.
   return 0;
}

} // namespace

// An input record may carry only the left or the right bit of a modifier, while bindings hold
// both. Widening makes the two comparable by plain equality: 0x04 becomes 0x0C, and 0x05 becomes
// 0x0F. Applying it twice changes nothing.
U32 ActionMap::normalizeModifiers(U32 modifiers)
{
   U32 normalized = 0;
   for (U32 pair : {U32(InputModShift), U32(InputModCtrl), U32(InputModAlt), U32(InputModMeta)})
      if (modifiers & pair)
         normalized |= pair;
   return normalized;
}

bool ActionMap::getDeviceName(U32 deviceType, U32 deviceInst, char* buffer)
{
   switch (deviceType)
   {
   case MouseDeviceType:
      strFormat(buffer, 16, "mouse%d", S32(deviceInst));
      return true;
   case KeyboardDeviceType:
      // The keyboard's instance is not written, so reading this name back gives instance 0.
      strCopy(buffer, "keyboard");
      return true;
   case JoystickDeviceType:
      strFormat(buffer, 16, "joystick%d", S32(deviceInst));
      return true;
   case GamepadDeviceType:
      strFormat(buffer, 16, "gamepad%d", S32(deviceInst));
      return true;
   default:
      Con::errorf("ActionMap::getDeviceName: unknown device type specified, %d (inst: %d)",
                  S32(deviceType), S32(deviceInst));
      return false;
   }
}

// Only the beginning of the text is compared, so "mouse2" gives the mouse with instance 2, and
// "joystick" alone gives instance 0. No device word begins another, so the order of the table does
// not matter. When no word matches, both outputs are left unwritten.
bool ActionMap::getDeviceTypeAndInstance(const char* text, U32& deviceType, U32& deviceInst)
{
   const struct
   {
      const char* word;
      U32 type;
   } devices[] = {{"keyboard", KeyboardDeviceType},
                  {"mouse", MouseDeviceType},
                  {"joystick", JoystickDeviceType},
                  {"gamepad", GamepadDeviceType}};
   for (const auto& device : devices)
   {
      std::size_t length = strLength(device.word);
      if (strCompareNoCaseN(text, device.word, length) != 0)
         continue;
      deviceType = device.type;
      // The number after the word; a negative (or unreadable) one is 0, one
      // too large for an instance the largest.
      long long instance = std::strtoll(text + length, nullptr, 10);
      if (instance < 0)
         instance = 0;
      // The number is read in 64 bits so that it can be limited before it is narrowed:
      // "mouse3000000000" becomes instance 2147483647, which still fits the signed value
      // getDeviceName prints.
      if (instance > 0x7FFFFFFF)
         instance = 0x7FFFFFFF;
      deviceInst = U32(instance);
      return true;
   }
   return false;
}

// Splits the text at its first blank into modifiers and key, then looks up a longer key in the
// name table and works out a single character's code directly. "shift-ctrl x" gives modifiers 0x0F
// and the code of x. The code is written only on success, but the modifiers are written in either
// case, so callers must test the result before using the outputs.
bool ActionMap::parseBindString(const char* text, U32& modifiers, U32& objectType, U32& code)
{
   modifiers = 0;
   const char* key = text;
   // Without a blank the whole text is the key and the modifiers stay 0, so "shift" alone names
   // the shift key itself and not a modifier.
   if (const char* blank = strFindCharConst(text, ' '))
   {
      // The words before the first blank, joined by "-", are the modifiers.
      for (const char* word = text; word < blank;)
      {
         // In "shift-ctrl x" the words span 0 to 5 and 6 to 10. The next start is then 11, past
         // the blank at 10, which ends the loop. Naming a modifier twice is harmless, since the
         // bits are merged with OR.
         const char* end = word;
         while (end < blank && *end != '-')
            ++end;
         modifiers |= modifierOfWord(word, std::size_t(end - word));
         word = end + 1;
      }
      key = blank + 1;
   }

   // A table name has at least two characters. A shorter key is taken as a character, and an empty
   // one, as in "shift ", reaches the range test below as 0 and is refused.
   std::size_t length = strLength(key);
   if (length > 1)
   {
      const KeyName* row = findKeyName(key, length);
      if (!row)
         return false;
      objectType = row->objectType;
      code = row->code;
      return true;
   }

   // The unsigned type matters: where char is signed, characters from 128 up would be negative and
   // fail the upper ranges below.
   U8 c = U8(key[0]);
   if (!((c >= 33 && c <= 126) || c == 145 || c == 146 || c >= 160))
      return false;
   // The platform's mapping is used when it gives a code of at least KEY_0. Otherwise the code is
   // worked out from the character. Setting bit 0x20 folds case, so "X" and "x" both become 120 -
   // 64 = 56, and "a" becomes 33. Digits run from 48 - 25 = 23 for "0" to 32 for "9", just below
   // the letters. Any other character fails here; punctuation can still be bound through its table
   // name, such as "comma".
   U16 fromPlatform = getKeyForAscii(c);
   objectType = InputObjectKey;
   if (fromPlatform >= KEY_0)
      code = fromPlatform;
   else if (isAlphaChar(c) && c < 128)
      code = U32((c | 0x20) - 64);
   else if (isDigitChar(c))
      code = U32(c - 25);
   else
      return false;
   return true;
}

bool ActionMap::getKeyString(U32 code, char* buffer)
{
   if (findKeyText(code, buffer))
      return true;
   Con::errorf("ActionMap::getKeyString: no string for action %d", S32(code));
   // The buffer is emptied on failure, so a caller that ignores the result still holds a
   // terminated text.
   buffer[0] = 0;
   return false;
}

const char* ActionMap::getModifierPrefix(U32 modifiers)
{
   // Normalizing first means the cases need only full pairs: 0x03 for shift, 0x0C for ctrl, 0x30
   // for alt and 0xC0 for opt. Each prefix ends with the blank that parseBindString splits at, so
   // a key text can be appended directly. Alt prints as "cmd", which reads back as the same bits.
   switch (normalizeModifiers(modifiers))
   {
   case 0x03:
      return "shift ";
   case 0x0C:
      return "ctrl ";
   case 0x0F:
      return "shift-ctrl ";
   case 0x30:
      return "cmd ";
   case 0x33:
      return "shift-cmd ";
   case 0x3C:
      return "ctrl-cmd ";
   case 0x3F:
      return "shift-ctrl-cmd ";
   case 0xC0:
      return "opt ";
   case 0xC3:
      return "shift-opt ";
   case 0xCC:
      return "ctrl-opt ";
   case 0xCF:
      return "shift-ctrl-opt ";
   default:
      return "";
   }
}

const char* ActionMap::getEventString(const InputEvent& event)
{
   char key[16];
   // The quiet lookup is used instead of getKeyString, so an input without a key text gives "" and
   // no console error.
   if (!findKeyText(event.objInst, key))
      return "";
   const char* prefix = getModifierPrefix(event.modifier);
   // The size is exact: "shift-ctrl " and "x" need 11 + 1 + 1 = 13 bytes with the terminator. The
   // text can be given back to parseBindString as a bind text.
   U32 size = U32(strLength(prefix) + strLength(key) + 1);
   char* text = Con::getReturnBuffer(size);
   strFormat(text, size, "%s%s", prefix, key);
   return text;
}
