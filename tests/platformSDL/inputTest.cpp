// The SDL input manager on pushed SDL events (SDL's dummy video driver): the
// records it posts for keys, the mouse and pads, and the input script
// functions.  Pad repeats run on the virtual clock, which the tests advance.
#include "platformSDL/platformInput.h"

#include "console/console.h"
#include "console/consoleCapture.h"
#include "console/sim.h"
#include "platform/gameInterface.h"
#include "platform/platformSystem.h"
#include "platform/platformTime.h"
#include "platformSDL/platformInit.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

/// Every input and mouse-move record, as one line of text each.
struct RecordingGame : GameInterface
{
   std::vector<std::string> records;

   void handleInputEvent(const GameEvent* header) override
   {
      const auto* e = reinterpret_cast<const InputEvent*>(header);
      char text[128];
      // The # flag prints no 0x before a zero, hence "mod 0" beside "mod 0x3" in the expected
      // texts. %g keeps six significant digits, so 26214/32767 reads 0.800012.
      std::snprintf(text, sizeof(text), "dev %u/%u type %#x code %#x act %u val %g mod %#x ch %u",
                    e->deviceType, e->deviceInst, e->objType, e->objInst, e->action, e->fValue,
                    e->modifier, e->ascii);
      records.push_back(text);
   }
   void handleMouseMoveEvent(const GameEvent* header) override
   {
      const auto* e = reinterpret_cast<const MouseMoveEvent*>(header);
      char text[64];
      std::snprintf(text, sizeof(text), "move %d %d mod %#x", e->xPos, e->yPos, e->modifier);
      records.push_back(text);
   }
   void handleQuitEvent(const GameEvent*) override { records.push_back("quit"); }
};

// A failed ASSERT leaves just this helper, not the test that called it; the test goes on and fails
// again on its records.
void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 0); }

// The symbol is a plain number, so a test can also pass values that SDL doesn't define. The
// event's own modifier field stays 0, so the modifier bits in the records have to come from the
// modifier keys' events.
void key(U32 symbol, bool down, U16 unicode = 0)
{
   SDL_Event e = {};
   e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
   e.key.type = e.type;
   e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
   e.key.keysym.sym = SDLKey(symbol);
   e.key.keysym.unicode = unicode;
   push(e);
}

void mouseButton(U8 button, bool down)
{
   SDL_Event e = {};
   e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
   e.button.type = e.type;
   e.button.button = button;
   e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
   push(e);
}

// Position and movement are given separately, as the manager uses the one while the mouse is free
// and the other while it is grabbed.
void motion(U16 x, U16 y, S16 dx, S16 dy)
{
   SDL_Event e = {};
   e.type = SDL_MOUSEMOTION;
   e.motion.type = e.type;
   e.motion.x = x;
   e.motion.y = y;
   e.motion.xrel = dx;
   e.motion.yrel = dy;
   push(e);
}

void joyAxis(U8 pad, U8 axis, S16 value)
{
   SDL_Event e = {};
   e.type = SDL_JOYAXISMOTION;
   e.jaxis.type = e.type;
   e.jaxis.which = pad;
   e.jaxis.axis = axis;
   e.jaxis.value = value;
   push(e);
}

void joyButton(U8 pad, U8 button, bool down)
{
   SDL_Event e = {};
   e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
   e.jbutton.type = e.type;
   e.jbutton.which = pad;
   e.jbutton.button = button;
   e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
   push(e);
}

using Records = std::vector<std::string>;

struct Input : ::testing::Test
{
   RecordingGame game;

   void SetUp() override
   {
      Sim::init();
      // SDL comes up before the input manager, and the check after it makes sure that the video
      // part is running, as the event queue depends on it.
      initSdl();
      ASSERT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
      initInput();
      // An inactive manager leaves SDL's events alone, so without this call the tests would see no
      // records.
      activateInput();
   }
   void TearDown() override
   {
      // A test that stops early may leave the mouse grabbed, so the grab is released while both
      // the manager and SDL are still there.
      lockMouseInput(false);
      shutdownInput();
      SDL_Quit();
      Sim::shutdown();
   }

