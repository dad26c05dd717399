/*
 * Checks boxes against points, lines, turned boxes and spheres, and then the wrapping of angles in
 * degrees and radians. The tests are independent of one another and share only a constant unit
 * box. Most expected values sit at or just beside a limit, so a change from an inclusive to an
 * exclusive comparison, or a wrong sign, shows up. NaN and infinite input is covered as well.
 */
#include "math/mBox.h"
#include "math/mMathFn.h"
#include "math/mMatrix.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

const Box3F kUnit(0, 0, 0, 1, 1, 1);

TEST(Box3F, ContainsPointCountsBothFaces)
{
   EXPECT_TRUE(kUnit.containsPoint(Point3F(1, 1, 1)));
   EXPECT_TRUE(kUnit.containsPoint(Point3F(0, 0.5f, 0)));
   EXPECT_FALSE(kUnit.containsPoint(Point3F(0.5f, 0.5f, 1.01f)));
   // z = 7 is far outside the box, but the 2D form looks at x and y alone.
   EXPECT_TRUE(kUnit.containsPoint2D(Point3F(0.5f, 0.5f, 7.0f)));
   // A degenerate box contains nothing.
   EXPECT_FALSE(Box3F(1, 0, 0, 0, 1, 1).containsPoint(Point3F(0.5f, 0.5f, 0.5f)));
}

