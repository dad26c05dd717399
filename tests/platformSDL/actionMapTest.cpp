// ActionMap's bind texts, the values its bindings hand to script, and the
// game's input order with the canvas's turn.  Golden scripts under
// tests/scripts/input drive the same through pushed SDL events.
#include "platformSDL/actionMap.h"

#include "console/console.h"
#include "console/consoleCapture.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "platform/gameInterface.h"
#include "platformSDL/platformInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(BindText, ParsesModifiersAndKeys)
{
   // Words joined by "-" before the first space are modifiers, and the rest is the key. Each
   // modifier stands for two bits that are combined: shift is 0x03 and ctrl 0x0C, so "SHIFT-Ctrl"
   // gives 0x0F. alt and cmd share 0x30, and opt is 0xC0.
   const struct
   {
      const char* text;
      bool ok;
      U32 modifiers, objectType, code;
   } cases[] = {
      {"x", true, 0, InputObjectKey, KEY_A + 23},
      {"X", true, 0, InputObjectKey, KEY_A + 23},
      {"5", true, 0, InputObjectKey, KEY_0 + 5},
      {"shift x", true, 0x03, InputObjectKey, KEY_A + 23},
      {"SHIFT-Ctrl x", true, 0x0F, InputObjectKey, KEY_A + 23},
      {"alt x", true, 0x30, InputObjectKey, KEY_A + 23},
      {"cmd x", true, 0x30, InputObjectKey, KEY_A + 23},
      {"opt-shift 0", true, 0xC3, InputObjectKey, KEY_0},
      {"foo-shift x", true, 0x03, InputObjectKey, KEY_A + 23},  // unknown words are ignored
      {"return", true, 0, InputObjectKey, KEY_RETURN},
      {"ENTER", true, 0, InputObjectKey, KEY_RETURN},
      {"numpad5", true, 0, InputObjectKey, KEY_NUMPAD0 + 5},
      {"f24", true, 0, InputObjectKey, KEY_F1 + 23},
      {"lessthan", true, 0, InputObjectKey, KEY_LESSTHAN},
      {"button31", true, 0, InputObjectButton, INPUT_BUTTON0 + 31},
      {"ctrl button0", true, 0x0C, InputObjectButton, INPUT_BUTTON0},
      {"xaxis", true, 0, InputObjectAxis, INPUT_XAXIS},
      {"rpov2", true, 0, InputObjectPov, INPUT_RPOV2},
      {"btn_y", true, 0, InputObjectButton, PAD_Y},
      {"anykey", true, 0, InputObjectKey, INPUT_ANYKEY},
      // Nothing that names no key.
      {"", false, 0, 0, 0},
      {"shift ", false, 0, 0, 0},
      {"nomatch", false, 0, 0, 0},
      {"notakey", false, 0, 0, 0},
      {"shift ctrl x", false, 0, 0, 0},  // the key is "ctrl x"
      {"!", false, 0, 0, 0},             // a character, but no letter or digit
      {" ", false, 0, 0, 0},
      {"\x1f", false, 0, 0, 0},
      {"\xa0", false, 0, 0, 0},
      {"\xc3\xa9", false, 0, 0, 0},
   };
   for (const auto& c : cases)
   {
      // 99 is in none of the rows, so an output that the parser forgot to set would show.
      U32 modifiers = 99, objectType = 99, code = 99;
      ASSERT_EQ(ActionMap::parseBindString(c.text, modifiers, objectType, code), c.ok) << c.text;
      // After a refusal the outputs are not looked at; the zeros in those rows are fillers.
      if (!c.ok)
         continue;
      EXPECT_EQ(modifiers, c.modifiers) << c.text;
      EXPECT_EQ(objectType, c.objectType) << c.text;
      EXPECT_EQ(code, c.code) << c.text;
   }
}