   /// One pass of the input manager; the records it posted.
   Records pass()
   {
      // Works in two steps: process() turns SDL's waiting events into posted records, and
      // processEvents() hands those to the game above. The result is a copy, so a later pass
      // doesn't change what a test has kept.
      game.records.clear();
      getInputManager()->process();
      game.processEvents();
      return game.records;
   }
};

TEST_F(Input, HeldKeyMakesRepeatsAndBreaks)
{
   // Three downs without an up between them: the first is a make (act 1), the others repeats (act
   // 4), and the up is a break (act 2) with no character.
   key(SDLK_x, true, 'x');
   key(SDLK_x, true, 'x');  // SDL's key repeat
   key(SDLK_x, true, 'x');
   key(SDLK_x, false);
   EXPECT_EQ(pass(), (Records{
                        "dev 2/0 type 0xa code 0x38 act 1 val 1 mod 0 ch 120",
                        "dev 2/0 type 0xa code 0x38 act 4 val 1 mod 0 ch 120",
                        "dev 2/0 type 0xa code 0x38 act 4 val 1 mod 0 ch 120",
                        "dev 2/0 type 0xa code 0x38 act 2 val 0 mod 0 ch 0",
                     }));
   // Characters of 128 and above are not passed on.
   key(SDLK_e, true, 0xE9);
   // The key itself is still posted; just its character becomes 0.
   EXPECT_EQ(pass(), Records{"dev 2/0 type 0xa code 0x25 act 1 val 1 mod 0 ch 0"});
   key(SDLK_e, false);
   pass();
}

TEST_F(Input, KeySymbolsMapToKeyCodes)
{
   // Main and keypad Enter share one code, as do the two slashes, while the keypad's multiply has
   // its own. The sums such as KEY_A + 25 check that digits, letters and function keys run in
   // unbroken sequence.
   const struct
   {
      U32 symbol;
      U16 code;  ///< 0: nothing posted
   } cases[] = {
      {SDLK_RETURN, KEY_RETURN},     {SDLK_KP_ENTER, KEY_RETURN},   {SDLK_SLASH, KEY_SLASH},
      {SDLK_KP_DIVIDE, KEY_SLASH},   {SDLK_KP_MULTIPLY, KEY_MULTIPLY}, {SDLK_KP7, KEY_NUMPAD0 + 7},
      {SDLK_0, KEY_0},               {SDLK_9, KEY_0 + 9},           {SDLK_a, KEY_A},
      {SDLK_z, KEY_A + 25},          {SDLK_F12, KEY_F1 + 11},       {SDLK_BACKQUOTE, KEY_TILDE},
      {SDLK_QUOTE, KEY_APOSTROPHE},  {SDLK_KP_PERIOD, KEY_DECIMAL}, {SDLK_PRINT, KEY_PRINT},
      {SDLK_LSHIFT, KEY_LSHIFT},     {SDLK_RALT, KEY_RALT},         {SDLK_DELETE, KEY_DELETE},
      // No code: nothing is posted.
      {SDLK_CLEAR, 0}, {SDLK_F13, 0}, {SDLK_LMETA, 0}, {SDLK_RMETA, 0}, {SDLK_MENU, 0},
      // Beyond SDL's table.
      {323, 0}, {511, 0},
   };
   for (const auto& c : cases)
   {
      key(c.symbol, true);
      // Kept before the key is released, so it holds what the press made and nothing of the break.
      Records made = pass();
      key(c.symbol, false);
      pass();
      if (!c.code)
      {
         EXPECT_TRUE(made.empty()) << c.symbol;
         continue;
      }
      ASSERT_EQ(made.size(), 1u) << c.symbol;
      char code[16];
      // The trailing space ends the number, so that code 0x3 would not match inside 0x38.
      std::snprintf(code, sizeof(code), "code %#x ", c.code);
      EXPECT_NE(made[0].find(code), std::string::npos) << c.symbol << ": " << made[0];
   }
}

