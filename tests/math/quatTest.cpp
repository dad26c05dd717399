/*
 * Checks quaternions against matrices, angle-axis rotations and Euler angles, then the functions
 * that turn directions into angles, orientation matrices and random cone directions. Quaternion
 * results are compared as rotations, so q and -q count as equal, except in the degenerate cases,
 * where exact components matter. The arithmetic and interpolation tests turn about one axis, where
 * angles simply add, so their expected values can be worked out by hand.
 */
#include "math/mMatrix.h"
#include "math/mOrientation.h"
#include "math/mQuat.h"
#include "math/mRandom.h"

#include "expectPoint.h"

#include <gtest/gtest.h>

namespace {

void expectSameRotation(const QuatF& got, const QuatF& want, F32 tol = 1e-5f)
{
   // A quaternion and its negation describe the same rotation. With got (0, 0, 0, -1) and want (0,
   // 0, 0, 1) the dot product is -1, so got is flipped before its components are compared.
   const F32 sign = got.dot(want) < 0 ? -1.0f : 1.0f;
   EXPECT_NEAR(got.x * sign, want.x, tol);
   EXPECT_NEAR(got.y * sign, want.y, tol);
   EXPECT_NEAR(got.z * sign, want.z, tol);
   EXPECT_NEAR(got.w * sign, want.w, tol);
}

TEST(QuatF, MatrixRoundTrip)
{
   // The trace of a rotation is 1 + 2 cos(angle). The three half turns each make a different
   // diagonal element the largest; the last row, with a trace near -0.94, reaches that branch with
   // all four components nonzero.
   const AngAxisF rotations[] = {
       {Point3F(1, 0, 0), M_PI_F},       // trace -1: the largest-diagonal branch
       {Point3F(0, 1, 0), M_PI_F},
       {Point3F(0, 0, 1), M_PI_F},
       {Point3F(0, 0, 1), 0.8f},         // positive trace
       {Point3F(0.48f, 0.6f, 0.64f), 2.9f},
   };
   for (const AngAxisF& aa : rotations)
   {
      const QuatF q(aa);
      MatrixF m;
      q.setMatrix(&m);
      expectSameRotation(QuatF(m), q);

      // Rotating a point agrees with the matrix.
      Point3F rotated;
      q.rotatePoint(Point3F(1, 2, 3), &rotated);
      expectPoint(rotated, m.mulP(Point3F(1, 2, 3)));
   }

   MatrixF m;
   // A round trip alone would pass if both conversions shared a mistake, so this pins real
   // vectors. A half turn looks the same in either direction and says nothing about handedness.
   QuatF(AngAxisF(Point3F(1, 0, 0), M_PI_F)).setMatrix(&m);
   expectPoint(m.mulV(Point3F(0, 1, 0)), Point3F(0, -1, 0));
   expectPoint(m.mulV(Point3F(0, 0, 1)), Point3F(0, 0, -1));
}

TEST(QuatF, DegenerateConversions)
{
   MatrixF m;
   // The marker shows that the identity case writes the matrix instead of leaving it as it was.
   m[0] = 7;
   QuatF(0, 0, 0, 1).setMatrix(&m);
   EXPECT_EQ(m, MatrixF());
   m[0] = 7;
   // Without a cut-off for tiny vector parts, x = 1e-10 would leave terms of 2e-10 off the
   // diagonal.
   QuatF(1e-10f, 0, 0, 1).setMatrix(&m);
   EXPECT_EQ(m, MatrixF());

   // A zero rotation has no axis of its own, so the X axis stands in and is still unit length.
   AngAxisF aa(QuatF(0, 0, 0, 1));
   EXPECT_EQ(aa.angle, 0.0f);
   EXPECT_EQ(aa.axis, Point3F(1, 0, 0));

   QuatF q(0, 0, 0, 2);
   // The inverse divides by the squared length: 2 / 4 = 0.5. For a zero quaternion that division
   // is skipped and only the signs of x, y and z change.
   q.inverse();
   EXPECT_EQ(q, QuatF(0, 0, 0, 0.5f));
   QuatF zero(0, 0, 0, 0);
   zero.inverse();
   EXPECT_EQ(zero, QuatF(-0.0f, -0.0f, -0.0f, 0));
   zero.normalize();
   EXPECT_EQ(zero, QuatF(0, 0, 0, 1));
}

TEST(QuatF, EulerIsTheInverseRotation)
{
   const Point3F angles(0.3f, -0.2f, 1.1f);
   MatrixF fromQuat;
   QuatF().setFromEuler(angles).setMatrix(&fromQuat);
   MatrixF euler(angles);
   // For a pure rotation the transpose is the inverse. Leaving this out would compare opposite
   // turns.
   euler.transpose();
   for (S32 i = 0; i < 16; ++i)
      EXPECT_NEAR(fromQuat[i], euler[i], 1e-5f) << i;
}

TEST(QuatF, Arithmetic)
{
   const QuatF a(AngAxisF(Point3F(0, 0, 1), 0.5f));
   const QuatF b(AngAxisF(Point3F(0, 0, 1), 0.25f));
   QuatF p;
   // Turns about the same axis commute, so this checks the angle sum 0.5 + 0.25 but not the
   // operand order.
   p.multiply(a, b);
   expectSameRotation(p, QuatF(AngAxisF(Point3F(0, 0, 1), 0.75f)));
   QuatF sq = a;
   sq.square();
   expectSameRotation(sq, QuatF(AngAxisF(Point3F(0, 0, 1), 1.0f)));
   // p still holds the 0.75 product, so dividing by b must bring it back to 0.5.
   p.divide(b);
   expectSameRotation(p, a);
   QuatF s = a;
   s.scale(2).divideScalar(2).add(b).subtract(b);
   expectSameRotation(s, a);
}

TEST(QuatF, Interpolation)
{
   const QuatF a(AngAxisF(Point3F(0, 0, 1), 0.2f));
   const QuatF b(AngAxisF(Point3F(0, 0, 1), 1.0f));
   QuatF q;
   q.interpolate(a, b, 0);
   expectSameRotation(q, a);
   q.interpolate(a, b, 0.5f);
   // Halfway from 0.2 to 1.0 is 0.6.
   expectSameRotation(q, QuatF(AngAxisF(Point3F(0, 0, 1), 0.6f)));
   q.interpolate(a, a, 0.3f);  // linear branch
   expectSameRotation(q, a);

   // b = -a is the same rotation: the shorter arc stays at a.
   const QuatF neg(-a.x, -a.y, -a.z, -a.w);
   for (F32 t : {0.0f, 0.4f, 1.0f})
   {
      q.interpolate(a, neg, t);
      expectSameRotation(q, a);
   }

   // interpolateTo may use this as both ends.
   q = a;
   q.interpolateTo(b, 1.0f);
   expectSameRotation(q, b);

   // Extrapolating to t = 0.5 from a through b lands at the double angle.
   q.extrapolate(a, b, 0.5f);
   // Here b is the midpoint between a and the result: (0.2 + 1.8) / 2 = 1.0. At t = 0 the result
   // is b itself.
   expectSameRotation(q, QuatF(AngAxisF(Point3F(0, 0, 1), 1.8f)), 1e-4f);
   q.extrapolate(a, a, 0.5f);
   expectSameRotation(q, a);
   q.extrapolate(a, b, 0.0f);
   expectSameRotation(q, b);
}

TEST(Orientation, AnglesAndVectors)
{
   F32 yaw, pitch;
   getAnglesFromVector(Point3F(1, 1, 1), yaw, pitch);
   EXPECT_NEAR(yaw, M_PI_F / 4, 1e-6f);
   // Measured against the horizontal length, the square root of 2, the pitch would be about 0.615.
   EXPECT_NEAR(pitch, M_PI_F / 4, 1e-6f);  // against the larger component, not the length
   getAnglesFromVector(Point3F(0, -1, 0), yaw, pitch);
   EXPECT_NEAR(yaw, M_PI_F, 1e-6f);
   getAnglesFromVector(Point3F(-1, 0, -1), yaw, pitch);
   // Yaw runs from +Y toward +X and stays positive, so -X gives three quarters of a turn, not
   // minus a quarter.
   EXPECT_NEAR(yaw, 1.5f * M_PI_F, 1e-6f);
   EXPECT_NEAR(pitch, -M_PI_F / 4, 1e-6f);
   getAnglesFromVector(Point3F(0, 0, 0), yaw, pitch);
   EXPECT_EQ(yaw, 0.0f);
   EXPECT_EQ(pitch, 0.0f);

   Point3F dir;
   const F32 y = 0.7f, p = -0.3f;
   // This uses true spherical pitch, so it does not undo getAnglesFromVector on diagonals: (1, 1,
   // 1) gives a pitch of 45 degrees, which would come back with z near 0.707, not 0.577.
   getVectorFromAngles(dir, y, p);
   expectPoint(dir, Point3F(std::sin(y) * std::cos(p), std::cos(y) * std::cos(p), std::sin(p)));
}

TEST(Orientation, OrientFromDirections)
{
   // A vertical or zero direction leaves the sideways axis undefined, so fixed matrices are
   // returned: the identity for up and zero, a half turn about Y for down.
   EXPECT_EQ(createOrientFromDir(Point3F(0, 0, 1)), MatrixF());
   EXPECT_EQ(createOrientFromDir(Point3F(0, 0, 0)), MatrixF());
   const MatrixF down = createOrientFromDir(Point3F(0, 0, -1));
   EXPECT_EQ(down[0], -1.0f);
   EXPECT_EQ(down[5], 1.0f);
   EXPECT_EQ(down[10], -1.0f);

   const MatrixF east = createOrientFromDir(Point3F(1, 0, 0));
   expectPoint(east.getColumn3(0), Point3F(0, -1, 0));
   expectPoint(east.getColumn3(1), Point3F(1, 0, 0));
   expectPoint(east.getColumn3(2), Point3F(0, 0, 1));

   const Point3F slanted(0.6f, 0.0f, 0.8f);
   const MatrixF s = createOrientFromDir(slanted);
   expectPoint(s.getColumn3(1), slanted);
   // isAffine also rejects scaled axes, so this covers the columns not compared directly.
   EXPECT_TRUE(s.isAffine());

   const MatrixF up = createOrientFromUpDir(slanted);
   expectPoint(up.getColumn3(2), slanted);
   EXPECT_TRUE(up.isAffine());
}

TEST(Orientation, RandomDirInCone)
{
   // With all ranges zero the result is the axis itself, scaled to unit length.
   expectPoint(randomDirInCone(Point3F(0, 3, 4), 0, 0, 0, 0), Point3F(0, 0.6f, 0.8f));
   const Point3F axis(0, 0, 1);
   for (S32 i = 0; i < 200; ++i)
   {
      const Point3F d = randomDirInCone(axis, 10, 30, 0, 360);
      EXPECT_NEAR(d.len(), 1.0f, 1e-5f);
      // The angle is at least about 10 degrees, which keeps the dot product near 0.985 or below,
      // so rounding cannot push it past 1 and make acos return NaN.
      const F32 angle = mRadToDeg(std::acos(mDot(d, axis)));
      EXPECT_GE(angle, 10 - 1e-3f);
      EXPECT_LE(angle, 30 + 1e-3f);
   }
}

} // namespace
