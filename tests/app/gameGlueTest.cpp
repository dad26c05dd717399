// The glue's field of view: the limits of the zoom speed and the fields of
// view, the zoom blend on the virtual clock and when the default moves the
// target.
#include "console/consoleEnvironment.h"

#include "app/gameGlue.h"
#include "console/console.h"
#include "console/fileAccessLog.h"
#include "game/playtestLog.h"
#include "platform/platformTime.h"

#include <cstring>

#include <gtest/gtest.h>

[[maybe_unused]] ::testing::Environment* const sEnvironment =
   ::testing::AddGlobalTestEnvironment(new ConsoleEnvironment);

namespace {

/// The blend settled at 90 degrees, zoom speed 500.
void settle()
{
   static const bool bound = (initGameGlue(), true);
   (void)bound;
   setZoomSpeed(500);
   setCameraFovNow(90.0f);
   setDefaultFov(90.0f);
   updateCameraFov();
}

} // namespace

TEST(GameGlue, ZoomSpeedAndFieldsOfViewAreKeptWithinTheirRanges)
{
   const struct
   {
      const char* call;
      F32 zoomSpeed, target;
   } cases[] = {
      {"setZoomSpeed(5000);", 2000, 90},
      {"setZoomSpeed(-3);", 0, 90},
      {"setFov(200);", 500, 179},
      {"setFov(0);", 500, 1},
      {"setFov(\"wide\");", 500, 1},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.call);
      settle();
      Con::evaluate(c.call);
      EXPECT_EQ(getZoomSpeed(), S32(c.zoomSpeed));
      EXPECT_EQ(getTargetFov(), c.target);
   }
}

TEST(GameGlue, AZoomMovesNinetyDegreesInTheZoomSpeed)
{
   settle();
   Con::evaluate("setFov(45);");
   const U32 steps[] = {100, 100, 50};  // 90 -> 72 -> 54 -> 45 at speed 500
   const F32 expected[] = {72, 54, 45};
   for (U32 i = 0; i < 3; ++i)
   {
      advanceVirtualTime(steps[i]);
      updateCameraFov();
      EXPECT_FLOAT_EQ(getCurrentFov(), expected[i]) << i;
      EXPECT_FLOAT_EQ(F32(Con::getFloatVariable("cameraFov")), expected[i]);
   }

   // Speed 0 jumps at the next step.
   setZoomSpeed(0);
   Con::evaluate("setFov(120);");
   advanceVirtualTime(1);
   updateCameraFov();
   EXPECT_EQ(getCurrentFov(), 120);
}

TEST(GameGlue, TheDefaultMovesTheTargetOnlyWhenNoBlendRuns)
{
   settle();
   Con::evaluate("setDefaultFov(70);");
   EXPECT_EQ(getTargetFov(), 70);  // settled: the target follows
   Con::evaluate("setDefaultFov(300);");
   EXPECT_EQ(getDefaultFov(), 179);
   EXPECT_EQ(getTargetFov(), 70);  // a blend toward 70 is running now
}

// The two logs' names: month from 1, the full year, two-digit time; and the
// start-up binds both switches, off until a script turns them on.
TEST(GameGlue, TheStartUpNamesAndBindsThePlayTestLogs)
{
   LocalTime t = {};
   t.year = 109;
   t.month = 1;
   t.monthday = 3;
   t.hour = 7;
   t.min = 5;
   t.sec = 9;
   char name[128];
   formatLogFileName(name, sizeof(name), "playtest", t);
   EXPECT_STREQ(name, "playtest2-3-2009-07-05-09.xml");
   formatLogFileName(name, sizeof(name), "access", t);
   EXPECT_STREQ(name, "access2-3-2009-07-05-09.xml");

   settle();
   EXPECT_EQ(std::strncmp(getPlaytestLogFileName(), "playtest", 8), 0) << getPlaytestLogFileName();
   EXPECT_FALSE(isPlaytestLogOn());
   Con::setBoolVariable("$dovik::playtestLog", true);
   EXPECT_TRUE(isPlaytestLogOn());
   Con::setBoolVariable("$dovik::playtestLog", false);
   EXPECT_FALSE(isPlaytestLogOn());
}