TEST_F(Input, ModifierKeysSetBothBitsOfTheirPair)
{
   // Command (Meta) alone posts nothing, but the next key carries it.
   key(SDLK_LMETA, true);
   EXPECT_TRUE(pass().empty());
   key(SDLK_a, true, 'a');
   key(SDLK_a, false);
   EXPECT_EQ(pass(), (Records{"dev 2/0 type 0xa code 0x21 act 1 val 1 mod 0xc0 ch 97",
                              "dev 2/0 type 0xa code 0x21 act 2 val 0 mod 0xc0 ch 0"}));
   key(SDLK_LMETA, false);
   pass();

   // Either key of a pair sets both bits: left Shift alone gives 0x01 and 0x02 together, 0x03, and
   // right Shift gives the same.
   const struct
   {
      U32 symbol;
      U16 bits;
   } cases[] = {
      {SDLK_LSHIFT, 0x03}, {SDLK_RSHIFT, 0x03}, {SDLK_LCTRL, 0x0C}, {SDLK_RCTRL, 0x0C},
      {SDLK_LALT, 0x30},   {SDLK_RALT, 0x30},   {SDLK_RMETA, 0xC0},
   };
   for (const auto& c : cases)
   {
      key(c.symbol, true);
      key(SDLK_b, true);
      key(SDLK_b, false);
      key(c.symbol, false);
      // Pressed again after the modifier was released; a record with mod 0 shows that both bits
      // were cleared, not just one.
      key(SDLK_b, true);
      Records made = pass();
      key(SDLK_b, false);
      pass();
      // The b keys' records (the modifier keys post their own, but for
      // Meta): held, then released.
      Records b;
      // Keeps the records of b, code 0x22, cut down to the part from "act" on, so the modifier
      // keys' own records don't need listing per row.
      for (const std::string& record : made)
         if (record.find("code 0x22 ") != std::string::npos)
            b.push_back(record.substr(record.find("act")));
      char held[48];
      std::snprintf(held, sizeof(held), "act 1 val 1 mod %#x ch 0", c.bits);
      // The first 11 characters are "act 1 val 1". Swapping them turns the make into the break
      // expected while the modifier is still held.
      EXPECT_EQ(b, (Records{held, std::string(held).replace(0, 11, "act 2 val 0"),
                            "act 1 val 1 mod 0 ch 0"}))
         << c.symbol;
   }
}

TEST_F(Input, MouseButtonsWheelAndMotion)
{
   // SDL numbers the middle button before the right one, but the codes put right at 0x101 and
   // middle at 0x102. A wheel step gives one record, made on its release: 1 for up and -1 for
   // down.
   mouseButton(SDL_BUTTON_LEFT, true);
   mouseButton(SDL_BUTTON_LEFT, false);
   mouseButton(SDL_BUTTON_RIGHT, true);
   mouseButton(SDL_BUTTON_MIDDLE, true);
   mouseButton(SDL_BUTTON_WHEELUP, true);  // presses of the wheel are dropped
   mouseButton(SDL_BUTTON_WHEELUP, false);
   mouseButton(SDL_BUTTON_WHEELDOWN, true);
   mouseButton(SDL_BUTTON_WHEELDOWN, false);
   mouseButton(6, true);  // above 5: nothing
   mouseButton(9, false);
   // While the mouse is free the record carries the position 300, 200, and the movement of 4, -2
   // is left out.
   motion(300, 200, 4, -2);
   EXPECT_EQ(pass(), (Records{
                        "dev 1/0 type 0x2 code 0x100 act 1 val 1 mod 0 ch 0",
                        "dev 1/0 type 0x2 code 0x100 act 2 val 0 mod 0 ch 0",
                        "dev 1/0 type 0x2 code 0x101 act 1 val 1 mod 0 ch 0",
                        "dev 1/0 type 0x2 code 0x102 act 1 val 1 mod 0 ch 0",
                        "dev 1/0 type 0x20d code 0 act 3 val 1 mod 0 ch 0",
                        "dev 1/0 type 0x20d code 0 act 3 val -1 mod 0 ch 0",
                        "move 300 200 mod 0",
                     }));

   // Grabbed, motion arrives as relative axis moves, x first, zero skipped.
   lockMouseInput(true);
   key(SDLK_LCTRL, true);
   // Takes Control's own record out of the way, so the next pass holds nothing but movement,
   // marked with Control's bits 0xc.
   pass();
   motion(300, 200, 4, -2);
   // Has no horizontal part, so the two motions give three records rather than four.
   motion(300, 200, 0, 7);
   EXPECT_EQ(pass(), (Records{
                        "dev 1/0 type 0x20b code 0 act 3 val 4 mod 0xc ch 0",
                        "dev 1/0 type 0x20c code 0 act 3 val -2 mod 0xc ch 0",
                        "dev 1/0 type 0x20c code 0 act 3 val 7 mod 0xc ch 0",
                     }));
   lockMouseInput(false);
   // Releasing the grab brings back position records at once, and the held Control still counts.
   motion(10, 20, 1, 1);
   EXPECT_EQ(pass(), Records{"move 10 20 mod 0xc"});
   key(SDLK_LCTRL, false);
   pass();
}

