// The camera spline: values, the distance table and advancing by time.
#include "console/console.h"
#include "game/cameraSpline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Knot = CameraSpline::Knot;

Knot* makeKnot(const Point3F& p, F32 speed, Knot::Type type = Knot::NORMAL,
               Knot::Path path = Knot::SPLINE, const QuatF& rotation = QuatF(0, 0, 0, 1))
{
   return new Knot(p, rotation, speed, type, path);
}

QuatF aboutZ(F32 angle) { return QuatF(AngAxisF(Point3F(0, 0, 1), angle)); }

struct EpsilonGuard
{
   ~EpsilonGuard() { Con::setVariable("CameraSpline::epsilon", ""); }
};

TEST(CameraSpline, OneKnotIsEveryValueAndZeroDistance)
{
   CameraSpline spline;
   spline.pushBack(makeKnot(Point3F(1, 2, 3), 4, Knot::NORMAL, Knot::SPLINE, aboutZ(0.5f)));
   Knot v;
   spline.value(0.0f, &v);
   EXPECT_EQ(v.mPosition, Point3F(1, 2, 3));
   EXPECT_FLOAT_EQ(v.mSpeed, 4.0f);
   const auto& map = spline.getTimeMap();
   ASSERT_EQ(map.size(), 2u);
   for (const auto& entry : map)
   {
      EXPECT_EQ(entry.mTime, 0.0f);
      EXPECT_EQ(entry.mDistance, 0.0f);
   }
   EXPECT_EQ(spline.getDistance(0.0f), 0.0f);
   EXPECT_EQ(spline.getTime(5.0f), 0.0f);
   EXPECT_EQ(spline.advanceTime(0.0f, 1000), 0.0f);
}

TEST(CameraSpline, LinearSegmentAdvancesAtTheKnotSpeed)
{
   CameraSpline spline;
   spline.pushBack(makeKnot(Point3F(0, 0, 0), 5, Knot::NORMAL, Knot::LINEAR));
   spline.pushBack(makeKnot(Point3F(10, 0, 0), 5, Knot::NORMAL, Knot::LINEAR));
   EXPECT_FLOAT_EQ(spline.advanceTime(0.0f, 1000), 0.5f);
   EXPECT_NEAR(spline.getDistance(1.0f), 10.0f, 1e-4f);
   EXPECT_NEAR(spline.advanceTime(0.5f, -1000), 0.0f, 1e-5f);
   Knot v;
   spline.value(0.25f, &v, true);
   EXPECT_NEAR(v.mPosition.x, 2.5f, 1e-5f);
}

TEST(CameraSpline, RingWalkAndRemoval)
{
   CameraSpline spline;
   Knot* a = makeKnot(Point3F(0, 0, 0), 1);
   Knot* b = makeKnot(Point3F(1, 0, 0), 1);
   Knot* c = makeKnot(Point3F(2, 0, 0), 1);
   spline.pushBack(b);
   spline.pushBack(c);
   spline.pushFront(a);
   EXPECT_EQ(spline.size(), 3);
   EXPECT_EQ(spline.getKnot(0), a);
   EXPECT_EQ(spline.getKnot(2), c);
   EXPECT_EQ(spline.getKnot(3), a);  // round the ring
   delete spline.remove(a);
   EXPECT_EQ(spline.front(), b);
   delete spline.remove(c);
   delete spline.remove(b);
   EXPECT_TRUE(spline.isEmpty());
   EXPECT_EQ(spline.front(), nullptr);
}

// A kink ends the curve on both sides: the segment before it is the same as
// on a spline that ends at the kink.
TEST(CameraSpline, KinkCutsTheNeighboursBeyondIt)
{
   const Point3F pts[4] = {Point3F(0, 0, 0), Point3F(10, 0, 0), Point3F(20, 10, 0),
                           Point3F(20, 30, 5)};
   CameraSpline kinked, ended, smooth;
   for (S32 i = 0; i < 4; ++i)
   {
      kinked.pushBack(makeKnot(pts[i], 1, i == 2 ? Knot::KINK : Knot::NORMAL));
      smooth.pushBack(makeKnot(pts[i], 1));
      if (i < 3)
         ended.pushBack(makeKnot(pts[i], 1));
   }
   Knot k, e, s;
   kinked.value(1.5f, &k, true);
   ended.value(1.5f, &e, true);
   smooth.value(1.5f, &s, true);
   EXPECT_EQ(k.mPosition, e.mPosition);
   EXPECT_NE(k.mPosition, s.mPosition);
   // After the kink the segment starts as if the curve began there.
   CameraSpline started;
   started.pushBack(makeKnot(pts[2], 1));
   started.pushBack(makeKnot(pts[3], 1));
   kinked.value(2.5f, &k, true);
   started.value(0.5f, &e, true);
   EXPECT_EQ(k.mPosition, e.mPosition);
}

