// The movement zone: drift, bounce and wrap, the path and its automatic
// slide, the jitter and the resets of the motion clock, read from where the
// children are drawn.
#include "gui/guiSkins.h"
#include "gui/guiTestFixture.h"

#include "game/presentation/guiMovementZoneCtrl.h"
#include "platform/platformTime.h"

#include <string>

namespace {

// Reads the motion from outside: `make` builds a zone and notes its start, then `drawnAt` moves
// the virtual clock and returns where the children appear. The zone's own numbers are asked for in
// the tests of the slide, the jitter and the scaling.
class MovementZoneTest : public GuiTest
{
protected:
   /// A zone of 400 x 200 at (0, 0) holding opaque children of the widths.
   GuiMovementZoneCtrl* make(const std::string& fields, std::vector<int> widths = {100})
   {
      // The profile is opaque so that a child draws a filled quad, whose bounds give its place.
      run("new GuiControlProfile(Solid) { opaque = true; fillColor = \"1 2 3 255\"; };");
      std::string script = "new GuiMovementZoneCtrl(Zone) { extent = \"400 200\"; " + fields + " ";
      for (size_t i = 0; i < widths.size(); ++i)
         script += "new GuiControl(Child" + std::to_string(i) +
                   ") { profile = Solid; extent = \"" + std::to_string(widths[i]) + " 50\"; };";
      run(script + "};");
      GuiMovementZoneCtrl* zone = find<GuiMovementZoneCtrl>("Zone");
      mStart = getVirtualMilliseconds();
      // Adding the children restarted the clock.
      return zone;
   }

   /// Where each child is drawn at a time after the start.
   std::vector<Point2F> drawnAt(GuiMovementZoneCtrl* zone, U32 at)
   {
      // Turns a time since the start into the step still to go from now. The difference is
      // unsigned, so within one start the times must not go backwards.
      advanceVirtualTime(mStart + at - getVirtualMilliseconds());
      DrawCapture capture(rec);
      // The wide clip keeps children that have left the zone in the drawing, such as one at -100
      // or 600.
      zone->renderChildControls(Point2F(0, 0), RectF(-2000, -2000, 4000, 4000));
      std::vector<Point2F> places;
      for (const CapturedPrimitive& p : drawn())
         places.push_back(bounds(p).point);
      return places;
   }

   // `at` throws when no child was drawn, which fails the test instead of reading past the end.
   F32 xAt(GuiMovementZoneCtrl* zone, U32 at) { return drawnAt(zone, at).at(0).x; }

   U32 mStart = 0;
};

} // namespace

TEST_F(MovementZoneTest, ADriftBouncesOrWrapsInsideTheZone)
{
   // The direction is in units a second. A child of 100 in a zone of 400 has room for 300: after
   // 7500 ms it has gone 450 and is back at 600 - 450 = 150. Wrapping starts just outside, at
   // -100, and repeats after 500 units: 8330 ms are 499.8, drawn at 399, and 8340 ms are 500.4, at
   // -100 again. Leftwards it starts from the right edge, 400 - 60 = 340.
   const struct
   {
      const char* fields;
      std::vector<std::pair<U32, F32>> places;
   } cases[] = {
      {"direction = \"60 0\";", {{0, 0}, {1000, 60}, {5000, 300}, {7500, 150}, {10000, 0}}},
      {"direction = \"60 0\"; wrap = true;",
       {{0, -100}, {1670, 0}, {6650, 299}, {8330, 399}, {8340, -100}}},
      // Leftwards: the same bounce, and a wrap that crosses the zone.
      {"direction = \"-60 0\";", {{1000, 60}, {5000, 300}, {10000, 0}}},
      {"direction = \"-60 0\"; wrap = true;", {{1000, 340}, {5000, 100}, {6670, 0}}},
   };
   for (const auto& c : cases)
   {
      GuiMovementZoneCtrl* zone = make(c.fields);
      for (const auto& [at, x] : c.places)
         EXPECT_EQ(xAt(zone, at), x) << c.fields << " at " << at;
      run("Zone.delete();");
   }

   // A child as wide as the zone is not bounced: it drifts away.
   GuiMovementZoneCtrl* zone = make("direction = \"60 0\";", {400});
   // The room is 400 - 400 = 0, so the full way of 60 * 10 is left.
   EXPECT_EQ(xAt(zone, 10000), 600);
}

TEST_F(MovementZoneTest, ConstrainKeepsOneAxisAndOffsetsCarryOverBetweenChildren)
{
   // Both axes would have moved by 60 after two seconds; the constraint drops the y part. The
   // widths of 100 and 300 leave rooms of 300 and 100.
   GuiMovementZoneCtrl* zone = make("direction = \"30 30\"; constrain = X;", {100, 300});
   const std::vector<Point2F> places = drawnAt(zone, 2000);
   ASSERT_EQ(places.size(), 2u);
   EXPECT_EQ(places[0], Point2F(60, 0));
   // The second child bounces the first one's offset: 60 within its room of 100.
   EXPECT_EQ(places[1], Point2F(60, 0));
   EXPECT_EQ(drawnAt(zone, 5000)[0], Point2F(150, 0));
   // 150 bounced by the first child's room of 300, then by the second's 100.
   EXPECT_EQ(drawnAt(zone, 5000)[1], Point2F(50, 0));
}

