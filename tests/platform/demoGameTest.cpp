#include "app/demoGame.h"

#include "console/console.h"
#include "console/consoleCapture.h"
#include "console/sim.h"
#include "game/processList.h"
#include "platform/platformTime.h"
#include "render/toonColor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

/// A game with the simulation running and the loop's settings at their
/// defaults; the main loop itself is not entered.
struct DemoGameTime : ::testing::Test
{
   DemoGame game;

   void SetUp() override
   {
      gMainLoop = MainLoopState();
      Sim::init();
   }
   void TearDown() override
   {
      Sim::shutdown();
      gMainLoop = MainLoopState();
      ProcessList::smPaused = ProcessList::smKeepSimEventsRunning = false;
   }

   void timeEvent(U32 elapsed)
   {
      TimeEvent event = {{TimeEventType, sizeof(TimeEvent)}, elapsed};
      game.postEvent(&event.header);
      game.processEvents();
   }
};

TEST_F(DemoGameTime, SimulationStep)
{
   struct Case
   {
      S32 timeAdvance;
      F32 timeScale;
      U32 elapsed;
      U32 step;
   } cases[] = {
      {16, 1.0f, 5, 16},          // a fixed step, whatever the real time
      {16, 1.0f, 5000, 16},
      {0, 1.0f, 40, 40},
      {0, 1.0f, 5000, 1024},      // a stall advances at most 1024 ms
      {0, 0.5f, 5000, 512},       // ... times the scale
      {0, 0.0f, 30, 1},           // never standing still
      {0, -2.0f, 30, 1},
      {0, 0.01f, 30, 1},          // 0.3 ms rounds down to 0, raised to 1
      {0, 1.0f, 0, 1},
      {0, 1e10f, 1024, 0xFFFFFFFFu},
   };
   for (const Case& c : cases)
   {
      gMainLoop.timeAdvance = c.timeAdvance;
      gMainLoop.timeScale = c.timeScale;
      EXPECT_EQ(computeSimulationStep(c.elapsed), c.step)
          << c.timeAdvance << " " << c.timeScale << " " << c.elapsed;
   }
}

// The simulation moves by the step; the virtual clock (and $Sim::Time)
// follows the real time, clamped.
TEST_F(DemoGameTime, TimeEventAdvancesSimulationAndVirtualClock)
{
   gMainLoop.timeAdvance = 16;
   for (U32 elapsed : {3u, 40u, 5000u})
   {
      SimTime simBefore = Sim::getCurrentTime();
      U32 virtualBefore = getVirtualMilliseconds();
      timeEvent(elapsed);
      EXPECT_EQ(Sim::getCurrentTime() - simBefore, 16u) << elapsed;
      EXPECT_EQ(getVirtualMilliseconds() - virtualBefore, std::min(elapsed, 1024u)) << elapsed;
      EXPECT_FLOAT_EQ(Con::getFloatVariable("Sim::Time"), F32(getVirtualMilliseconds()) / 1000.0f);
   }

   gMainLoop.timeAdvance = 0;
   gMainLoop.timeScale = 0.0f;
   SimTime before = Sim::getCurrentTime();
   timeEvent(30);
   timeEvent(30);
   EXPECT_EQ(Sim::getCurrentTime() - before, 2u);
}

// The toon colour fades run on the simulation's step, not on real time.
TEST_F(DemoGameTime, TimeEventAdvancesTheToonClockByTheStep)
{
   setToonNormalValue(ToonIntensity, 1.0f);
   setToonIntensityFade(0.0f, 1.0f, 0.0f, 0.0f);
   gMainLoop.timeAdvance = 250;
   const U32 counter = getToonColorMatrixCounter();
   timeEvent(5000);
   EXPECT_FLOAT_EQ(getToonColorChannel(ToonIntensity).current, 0.75f);
   EXPECT_EQ(getToonColorMatrixCounter(), counter + 1);
   setToonNormalValue(ToonIntensity, 1.0f);
}

TEST_F(DemoGameTime, PausedProcessListsHoldSimulationEventsUnlessKeptRunning)
{
   ProcessList::smPaused = true;
   SimTime before = Sim::getCurrentTime();
   timeEvent(10);
   EXPECT_EQ(Sim::getCurrentTime(), before);
   ProcessList::smKeepSimEventsRunning = true;
   timeEvent(10);
   EXPECT_EQ(Sim::getCurrentTime() - before, 10u);
}

TEST_F(DemoGameTime, FrameSkipPreRendersAllButEveryNthFrame)
{
   gMainLoop.frameSkip = 3;
   std::string full;
   for (U32 frame = 0; frame < 8; ++frame)
      full += isPreRenderOnlyFrame(frame) ? '.' : 'F';
   EXPECT_EQ(full, "F..F..F.");
   gMainLoop.frameSkip = 0;
   EXPECT_FALSE(isPreRenderOnlyFrame(5));
}

TEST_F(DemoGameTime, ControllerIdlesThirtySecondsAfterTheLastInput)
{
   InputEvent input = {};
   input.header = {InputEventType, sizeof(InputEvent)};
   game.postEvent(&input.header);
   game.processEvents();
   EXPECT_EQ(game.getLastInputTime(), getVirtualMilliseconds());
   EXPECT_STREQ(Con::executef("IsControllerIdle"), "0");
   advanceVirtualTime(29999);
   EXPECT_STREQ(Con::executef("IsControllerIdle"), "0");
   advanceVirtualTime(1);
   EXPECT_STREQ(Con::executef("IsControllerIdle"), "1");
}

// Console text runs within the simulation's event processing; script text
// runs at once.  Neither needs its record to be terminated.
TEST_F(DemoGameTime, ConsoleAndScriptTextRunAsScript)
{
   std::string text = "$demoGameConsole = \"console\";";
   std::vector<U8> record(4 + text.size());
   GameEvent header = {ConsoleEventType, U16(record.size())};
   memcpy(record.data(), &header, 4);
   memcpy(record.data() + 4, text.data(), text.size());
   game.postEvent(reinterpret_cast<GameEvent*>(record.data()));
   game.processEvents();
   EXPECT_STREQ(Con::getVariable("$demoGameConsole"), "");
   Sim::advanceTime(0);
   EXPECT_STREQ(Con::getVariable("$demoGameConsole"), "console");

   ScriptEvent script = {};
   script.header = {ScriptEventType, sizeof(ScriptEvent)};
   strcpy(script.text, "$demoGameScript = \"script\";");
   game.postEvent(&script.header);
   game.processEvents();
   EXPECT_STREQ(Con::getVariable("$demoGameScript"), "script");
}

} // namespace