TEST_F(Input, AModifierChangedInTheSameBatchAsAClickAppliesToIt)
{
   // Shift down, click, shift up, click: all in one pass, in the order made.
   key(SDLK_LSHIFT, true);
   mouseButton(SDL_BUTTON_LEFT, true);
   mouseButton(SDL_BUTTON_LEFT, false);
   key(SDLK_LSHIFT, false);
   mouseButton(SDL_BUTTON_LEFT, true);
   motion(5, 6, 0, 0);
   mouseButton(SDL_BUTTON_LEFT, false);
   EXPECT_EQ(pass(), (Records{
                        "dev 2/0 type 0xa code 0x75 act 1 val 1 mod 0x3 ch 0",
                        "dev 1/0 type 0x2 code 0x100 act 1 val 1 mod 0x3 ch 0",
                        "dev 1/0 type 0x2 code 0x100 act 2 val 0 mod 0x3 ch 0",
                        "dev 2/0 type 0xa code 0x75 act 2 val 0 mod 0 ch 0",
                        "dev 1/0 type 0x2 code 0x100 act 1 val 1 mod 0 ch 0",
                        "move 5 6 mod 0",
                        "dev 1/0 type 0x2 code 0x100 act 2 val 0 mod 0 ch 0",
                     }));
}

TEST_F(Input, LeftStickWorksTheDpadAndLogicalPadWithRepeats)
{
   // One push past 0.75 posts three records: the axis value on device 4, the d-pad button it
   // stands for, and the logical direction on device 5. In the logical records the modifier field
   // tells the phase: 0x100 for a press, 0x200 for a repeat and 0x400 for a break.
   joyAxis(0, 0, 26214);  // 0.8 right
   EXPECT_EQ(pass(), (Records{
                        "dev 4/0 type 0 code 0x301 act 3 val 0.800012 mod 0 ch 0",
                        "dev 4/0 type 0 code 0x310 act 1 val 1 mod 0 ch 0",
                        "dev 5/0 type 0 code 0x401 act 1 val 1 mod 0x100 ch 0",
                     }));
   // Logical right repeats 500 ms after the press, then every 50 ms; missed
   // repeats are not made up.
   const struct
   {
      U32 advance;
      size_t repeats;
   } steps[] = {{499, 0}, {1, 1}, {49, 0}, {1, 1}, {130, 1}, {50, 1}};
   for (const auto& step : steps)
   {
      advanceVirtualTime(step.advance);
      Records made = pass();
      ASSERT_EQ(made.size(), step.repeats) << step.advance;
      if (step.repeats)
      {
         EXPECT_EQ(made[0], "dev 5/0 type 0 code 0x401 act 1 val 1 mod 0x200 ch 0");
      }
   }
   // Still pushed: no new press.
   joyAxis(0, 0, 30000);
   // The new axis value is the single record; the direction is held already.
   EXPECT_EQ(pass().size(), 1u);
   // Eased back below 0.75: the breaks, and no more repeats.
   joyAxis(0, 0, 16384);
   EXPECT_EQ(pass(), (Records{
                        "dev 4/0 type 0 code 0x301 act 3 val 0.500015 mod 0 ch 0",
                        "dev 4/0 type 0 code 0x310 act 2 val 0 mod 0 ch 0",
                        "dev 5/0 type 0 code 0x401 act 2 val 0 mod 0x400 ch 0",
                     }));
   advanceVirtualTime(1000);
   EXPECT_TRUE(pass().empty());

   // Up on the left stick (SDL's negative y) is d-pad up.
   joyAxis(1, 1, -32767);
   Records up = pass();
   ASSERT_EQ(up.size(), 3u);
   EXPECT_EQ(up[1], "dev 4/1 type 0 code 0x307 act 1 val 1 mod 0 ch 0");
   EXPECT_EQ(up[2], "dev 5/1 type 0 code 0x400 act 1 val 1 mod 0x100 ch 0");
   joyAxis(1, 1, 0);
   EXPECT_EQ(pass().size(), 3u);
}