TEST_F(MovementZoneTest, APathIsPiecewiseLinearThroughItsThreePoints)
{
   GuiMovementZoneCtrl* zone = make("specificPoint0 = \"0 0\"; specificMidPoint = \"100 -50\";"
                                    " specificPoint1 = \"200 0\";");
   const struct
   {
      const char* fraction;
      // The middle point sits at 0.5, so 0.25 is half of the first leg, (50, -25), and 0.75 half
      // of the second. Fractions outside 0 to 1 end at the nearest end point.
      Point2F place;
   } cases[] = {{"0.25", {50, -25}}, {"0.5", {100, -50}}, {"0.75", {150, -25}},
                {"1.5", {200, 0}}, {"-0.5", {0, 0}}};
   for (const auto& c : cases)
   {
      run(std::string("Zone.setSlidePCT(") + c.fraction + ");");
      // Drawn at time 0 so that no time passes and the place depends on the fraction alone.
      EXPECT_EQ(drawnAt(zone, 0).at(0), c.place) << c.fraction;
   }

   run("Zone.setSlidePCT(0); Zone.startAutoSlideTo(1000, 1.0);");
   // The slide takes 1000 ms from here, so the times that follow count from its start. At 500 it
   // is half-way, and by 3000 it has stopped at its target.
   mStart = getVirtualMilliseconds();
   drawnAt(zone, 500);
   EXPECT_FLOAT_EQ(zone->getSlidePCT(), 0.5f);
   drawnAt(zone, 3000);
   EXPECT_FLOAT_EQ(zone->getSlidePCT(), 1.0f);
   GuiControl* control = zone;
   // Called through the base class, as code that knows just a GuiControl would do it. The finished
   // slide must not pull the fraction back to 1 in the next frame.
   control->setInitiativePCT(0.2f);
   drawnAt(zone, 4000);
   EXPECT_FLOAT_EQ(zone->getSlidePCT(), 0.2f);
}

TEST_F(MovementZoneTest, TheJitterIsRenewedOnlyWhenDueAndNotKept)
{
   // With a probability setting of 1 no renewal happens, and the offset stays at zero however
   // often the zone is drawn.
   GuiMovementZoneCtrl* zone =
       make("turbulence = true; turbulenceProb = 1; turbulenceFactor = \"20 20\";");
   for (U32 at = 0; at < 2000; at += 50)
   {
      drawnAt(zone, at);
      EXPECT_EQ(zone->getTurbulenceOffset(), Point2F(0, 0));
   }
   run("Zone.delete();");

   // With 0 the jitter is renewed whenever it is due, so the frequency alone sets the pace.
   zone = make("turbulence = true; turbulenceProb = 0; turbulenceFreq = 100;"
               " turbulenceFactor = \"20 20\";");
   Point2F last = zone->getTurbulenceOffset();
   U32 lastChange = 0, changes = 0;
   for (U32 at = 0; at < 2000; at += 10)
   {
      drawnAt(zone, at);
      const Point2F jitter = zone->getTurbulenceOffset();
      // The limit is the factor itself: jitters that were added up would soon go beyond 20.
      EXPECT_LE(std::fabs(jitter.x), 20.0f);
      if (jitter == last)
         continue;
      // The first change has no earlier one to measure from. After that more than 100 ms must
      // pass; in steps of 10 this means 110, or about 18 changes in 2000 ms, so asking for 10
      // leaves ample margin.
      if (changes++)
      {
         EXPECT_GE(at - lastChange, 101u) << at;
      }
      lastChange = at;
      last = jitter;
   }
   EXPECT_GE(changes, 10u);
}

TEST_F(MovementZoneTest, MovingTheZoneRestartsAndAParentScalesTheMotion)
{
   GuiMovementZoneCtrl* zone = make("direction = \"60 0\";");
   EXPECT_EQ(xAt(zone, 2000), 120);
   zone->setPosition(Point2F(5, 5));
   // The move has restarted the zone's motion clock, so the test's own start has to follow, or the
   // times would be off by the 2000 ms already gone.
   mStart = getVirtualMilliseconds();
   EXPECT_EQ(xAt(zone, 0), 0);
   EXPECT_EQ(xAt(zone, 1000), 60);

   run("new GuiControl(Holder) { extent = \"800 600\"; }; Holder.add(Zone);"
       "Zone.HorizSizing = relative; Zone.specificMidPoint = \"10 7\";");
   find<GuiControl>("Holder")->resize(Point2F(0, 0), Point2F(1600, 600));
   // The parent's width doubles and its height stays, so x values double, 60 to 120 and 10 to 20,
   // while the 7 in y is unchanged.
   EXPECT_EQ(zone->getDirection(), Point2F(120, 0));
   EXPECT_EQ(zone->getSpecificMidPoint(), Point2F(20, 7));
}