TEST(BindText, PrintsKeysDevicesAndModifiers)
{
   // The way back from code to text. Letters follow KEY_A, which is 33, so 40 is the eighth
   // letter, "h".
   const struct
   {
      U32 code;
      const char* text;  ///< nullptr: none, with the error
   } keys[] = {
      {KEY_ALT, "alt"},   {KEY_RETURN, "return"},      {40, "h"},
      {KEY_0, "0"},       {INPUT_BUTTON0, "button0"},  {INPUT_ANYKEY, "anykey"},
      {PAD_DPAD_RIGHT, "dpadr"}, {KEY_OPT, "opt"},     {0, nullptr},
      {127, nullptr},     {0xFFFFFFFFu, nullptr},
   };
   for (const auto& k : keys)
   {
      ConsoleCapture capture;
      char buffer[16];
      // A code without a name returns false and prints an error with the code as a signed number,
      // so 0xFFFFFFFF appears as -1. The capture is made anew for each row and so holds that row's
      // output alone.
      EXPECT_EQ(ActionMap::getKeyString(k.code, buffer), k.text != nullptr) << k.code;
      if (k.text)
         EXPECT_STREQ(buffer, k.text);
      else
         EXPECT_EQ(capture.texts(), std::vector<std::string>{
                                       "ActionMap::getKeyString: no string for action " +
                                       std::to_string(S32(k.code))});
   }

   // The name is the device's word followed by its instance, except for the keyboard, which drops
   // it: instance 5 still gives "keyboard".
   const struct
   {
      U32 type, inst;
      const char* name;
   } devices[] = {{1, 2, "mouse2"}, {2, 5, "keyboard"}, {3, 1, "joystick1"}, {4, 0, "gamepad0"}};
   for (const auto& d : devices)
   {
      char buffer[16];
      ASSERT_TRUE(ActionMap::getDeviceName(d.type, d.inst, buffer));
      EXPECT_STREQ(buffer, d.name);
   }
   ConsoleCapture capture;
   char buffer[16];
   // The logical pad has no name for binding, so the call fails and reports the type and instance
   // it was given.
   EXPECT_FALSE(ActionMap::getDeviceName(LogicalPadDeviceType, 3, buffer));
   EXPECT_EQ(capture.texts(), std::vector<std::string>{
                                 "ActionMap::getDeviceName: unknown device type specified, 5 "
                                 "(inst: 3)"});

   // The start of the text decides the type, without regard to case, so "mousepad" is a mouse.
   // What follows is read as the instance: missing or negative numbers give 0, and numbers too
   // large stop at 0x7FFFFFFF.
   const struct
   {
      const char* text;
      bool ok;
      U32 type, inst;
   } named[] = {
      {"keyboard", true, 2, 0},   {"Mouse1", true, 1, 1},        {"JOYSTICK12", true, 3, 12},
      {"gamepad-4", true, 4, 0},  {"mousepad", true, 1, 0},
      {"mouse99999999999", true, 1, 0x7FFFFFFF},
      {"keys", false, 0, 0},      {"", false, 0, 0},             {"pad", false, 0, 0},
   };
   for (const auto& n : named)
   {
      U32 type = 0, inst = 0;
      ASSERT_EQ(ActionMap::getDeviceTypeAndInstance(n.text, type, inst), n.ok) << n.text;
      if (n.ok)
      {
         EXPECT_EQ(type, n.type) << n.text;
         EXPECT_EQ(inst, n.inst) << n.text;
      }
   }

   // One bit of a pair is enough to name the modifier, so 0x01 and 0x03 both give "shift ". The
   // words come in a fixed order. When the bits of cmd and opt are both set, as in 0xF0 and 0xFF,
   // the whole prefix is empty, shift and ctrl included. Higher bits such as 0x200 are ignored.
   const struct
   {
      U32 modifiers;
      const char* prefix;
   } prefixes[] = {
      {0, ""},        {0x01, "shift "},    {0x03, "shift "},        {0x08, "ctrl "},
      {0x0F, "shift-ctrl "}, {0x10, "cmd "}, {0x33, "shift-cmd "}, {0x3F, "shift-ctrl-cmd "},
      {0xC0, "opt "}, {0x80, "opt "},      {0xCF, "shift-ctrl-opt "}, {0xF0, ""},
      {0xFF, ""},     {0x203, "shift "},
   };
   for (const auto& p : prefixes)
      EXPECT_STREQ(ActionMap::getModifierPrefix(p.modifiers), p.prefix) << p.modifiers;

   InputEvent event = {};
   event.objInst = KEY_A + 23;
   event.modifier = 0x0C;
   EXPECT_STREQ(ActionMap::getEventString(event), "ctrl x");
   // Code 0 names no key, and then the modifier is left out as well, although ctrl is still set.
   event.objInst = 0;
   EXPECT_STREQ(ActionMap::getEventString(event), "");
}