TEST(CameraSpline, PositionOnlyKnotBlendsRotationAndSpeedByDistance)
{
   CameraSpline spline;
   spline.pushBack(makeKnot(Point3F(0, 0, 0), 2, Knot::NORMAL, Knot::LINEAR, aboutZ(0)));
   // Three quarters of the way, with a rotation and speed of its own that
   // must not be used.
   spline.pushBack(makeKnot(Point3F(30, 0, 0), 100, Knot::POSITION_ONLY, Knot::LINEAR, aboutZ(3)));
   spline.pushBack(makeKnot(Point3F(40, 0, 0), 6, Knot::NORMAL, Knot::LINEAR, aboutZ(1)));
   Knot v;
   spline.value(1.0f, &v);  // 30 of 40 along
   EXPECT_NEAR(v.mSpeed, 2.0f + 0.75f * 4.0f, 1e-4f);
   QuatF expected;
   expected.interpolate(aboutZ(0), aboutZ(1), 0.75f);
   EXPECT_NEAR(v.mRotation.z, expected.z, 1e-5f);
   EXPECT_NEAR(v.mRotation.w, expected.w, 1e-5f);
}

TEST(CameraSpline, EpsilonZeroKeepsOnlyKnotIndicesAndTheEnd)
{
   EpsilonGuard guard;
   Con::setVariable("CameraSpline::epsilon", "0");
   CameraSpline spline;
   spline.pushBack(makeKnot(Point3F(0, 0, 0), 1));
   spline.pushBack(makeKnot(Point3F(10, 10, 0), 1));
   spline.pushBack(makeKnot(Point3F(0, 20, 0), 1));
   spline.pushBack(makeKnot(Point3F(10, 30, 0), 1));
   const auto& map = spline.getTimeMap();
   // The steps of 0.05 add up in single precision, so each entry is the
   // first sample at or past its knot index; the end is exact.
   ASSERT_EQ(map.size(), 4u);
   for (size_t i = 0; i < map.size(); ++i)
   {
      EXPECT_GE(map[i].mTime, F32(i) - 1e-4f) << i;
      EXPECT_LT(map[i].mTime, F32(i) + 0.05f) << i;
   }
   EXPECT_EQ(map.back().mTime, 3.0f);

   // The default epsilon samples the bends between the knots.
   Con::setVariable("CameraSpline::epsilon", "");
   spline.pushBack(makeKnot(Point3F(0, 40, 0), 1));
   EXPECT_GT(spline.getTimeMap().size(), 5u);
   for (size_t i = 1; i < spline.getTimeMap().size(); ++i)
      EXPECT_GT(spline.getTimeMap()[i].mDistance, spline.getTimeMap()[i - 1].mDistance);
}

// Lookups start at the table entry found last: a walk forward and back in
// frame steps gives bit for bit what a spline that searches afresh every
// time gives, through a kink, a position-only knot, two knots in one place
// (a segment of no length) and values that fall exactly on table entries.
TEST(CameraSpline, LookupsFromTheLastPlaceAgreeWithFreshSearches)
{
   CameraSpline walked, fresh;
   const Point3F places[] = {{0, 0, 0},  {10, 5, 0}, {20, 0, 2}, {20, 0, 2},
                             {30, 8, 0}, {40, 0, 0}, {50, -6, 1}};
   for (CameraSpline* spline : {&walked, &fresh})
      for (S32 i = 0; i < 7; ++i)
         spline->pushBack(makeKnot(places[i], F32(5 + i), i == 2 ? Knot::KINK
                                                   : i == 4 ? Knot::POSITION_ONLY
                                                            : Knot::NORMAL));
   const F32 last = 6.0f;
   const auto& map = walked.getTimeMap();
   ASSERT_EQ(map.size(), fresh.getTimeMap().size());
   const auto wreckHints = [&] {
      fresh.getDistance(last);
      fresh.getTime(0.0f);
   };
   for (const auto& entry : map)
   {
      wreckHints();
      const F32 distance = fresh.getDistance(entry.mTime);
      EXPECT_EQ(walked.getDistance(entry.mTime), distance) << entry.mTime;
      wreckHints();
      const F32 time = fresh.getTime(entry.mDistance);
      EXPECT_EQ(walked.getTime(entry.mDistance), time) << entry.mDistance;
   }
   for (S32 ms : {16, -16, 33, -5})
   {
      F32 t = ms > 0 ? 0.0f : last;
      for (S32 step = 0; step < 400 && t >= 0.0f && t <= last; ++step)
      {
         wreckHints();
         const F32 expected = fresh.advanceTime(t, ms);
         const F32 got = walked.advanceTime(t, ms);
         ASSERT_EQ(got, expected) << "ms " << ms << " step " << step;
         if (got == t)
            break;
         t = got;
      }
   }
}

} // namespace
