// The arc test of ArcAttack: distance, the heading's wrap across the -y
// axis, and the candidate standing on the attacker.
#include "game/combat/attack.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Headings count from +y towards +x: 0 degrees is +y, 90 is +x, 180 is -y. The height stays that
// of from.
Point3F atHeading(F32 degrees, F32 distance, const Point3F& from = Point3F(0.0f, 0.0f, 0.0f))
{
   const F32 radians = degrees * 3.14159265358979f / 180.0f;
   return from + Point3F(distance * std::sin(radians), distance * std::cos(radians), 0.0f);
}

} // namespace

TEST(ArcAttackGeometry, TakesWhatLiesInsideTheRangeAndTheHalfAngle)
{
   const Point3F origin(3.0f, -2.0f, 1.0f);
   // The cases bracket both limits: 56 degrees off the aim is taken and 58 is not, a distance of
   // 19.9 is taken and exactly 20 is not. Aim 179 and candidate -179 differ by 358 as plain
   // numbers but by 2 around the circle, so that one is taken.
   struct Case
   {
      F32 aimDegrees;
      F32 candidateDegrees;
      F32 distance;
      bool taken;
   } cases[] = {
      {0.0f, 56.0f, 19.9f, true},    {0.0f, -56.0f, 19.9f, true}, {0.0f, 58.0f, 10.0f, false},
      {0.0f, 0.0f, 20.0f, false},    {0.0f, 0.0f, 20.5f, false},  {0.0f, 180.0f, 5.0f, false},
      {179.0f, -179.0f, 5.0f, true}, {-179.0f, 179.0f, 5.0f, true}, {179.0f, 121.0f, 5.0f, false},
      {90.0f, 146.0f, 1.0f, true},   {-90.0f, 180.0f, 1.0f, false},
   };
   for (const Case& c : cases)
   {
      const Point3F aim = atHeading(c.aimDegrees, 7.0f, origin);
      EXPECT_EQ(ArcAttack::isInArc(origin, aim, atHeading(c.candidateDegrees, c.distance, origin)), c.taken)
          << "aim " << c.aimDegrees << ", candidate " << c.candidateDegrees << " at " << c.distance;
   }
}

TEST(ArcAttackGeometry, HeightCountsInTheDistanceNotTheHeading)
{
   const Point3F origin(0.0f, 0.0f, 0.0f);
   const Point3F aim(0.0f, 5.0f, 0.0f);
   // Both candidates lie straight along the aim, so distance alone decides: 10 and 16 give about
   // 18.9, 10 and 18 about 20.6.
   EXPECT_TRUE(ArcAttack::isInArc(origin, aim, Point3F(0.0f, 10.0f, 16.0f)));
   EXPECT_FALSE(ArcAttack::isInArc(origin, aim, Point3F(0.0f, 10.0f, 18.0f)));
}

TEST(ArcAttackGeometry, TheAttackersOwnSpotHasHeadingZero)
{
   const Point3F origin(1.0f, 1.0f, 0.0f);
   // Heading 0 lies within the arc of an aim along +y, not of one along -y.
   EXPECT_TRUE(ArcAttack::isInArc(origin, Point3F(1.0f, 4.0f, 0.0f), origin));
   EXPECT_FALSE(ArcAttack::isInArc(origin, Point3F(1.0f, -4.0f, 0.0f), origin));
   // Comparisons with NaN are false, so a check that only rejects distances that are too large
   // would let it through. The square of 1e30 overflows a 32-bit float.
   const F32 nan = std::nanf("");
   EXPECT_FALSE(ArcAttack::isInArc(origin, Point3F(1.0f, 4.0f, 0.0f), Point3F(nan, nan, nan)));
   EXPECT_FALSE(ArcAttack::isInArc(origin, Point3F(1.0f, 4.0f, 0.0f), Point3F(1e30f, 0.0f, 0.0f)));
}