/// A map with the simulation running; script functions note their calls.
struct ActionMaps : ::testing::Test
{
   ActionMap* global = nullptr;
   ActionMap* play = nullptr;

   void SetUp() override
   {
      // The simulation must be running before maps can be registered and put into its groups.
      Sim::init();
      // Adds "[value,second argument]" to $calls. A press passes both arguments, a release just
      // the value, so a release shows as "[0,]".
      Con::evaluate("function rec(%v, %r) { $calls = $calls @ \"[\" @ %v @ \",\" @ %r @ \"]\"; }");
      Con::setVariable("$calls", "");
      // The scripts in the tests below reach the second map by its name, playMap.
      global = makeMap("GlobalActionMap");
      play = makeMap("playMap");
   }
   void TearDown() override { Sim::shutdown(); }

   // The map joins the group of action maps but not the active set, so dispatchInput() does not
   // offer it events until a test pushes it there.
   ActionMap* makeMap(const char* name)
   {
      auto* map = new ActionMap;
      map->registerObject(name);
      Sim::getActionMapGroup()->addObject(map);
      return map;
   }

   // Fields not named here stay zero. The defaults describe a key without modifiers. A gamepad
   // move carries its axis in the code, while a mouse move carries it in objectType and leaves the
   // code at 0.
   static InputEvent event(U16 device, U16 code, U8 action, F32 value, U16 modifiers = 0,
                           U16 objectType = InputObjectKey)
   {
      InputEvent e = {};
      e.header = {InputEventType, sizeof(InputEvent)};
      e.deviceType = device;
      e.objType = objectType;
      e.objInst = code;
      e.action = action;
      e.fValue = value;
      e.modifier = modifiers;
      return e;
   }

   // Returns the calls noted since the last time and clears them, so each check sees just its own.
   // The text is copied before the variable is overwritten.
   static std::string calls()
   {
      std::string text = Con::getVariable("$calls");
      Con::setVariable("$calls", "");
      return text;
   }
};

