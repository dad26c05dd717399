// The glue's field of view: the limits of the zoom speed and the fields of
// view, the zoom blend on the virtual clock and when the default moves the
// target; the game view's camera query with the camera effects, and their
// clean-up.
#include "console/consoleEnvironment.h"

#include "glueConnection.h"

#include "app/gameGlue.h"
#include "console/console.h"
#include "console/sim.h"
#include "game/cameraFX.h"
#include "game/guiTSControl.h"
#include "game/combat/playtestLog.h"
#include "platform/platformTime.h"
#include "sceneGraph/pathManager.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

/// The console and the simulation, as the game has them running.
class GlueEnvironment : public ConsoleEnvironment
{
public:
   void SetUp() override
   {
      ConsoleEnvironment::SetUp();
      Sim::init();
   }
   void TearDown() override
   {
      Sim::shutdown();
      if (gNetStringTable)
         NetStringTable::destroy();
      ConsoleEnvironment::TearDown();
   }
};

} // namespace

[[maybe_unused]] ::testing::Environment* const sEnvironment =
   ::testing::AddGlobalTestEnvironment(new GlueEnvironment);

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

namespace {

/// An effect that moves the view one unit along the camera's x axis for
/// its second.
struct SideStep : CameraFX
{
   SideStep() { mTransform.setPosition(Point3F(1, 0, 0)); }
};

} // namespace

TEST(GameGlue, TheCameraQueryIsTheControlCameraTimesTheCameraEffects)
{
   settle();
   CameraQuery query;
   EXPECT_FALSE(fillCameraQuery(&query));  // no connection

   GlueConnection game;
   game.open(Point3F(10, 20, 30), F32(M_PI / 2));  // a quarter turn about z
   setCameraFovNow(60.0f);
   ASSERT_TRUE(fillCameraQuery(&query));
   EXPECT_FLOAT_EQ(query.nearPlane, 0.1f);
   EXPECT_FLOAT_EQ(query.farPlane, 1000.0f);
   EXPECT_FLOAT_EQ(query.fov, F32(60.0 * 0.017453292519943295));
   EXPECT_FALSE(query.ortho);
   EXPECT_EQ(query.object, game.camera);
   EXPECT_EQ(query.cameraMatrix.getPosition(), Point3F(10, 20, 30));
   // The faked control object is the server's own, no client copy.
   EXPECT_STREQ(Con::evaluate("return getControlObjectSpeed();"), "0");

   // The effect acts in the camera's frame: its x is the world's -y here.
   gCameraFXManager.addFX(new SideStep);
   gCameraFXManager.update(0.5f);
   ASSERT_TRUE(fillCameraQuery(&query));
   const Point3F moved = query.cameraMatrix.getPosition();
   EXPECT_NEAR(moved.x, 10, 1e-5);
   EXPECT_NEAR(moved.y, 19, 1e-5);
   EXPECT_NEAR(moved.z, 30, 1e-5);

   // The update that ends an effect still counts it, then frees it.
   gCameraFXManager.update(0.5f);
   EXPECT_EQ(gCameraFXManager.getCount(), 0u);
   EXPECT_EQ(gCameraFXManager.getTransform().getPosition(), Point3F(1, 0, 0));
   gCameraFXManager.update(0.5f);
   EXPECT_EQ(gCameraFXManager.getTransform(), MatrixF());

   game.close();
   EXPECT_FALSE(fillCameraQuery(&query));
}

// cleanupCameraPaths frees the effects, lets the view go straight at once
// (no update may follow when the control object is no character) and
// empties the table of timed paths.
TEST(GameGlue, CleaningUpTheCameraPathsFreesTheEffectsAndThePaths)
{
   const bool madeManager = !gServerPathManager;
   if (madeManager)
      PathManager::create();
   gServerPathManager->allocatePath();
   gCameraFXManager.addFX(new SideStep);
   gCameraFXManager.addFX(new SideStep);
   gCameraFXManager.update(0.1f);
   ASSERT_EQ(gCameraFXManager.getTransform().getPosition(), Point3F(2, 0, 0));

   Con::evaluate("cleanupCameraPaths();");
   EXPECT_EQ(gCameraFXManager.getCount(), 0u);
   EXPECT_EQ(gCameraFXManager.getTransform(), MatrixF());
   EXPECT_FALSE(gServerPathManager->isValidPath(0));
   if (madeManager)
      PathManager::destroy();
   Con::evaluate("cleanupCameraPaths();");  // no path table: nothing to free
}