TEST(Box3F, CollideLine)
{
   // t is the fraction of the way from start to end at which the line enters the box, and normal
   // is that of the face it enters through. Both are ignored for a miss.
   struct Case
   {
      Point3F start, end;
      bool hit;
      F32 t;
      Point3F normal;
   };
   // In the first case x runs from -1 to 2 and meets the face x = 0 after 1 of 3 units, so t =
   // 1/3. In the third, z falls from 3 to -1 and meets z = 1 after 2 of 4, so t = 0.5.
   const Case cases[] = {
       {{-1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, true, 1.0f / 3.0f, {-1, 0, 0}},
       {{2, 0.5f, 0.5f}, {-1, 0.5f, 0.5f}, true, 1.0f / 3.0f, {1, 0, 0}},
       {{0.5f, 0.5f, 3}, {0.5f, 0.5f, -1}, true, 0.5f, {0, 0, 1}},
       {{0.5f, -1, 0.5f}, {0.5f, 3, 0.5f}, true, 0.25f, {0, -1, 0}},
       // Starts inside: t = 0.
       {{0.5f, 0.5f, 0.5f}, {5, 5, 5}, true, 0.0f, {0, 0, 0}},
       // Lies in the plane of the z = 1 face: still within [min, max].
       {{-1, 0.5f, 1}, {2, 0.5f, 1}, true, 1.0f / 3.0f, {-1, 0, 0}},
       // Parallel just outside the face.
       {{-1, 0.5f, 1.001f}, {2, 0.5f, 1.001f}, false, 0, {}},
       // Stops short, and passes beside.
       {{-1, 0.5f, 0.5f}, {-0.1f, 0.5f, 0.5f}, false, 0, {}},
       {{-1, -1, 0.5f}, {0.5f, -0.1f, 0.5f}, false, 0, {}},
   };
   for (const Case& c : cases)
   {
      // Neither start value is an expected result, so a hit that leaves an output unwritten fails.
      F32 t = -1;
      Point3F n(9, 9, 9);
      const bool hit = kUnit.collideLine(c.start, c.end, &t, &n);
      ASSERT_EQ(hit, c.hit) << c.start.x << " " << c.start.y << " " << c.start.z;
      // The outputs may be left out without changing the answer.
      EXPECT_EQ(kUnit.collideLine(c.start, c.end), c.hit);
      if (!hit)
         continue;
      EXPECT_NEAR(t, c.t, 1e-6f);
      // A line that starts inside enters through no face, so its normal is left unchecked.
      if (c.t > 0)
      {
         EXPECT_EQ(n, c.normal);
      }
   }
}

TEST(Box3F, CollideLineWithNaNDoesNotCrash)
{
   // No result is asserted, only that the calls return, with NaN first in the line and then in the
   // box.
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   F32 t;
   Point3F n;
   kUnit.collideLine(Point3F(nan, 0, 0), Point3F(1, nan, 2), &t, &n);
   Box3F(nan, 0, 0, 1, 1, 1).collideLine(Point3F(-1, 0.5f, 0.5f), Point3F(2, 0.5f, 0.5f));
}

TEST(Box3F, OverlapsOrientedBox)
{
   const Box3F box(-1, -1, -1, 1, 1, 1);
   MatrixF m;
   // Face to face: touching counts as overlap.
   m.setPosition(Point3F(2, 0, 0));
   // The point gives half sizes: 1 + 1 reaches exactly the distance of 2 between the centres.
   EXPECT_TRUE(box.overlapsOrientedBox(Point3F(1, 1, 1), m));
   m.setPosition(Point3F(2.01f, 0, 0));
   EXPECT_FALSE(box.overlapsOrientedBox(Point3F(1, 1, 1), m));

   // A cube turned 45 degrees about Z reaches sqrt(2) along X.
   m.set(Point3F(0, 0, M_PI_F / 4));
   // The reach is now 1 + 1.414 = 2.414, which lies between the two distances tried.
   m.setPosition(Point3F(2.4f, 0, 0));
   EXPECT_TRUE(box.overlapsOrientedBox(Point3F(1, 1, 1), m));
   m.setPosition(Point3F(2.45f, 0, 0));
   EXPECT_FALSE(box.overlapsOrientedBox(Point3F(1, 1, 1), m));

   // A thin rod beside an edge of the box, tilted so that the projections on
   // all six face axes overlap and only an edge-edge cross axis separates.
   auto rot = [](F32 ax, F32 az) {
      const F32 cx = std::cos(ax), sx = std::sin(ax), cz = std::cos(az), sz = std::sin(az);
      // rotZ(az) * rotX(ax), columns being the rod's axes.
      const F32 r[3][3] = {{cz, -sz * cx, sz * sx}, {sz, cz * cx, -cz * sx}, {0, sx, cx}};
      MatrixF out;
      for (S32 i = 0; i < 3; ++i)
         for (S32 j = 0; j < 3; ++j)
            out(i, j) = r[i][j];
      return out;
   };
   MatrixF rod = rot(1.2f, 0.7f);
   // Along the cross product of the rod's long axis and the box's Y edge, the centre lies about
   // 1.69 out against a joint reach of about 1.30. At 1.0 it lies about 1.17 out, so the two
   // overlap.
   rod.setPosition(Point3F(1.45f, 0, 1.45f));
   EXPECT_FALSE(box.overlapsOrientedBox(Point3F(0.1f, 3, 0.1f), rod));
   rod.setPosition(Point3F(1.0f, 0, 1.0f));
   EXPECT_TRUE(box.overlapsOrientedBox(Point3F(0.1f, 3, 0.1f), rod));
}

TEST(Box3F, SphereOverlapsTransformedBox)
{
   const Box3F box(-1, -1, -1, 1, 1, 1);
   MatrixF m(Point3F(0, 0, M_HALFPI_F), Point3F(10, 0, 0));
   // The quarter turn maps the cube onto itself, so it spans x = 9 to 11 and a sphere of radius 1
   // at 12 just touches it.
   EXPECT_TRUE(sphereOverlapsTransformedBox(box, m, Point3F(12, 0, 0), 1.0f, 3));
   EXPECT_FALSE(sphereOverlapsTransformedBox(box, m, Point3F(12.1f, 0, 0), 1.0f, 3));
   // Only x and y tested: far above the box still overlaps.
   EXPECT_TRUE(sphereOverlapsTransformedBox(box, m, Point3F(10, 0, 50), 0.5f, 2));
   EXPECT_FALSE(sphereOverlapsTransformedBox(box, m, Point3F(10, 0, 50), 0.5f, 3));
   // With no axis tested nothing can separate the two, wherever the sphere is.
   EXPECT_TRUE(sphereOverlapsTransformedBox(box, m, Point3F(99, 99, 99), 0.5f, 0));
}

TEST(AngleWrap, Degrees)
{
   // Both ends of the range are kept, and the sign follows the input: 540 gives 180 but -540 gives
   // -180. For 1.0e9 the remainder is 280, which wraps to -80.
   const struct
   {
      F32 in, out;
   } cases[] = {{540, 180}, {-540, -180}, {181, -179}, {180, 180}, {-180, -180},
                {720, 0},   {-181, 179},  {45, 45},   {1.0e9f, std::fmod(1.0e9f, 360.0f) - 360}};
   for (const auto& c : cases)
      EXPECT_FLOAT_EQ(wrapDegrees(c.in), c.out) << c.in;
   EXPECT_TRUE(std::isnan(wrapDegrees(std::numeric_limits<F32>::infinity())));
   EXPECT_TRUE(std::isnan(wrapDegrees(std::numeric_limits<F32>::quiet_NaN())));

   const struct
   {
      // The extreme integers must wrap without overflowing: 2147483647 is 5965232 turns plus 127.
      S32 in, out;
   } ints[] = {{540, 180}, {-540, -180}, {181, -179}, {180, 180}, {-180, -180}, {-181, 179},
               {541, -179}, {-541, 179}, {S32_MAX, 127}, {S32_MIN, -128}};
   for (const auto& c : ints)
      EXPECT_EQ(wrapDegreesInt(c.in), c.out) << c.in;
}

TEST(AngleWrap, Radians)
{
   EXPECT_FLOAT_EQ(wrapRadians(2.5f * M_PI_F), F32(2.5f * M_PI_F - M_2PI_D));
   EXPECT_FLOAT_EQ(wrapRadians(-0.5f), -0.5f);
   EXPECT_NEAR(wrapRadians(-7.0f), F32(-7.0 + M_2PI_D), 1e-6f);
   // Neighbouring floats near 1.0e20 are far more than a turn apart, so only the range of the
   // result is checked.
   EXPECT_LE(std::fabs(wrapRadians(1.0e20f)), M_PI_F);
   EXPECT_TRUE(std::isnan(wrapRadians(-std::numeric_limits<F32>::infinity())));
}

} // namespace