TEST_F(ActionMaps, ValuesPassInversionScaleAndDeadZone)
{
   const char* bind[][8] = {
      {"keyboard", "a", "rec"},
      {"keyboard", "b", "I", "rec"},
      {"keyboard", "c", "S", "4", "rec"},
      {"keyboard", "d", "D", "0.2 0.6", "rec"},
      {"gamepad0", "thumblx", "DI", "-0.3 0.3", "rec"},
      {"mouse0", "xaxis", "RDI", "-5 5", "0.5", "rec"},
   };
   // The number of texts filled in for each row above; the remaining entries of a row are null.
   const S32 counts[] = {3, 4, 5, 5, 5, 6};
   for (U32 i = 0; i < 6; ++i)
      ASSERT_TRUE(play->processBind(counts[i], bind[i])) << i;

   // The rows run in order on one map, so a release depends on the press before it. A press or a
   // move that finds its binding is consumed, while repeats and releases are not. An inverted key
   // reports 1 minus its value, so a press gives 0 and a release 1. With the dead zone 0.2 to 0.6,
   // a press of 0.8 gives (0.8 - 0.2) / (1 - 0.2) = 0.75, and 0.6 itself still counts as inside.
   // The mouse ignores its dead zone: 2 * 0.5, negated, is -1.
   const struct
   {
      InputEvent e;
      bool consumed;
      const char* calls;
   } cases[] = {
      {event(KeyboardDeviceType, KEY_A, InputActionMake, 1.0f), true, "[1,0]"},
      {event(KeyboardDeviceType, KEY_A, InputActionRepeat, 1.0f), false, ""},
      {event(KeyboardDeviceType, KEY_A, InputActionBreak, 0.0f), false, "[0,]"},
      // A release without its press calls nothing.
      {event(KeyboardDeviceType, KEY_A, InputActionBreak, 0.0f), false, ""},
      {event(KeyboardDeviceType, KEY_A + 1, InputActionMake, 1.0f), true, "[0,0]"},
      {event(KeyboardDeviceType, KEY_A + 1, InputActionBreak, 0.0f), false, "[1,]"},
      {event(KeyboardDeviceType, KEY_A + 2, InputActionMake, 1.0f), true, "[4,0]"},
      {event(KeyboardDeviceType, KEY_A + 2, InputActionBreak, 0.0f), false, "[0,]"},
      // A press outside the dead zone is rescaled: (1 - 0.2) / (1 - 0.2).
      {event(KeyboardDeviceType, KEY_A + 3, InputActionMake, 1.0f), true, "[1,0]"},
      {event(KeyboardDeviceType, KEY_A + 3, InputActionMake, 0.5f), true, "[0,0]"},
      {event(KeyboardDeviceType, KEY_A + 3, InputActionBreak, 0.5f), false, "[0,]"},
      {event(KeyboardDeviceType, KEY_A + 3, InputActionMake, 0.6f), true, "[0,0]"},
      {event(KeyboardDeviceType, KEY_A + 3, InputActionMake, 0.8f), true, "[0.75,0]"},
      // Moves: inverted is negated, the dead zone only zeroes (not for the mouse).
      {event(GamepadDeviceType, PAD_THUMB_LX, InputActionMove, 0.2f, 0, 0), true, "[0,0]"},
      {event(GamepadDeviceType, PAD_THUMB_LX, InputActionMove, 0.5f, 0, 0), true, "[-0.5,0]"},
      {event(MouseDeviceType, 0, InputActionMove, 2.0f, 0, INPUT_XAXIS), true, "[-1,0]"},
      {event(MouseDeviceType, 0, InputActionMove, 2.0f, 0x0C, INPUT_XAXIS), true, "[-1,0]"},
      // The logical pad has no map of its own; the repeat bit is passed on.
      {event(LogicalPadDeviceType, LOGICAL_CLICK, InputActionMake, 1.0f, 0x100, 0), false, ""},
      {event(KeyboardDeviceType, KEY_A, InputActionMake, 1.0f, 0x200), true, "[1,512]"},
   };
   for (const auto& c : cases)
   {
      EXPECT_EQ(play->processAction(c.e), c.consumed) << c.e.objInst << " " << c.calls;
      EXPECT_EQ(calls(), c.calls) << c.e.objInst;
   }
}

TEST_F(ActionMaps, BindingAgainOverwritesAndCommandsTakeOver)
{
   const char* first[] = {"keyboard", "shift x", "rec"};
   const char* second[] = {"keyboard", "shift x", "S", "3", "rec"};
   ASSERT_TRUE(play->processBind(3, first));
   ASSERT_TRUE(play->processBind(5, second));
   // The second bind reuses the entry of the first: still one device and one binding, now with the
   // new scale.
   ASSERT_EQ(play->getDeviceMaps().size(), 1u);
   ASSERT_EQ(play->getDeviceMaps()[0]->nodes.size(), 1u);
   EXPECT_EQ(play->getDeviceMaps()[0]->nodes[0].scale, 3.0f);

   // Commands replace the function on the same binding, so function is null afterwards.
   ASSERT_TRUE(play->processBindCmd("keyboard", "shift x", "$calls = \"make\";", ""));
   // The release command is too long and the call fails, but the press command had already been
   // stored by then.
   ASSERT_FALSE(play->processBindCmd("keyboard", "shift x", "$calls = 1;",
                                     std::string(64, 'b').c_str()));
   const ActionMap::Node& node = play->getDeviceMaps()[0]->nodes[0];
   EXPECT_EQ(node.flags, U32(ActionMap::BindCommand));
   EXPECT_EQ(node.function, nullptr);
   EXPECT_STREQ(node.makeCommand, "$calls = 1;");  // filled as far as it fit
   // The binding was made with both shift bits; an event with just one of them matches too.
   EXPECT_TRUE(play->processAction(event(KeyboardDeviceType, KEY_A + 23, InputActionMake, 1.0f,
                                         0x01)));
   EXPECT_EQ(calls(), "1");

   play->removeBinding("keyboard", "shift x");
   // The device's map stays in the list with no bindings left, so index 0 is still valid here.
   EXPECT_TRUE(play->getDeviceMaps()[0]->nodes.empty());
   EXPECT_FALSE(play->processAction(event(KeyboardDeviceType, KEY_A + 23, InputActionMake, 1.0f,
                                          0x03)));
}