TEST_F(Input, AxesBelowTheirThresholdReadZero)
{
   // The values lie around the limits: 6553/32767, about 0.199988, reads zero on a stick but
   // passes on a trigger, and 3000/32767, about 0.09, reads zero on a trigger. 8192/32767 passes
   // on a stick and changes its sign on the y axis.
   const struct
   {
      U8 axis;
      S16 value;
      const char* posted;
   } cases[] = {
      {0, 6553, "code 0x301 act 3 val 0 "},         // a stick at 0.2
      {3, 8192, "code 0x304 act 3 val -0.250008 "},  // the right stick's y is turned over
      {4, 6553, "code 0x305 act 3 val 0.199988 "},  // a trigger at 0.2
      {5, 3000, "code 0x306 act 3 val 0 "},
   };
   for (const auto& c : cases)
   {
      joyAxis(2, c.axis, c.value);
      Records made = pass();
      // A value below the threshold is still posted, as a zero, rather than being swallowed.
      ASSERT_EQ(made.size(), 1u) << int(c.axis);
      EXPECT_NE(made[0].find(c.posted), std::string::npos) << made[0];
      // Brings the axis back to rest, so that no row leaves a pushed stick or trigger behind.
      joyAxis(2, c.axis, 0);
      pass();
   }
}

TEST_F(Input, PadButtonsAndTheirLimits)
{
   // A button with a logical meaning posts two records per change, the pad's and then the logical
   // one. Start posts its pad record alone, and the last four events post nothing, which leaves
   // five records.
   joyButton(3, 11, true);  // A: click
   joyButton(3, 11, false);
   joyButton(0, 4, true);   // start: no logical code
   joyButton(0, 10, true);  // nothing at all
   joyButton(4, 0, true);   // a fifth pad
   joyButton(0, 20, true);  // buttons from 20 on
   joyAxis(0, 6, 32767);    // axes from 6 on
   EXPECT_EQ(pass(), (Records{
                        "dev 4/3 type 0 code 0x317 act 1 val 1 mod 0 ch 0",
                        "dev 5/3 type 0 code 0x404 act 1 val 1 mod 0x100 ch 0",
                        "dev 4/3 type 0 code 0x317 act 2 val 0 mod 0 ch 0",
                        "dev 5/3 type 0 code 0x404 act 2 val 0 mod 0x400 ch 0",
                        "dev 4/0 type 0 code 0x311 act 1 val 1 mod 0 ch 0",
                     }));
   // Start is held but has nothing to repeat.
   advanceVirtualTime(600);
   EXPECT_TRUE(pass().empty());
}