/// The canvas's turn, noting what reached it.
std::vector<std::string> sCanvasSaw;
// The answer recordingCanvas gives: true keeps the event from the maps that come after the canvas.
bool sCanvasConsumes = false;
// Receives nothing but the event, so its record and its answer live in variables outside it, which
// a test must reset itself. A press is noted by its code and a release with " up" added.
bool recordingCanvas(const InputEvent& e)
{
   sCanvasSaw.push_back(std::to_string(e.objInst) + (e.action == InputActionBreak ? " up" : ""));
   return sCanvasConsumes;
}

TEST_F(ActionMaps, GameOrderGivesTheCanvasItsTurn)
{
   const char* globalA[] = {"keyboard", "a", "rec"};
   const char* playB[] = {"keyboard", "b", "rec"};
   ASSERT_TRUE(global->processBind(3, globalA));
   ASSERT_TRUE(play->processBind(3, playB));
   SimSet* active = Sim::getActiveActionMapSet();
   // The global map goes in first and is asked before the canvas. playMap has its binding already
   // but is not active yet, so the first press of b finds no taker.
   active->pushObject(global);
   sCanvasSaw.clear();
   sCanvasConsumes = false;

   // Only the global map: what it does not take goes nowhere, not even to
   // the canvas.
   ActionMap::dispatchInput(event(KeyboardDeviceType, KEY_A + 1, InputActionMake, 1.0f),
                            recordingCanvas);
   EXPECT_TRUE(sCanvasSaw.empty());
   EXPECT_EQ(calls(), "");

   // A second map: the canvas first, then the map.
   active->pushObject(play);
   ActionMap::dispatchInput(event(KeyboardDeviceType, KEY_A + 1, InputActionMake, 1.0f),
                            recordingCanvas);
   // KEY_A is 33, so b is 34. The canvas noted the press and let it go on to playMap.
   EXPECT_EQ(sCanvasSaw, std::vector<std::string>{"34"});
   EXPECT_EQ(calls(), "[1,0]");

   // The global map's release is not consumed: the canvas sees it as well.
   sCanvasSaw.clear();
   ActionMap::dispatchInput(event(KeyboardDeviceType, KEY_A, InputActionMake, 1.0f),
                            recordingCanvas);
   ActionMap::dispatchInput(event(KeyboardDeviceType, KEY_A, InputActionBreak, 0.0f),
                            recordingCanvas);
   // The press of a was consumed by the global map before the canvas had its turn, so just the
   // release is noted.
   EXPECT_EQ(sCanvasSaw, std::vector<std::string>{"33 up"});
   EXPECT_EQ(calls(), "[1,0][0,]");

   // What the canvas consumes, the maps do not see.
   sCanvasSaw.clear();
   sCanvasConsumes = true;
   ActionMap::dispatchInput(event(KeyboardDeviceType, KEY_A + 1, InputActionMake, 1.0f),
                            recordingCanvas);
   EXPECT_EQ(sCanvasSaw.size(), 1u);
   EXPECT_EQ(calls(), "");

   // A frozen map on top: nothing reaches the canvas or the maps.
   sCanvasSaw.clear();
   sCanvasConsumes = false;
   // The binding of b is still in place, so the empty record comes from the freeze alone.
   play->setFrozen(true);
   ActionMap::dispatchInput(event(KeyboardDeviceType, KEY_A + 1, InputActionMake, 1.0f),
                            recordingCanvas);
   EXPECT_TRUE(sCanvasSaw.empty());
   EXPECT_EQ(calls(), "");
}