TEST_F(Input, InactiveManagerReadsNothing)
{
   key(SDLK_x, true);
   pass();
   deactivateInput();
   EXPECT_FALSE(isInputActive());
   key(SDLK_y, true);
   EXPECT_TRUE(pass().empty());
   // The event stays in SDL's queue.
   SDL_Event waiting;
   // Peeking leaves the event in the queue, so the next line has to remove it; otherwise the
   // reactivated manager would read y before x.
   EXPECT_EQ(SDL_PeepEvents(&waiting, 1, SDL_PEEKEVENT, SDL_KEYDOWNMASK), 1);
   SDL_PeepEvents(&waiting, 1, SDL_GETEVENT, SDL_KEYDOWNMASK);

   // Deactivating forgot the held x: pressed again it is a new make.
   activateInput();
   // No release of x was sent since the first press. If the manager still remembered the key as
   // held, this would be a repeat, act 4.
   key(SDLK_x, true);
   EXPECT_EQ(pass(), Records{"dev 2/0 type 0xa code 0x38 act 1 val 1 mod 0 ch 0"});
}

TEST_F(Input, ScriptFunctions)
{
   game.records.clear();
   // The four directions post the same record whatever they are given: 1, 0, an empty text or a
   // word. Click and cancel do look at their argument: true gives the press phase 0x100, false or
   // 0 the break phase 0x400, and a click without an argument counts as a press.
   Con::evaluate("BuildLogicalUp(1); BuildLogicalRight(0); BuildLogicalDown(\"\"); "
                 "BuildLogicalLeft(x); BuildLogicalClick(); BuildLogicalClick(false); "
                 "BuildLogicalCancel(true); BuildLogicalCancel(0);");
   // The functions post their records directly, so these are delivered without a pass of the input
   // manager.
   game.processEvents();
   EXPECT_EQ(game.records, (Records{
                              "dev 5/0 type 0 code 0x400 act 0 val 0 mod 0 ch 0",
                              "dev 5/0 type 0 code 0x401 act 0 val 0 mod 0 ch 0",
                              "dev 5/0 type 0 code 0x402 act 0 val 0 mod 0 ch 0",
                              "dev 5/0 type 0 code 0x403 act 0 val 0 mod 0 ch 0",
                              "dev 5/0 type 0 code 0x404 act 0 val 0 mod 0x100 ch 0",
                              "dev 5/0 type 0 code 0x404 act 0 val 0 mod 0x400 ch 0",
                              "dev 5/0 type 0 code 0x405 act 0 val 0 mod 0x100 ch 0",
                              "dev 5/0 type 0 code 0x405 act 0 val 0 mod 0x400 ch 0",
                           }));

   EXPECT_STREQ(Con::evaluate("return getDefaultPlayerName(1);"), "Vorna");
   EXPECT_STREQ(Con::evaluate("return getDefaultPlayerName(\"true\");"), "Vorna");
   EXPECT_STREQ(Con::evaluate("return getDefaultPlayerName(0);"), "Vorn");
   // Both pairs of functions switch the same state, and the C++ side must agree with what the
   // script reads.
   EXPECT_STREQ(Con::evaluate("disableInput(); return isInputEnabled();"), "0");
   EXPECT_FALSE(isInputActive());
   EXPECT_STREQ(Con::evaluate("enableInput(); return isInputEnabled();"), "1");
   EXPECT_STREQ(Con::evaluate("deactivateDirectInput(); return isInputEnabled();"), "0");
   EXPECT_STREQ(Con::evaluate("activateDirectInput(); return isInputEnabled();"), "1");
}

TEST_F(Input, PumpTakesInputAndTurnsQuitIntoTheQuitEvent)
{
   key(SDLK_q, true);
   SDL_Event quit = {};
   quit.type = SDL_QUIT;
   push(quit);
   SDL_Event other = {};
   other.type = SDL_VIDEOEXPOSE;
   push(other);
   game.records.clear();
   // One call has to deal with three kinds of event: the key becomes an input record, the quit
   // request becomes the game's quit event, and the expose event is taken out without a record.
   pumpPlatformEvents();
   game.processEvents();
   EXPECT_EQ(game.records, (Records{"dev 2/0 type 0xa code 0x31 act 1 val 1 mod 0 ch 0", "quit"}));
   SDL_Event left;
   // Nothing may stay behind: events that no one takes would pile up in SDL's queue, which has a
   // fixed size.
   EXPECT_EQ(SDL_PeepEvents(&left, 1, SDL_PEEKEVENT, SDL_ALLEVENTS), 0);
}

} // namespace