// A bound function or command may delete its own map or grow it while the
// map is handing it the event: the dispatch must not touch the freed map or
// a moved binding, and the maps below go on working.
TEST_F(ActionMaps, ABindingMayDeleteOrGrowItsOwnMap)
{
   // killMap asks isObject first, so calling it again after the map is gone does nothing.
   // killOnRelease acts on the value 0, which a release passes. bindMore picks the modifier by %i
   // / 26 and the letter by %i % 26: 0 to 25 are shift a to z, 26 to 51 ctrl a to z, and 52 to 63
   // alt a to l.
   Con::evaluate("function killMap(%v) { if (isObject(playMap)) playMap.delete(); }"
                 "function killOnRelease(%v) { if (%v == 0) killMap(); }"
                 "function bindMore(%v) {"
                 "  for (%i = 0; %i < 64; %i++)"
                 "    playMap.bind(keyboard, getWord(\"shift ctrl alt\", %i / 26) SPC"
                 "      getSubStr(\"abcdefghijklmnopqrstuvwxyz\", %i % 26, 1), rec); }");
   const struct
   {
      const char* name;
      const char* bindText;  ///< the binding of playMap (keyboard x, or the mouse's x axis)
      bool release;          ///< the release follows the press
      bool mapStays;
   } cases[] = {
      {"function deletes on press", "function", false, false},
      {"command deletes on press", "make", false, false},
      {"function deletes on release", "release", true, false},
      {"break command deletes", "break", true, false},
      {"move deletes", "move", false, false},
      {"function binds 64 more keys", "grow", true, true},
   };
   SimSet* active = Sim::getActiveActionMapSet();
   // Stays in the set through all cases, below the two maps that each case adds.
   active->pushObject(global);
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.name);
      // A case that deleted the map leaves play pointing at freed memory, so a new one is made
      // before it is used again.
      if (!Sim::findObject("playMap"))
         play = makeMap("playMap");
      const std::string kind = c.bindText;
      if (kind == "function")
         Con::evaluate("playMap.bind(keyboard, x, killMap);");
      else if (kind == "make")
         Con::evaluate("playMap.bindCmd(keyboard, x, \"killMap();\", \"\");");
      else if (kind == "release")
         Con::evaluate("playMap.bind(keyboard, x, killOnRelease);");
      else if (kind == "break")
         Con::evaluate("playMap.bindCmd(keyboard, x, \"\", \"killMap();\");");
      else if (kind == "move")
         Con::evaluate("playMap.bind(mouse0, xaxis, killMap);");
      else
         Con::evaluate("playMap.bind(keyboard, x, bindMore);");
      // Below it, a map that lets events pass and sees the release.
      ActionMap* below = makeMap("belowMap");
      // belowMap binds y and not x, so it calls nothing for the event that the case itself sends.
      below->setAllowPass(true);
      Con::evaluate("belowMap.bind(keyboard, y, rec);");
      // Pushed before playMap, so that playMap lies on top and handles the event first.
      active->pushObject(below);
      active->pushObject(play);
      // Throws away calls noted earlier, so the checks below start from nothing.
      calls();

      // No canvas takes part here; a null callback leaves out its turn.
      if (kind == "move")
         ActionMap::dispatchInput(event(MouseDeviceType, 0, InputActionMove, 2.0f, 0, INPUT_XAXIS),
                                  nullptr);
      else
         ActionMap::dispatchInput(event(KeyboardDeviceType, KEY_A + 23, InputActionMake, 1.0f),
                                  nullptr);
      // For the two cases that delete on release, the map must survive the press and vanish during
      // this call.
      if (c.release)
         ActionMap::dispatchInput(event(KeyboardDeviceType, KEY_A + 23, InputActionBreak, 0.0f),
                                  nullptr);
      // Looks the map up by name, because play must not be followed once the map is deleted.
      EXPECT_EQ(Sim::findObject("playMap") != nullptr, c.mapStays);
      if (c.mapStays)
      {
         // The binding of x plus 64 new ones. The release ran bindMore a second time, but binding
         // the same keys again overwrites them and adds none.
         EXPECT_EQ(play->getDeviceMaps()[0]->nodes.size(), 65u);
         // Shift b is one of the new keys (%i = 1), which shows that the grown map works.
         ActionMap::dispatchInput(event(KeyboardDeviceType, KEY_A + 1, InputActionMake, 1.0f, 0x03),
                                  nullptr);
         EXPECT_EQ(calls(), "[1,0]");
         // Takes the surviving map away, so that the press of y below meets the same maps as in
         // the other cases.
         play->deleteObject();
      }
      // The map below still hears its key.
      ActionMap::dispatchInput(event(KeyboardDeviceType, KEY_A + 24, InputActionMake, 1.0f),
                               nullptr);
      EXPECT_EQ(calls(), "[1,0]");
      // Frees the name and the place in the set for the map the next case makes.
      below->deleteObject();
   }
}

} // namespace
