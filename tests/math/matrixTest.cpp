#include "math/mMatrix.h"
#include "math/mPlane.h"
#include "math/mQuat.h"

#include "expectPoint.h"

#include <gtest/gtest.h>

namespace {

void expectMatrix(const MatrixF& got, const MatrixF& want, F32 tol = 1e-5f)
{
   for (S32 i = 0; i < 16; ++i)
      EXPECT_NEAR(got[i], want[i], tol) << "element " << i;
}

TEST(MatrixF, EulerConventions)
{
   MatrixF m(Point3F(0, 0, 0));
   EXPECT_EQ(m, MatrixF());

   // A positive Z angle turns forward toward +X.
   m.set(Point3F(0, 0, M_HALFPI_F));
   expectPoint(m.mulV(Point3F(1, 0, 0)), Point3F(0, -1, 0));
   expectPoint(m.mulV(Point3F(0, 1, 0)), Point3F(1, 0, 0));

   // Single-axis shortcuts agree with the general product Ry * Rx * Rz.
   const Point3F angles(0.3f, -0.2f, 1.1f);
   MatrixF rx(Point3F(angles.x, 0, 0)), ry(Point3F(0, angles.y, 0)), rz(Point3F(0, 0, angles.z));
   expectMatrix(MatrixF(angles), ry * rx * rz);

   MatrixF withPos(angles, Point3F(4, 5, 6));
   expectPoint(withPos.getPosition(), Point3F(4, 5, 6));
   EXPECT_EQ(withPos[15], 1.0f);
}

TEST(MatrixF, ToEulerRoundTrip)
{
   const Point3F cases[] = {{0.3f, -0.2f, 1.1f}, {0, 0, 2.5f}, {-1.2f, 0.7f, -3.0f}};
   for (const Point3F& e : cases)
      expectPoint(MatrixF(e).toEuler(), e);

   // Straight up: the yaw folds into Z.
   const Point3F up = MatrixF(Point3F(M_HALFPI_F, 0, 0.4f)).toEuler();
   EXPECT_NEAR(up.x, M_HALFPI_F, 1e-3f);

   // A unit quaternion pitched up a quarter turn whose matrix carries m6 a
   // rounding step past 1 still gives finite angles.
   MatrixF m;
   QuatF(0.707134247f, 6.92621907e-05f, -1.61610969e-05f, 0.707079411f).setMatrix(&m);
   ASSERT_GT(m[6], 1.0f);
   const Point3F e = m.toEuler();
   EXPECT_FALSE(std::isnan(e.x) || std::isnan(e.y) || std::isnan(e.z));
}

TEST(MatrixF, RoutineTableEntries)
{
   Point3F p(0, 0, 0);
   point3FNormalize(&p);
   EXPECT_EQ(p, Point3F(0, 0, 1));
   p.set(3, 0, 4);
   point3FNormalize(&p);
   expectPoint(p, Point3F(0.6f, 0, 0.8f));

   // The other normalisations leave a zero vector zero instead of NaN.
   Point3F z3;
   point3FNormalizeTo(&z3, 5);
   Point2F z2;
   point2FNormalize(&z2);
   point2FNormalizeTo(&z2, 2);
   Point3D zd;
   point3DNormalize(&zd);
   point3DNormalizeTo(&zd, 2);
   Point2D zd2;
   point2DNormalize(&zd2);
   EXPECT_TRUE(z3.isZero() && z2.isZero() && zd == Point3D() && zd2 == Point2D());
   Point2F two(0, 3);
   point2FNormalizeTo(&two, 2);
   EXPECT_EQ(two, Point2F(0, 2));

   // Enclosing box of [0, 1]^3 under a quarter turn plus translation.
   MatrixF m;
   const F32 rows[16] = {0, 1, 0, 5, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
   for (S32 i = 0; i < 16; ++i)
      m[i] = rows[i];
   Point3F lo(0, 0, 0), hi(1, 1, 1);
   matrixMulBox(m.m, &lo, &hi);
   EXPECT_EQ(lo, Point3F(5, -1, 0));
   EXPECT_EQ(hi, Point3F(6, 0, 1));

   // Re-orthonormalising keeps X's direction.
   MatrixF skew;
   skew.setColumn3(0, Point3F(2, 0, 0));
   skew.setColumn3(1, Point3F(1, 1, 0));
   skew.normalize();
   expectPoint(skew.getColumn3(0), Point3F(1, 0, 0));
   expectPoint(skew.getColumn3(1), Point3F(0, 1, 0));
   expectPoint(skew.getColumn3(2), Point3F(0, 0, 1));

   EXPECT_FLOAT_EQ(catmullRom(0, 1, 2, 3, 4), 2);
   EXPECT_FLOAT_EQ(catmullRom(1, 1, 2, 3, 4), 3);
   EXPECT_EQ(mulDivS32(-7, 3, 2), -10);
   EXPECT_EQ(mulDivU32(0x10000u, 0x10000u, 1), 0u);  // the product wraps in 32 bits
   EXPECT_EQ(mulDivS32(5, 5, 0), 0);

   struct Packed
   {
      F32 p[3];
      F32 pad;
   } pts[3] = {{{1, 0, 0}, 9}, {{0, 2, 0}, 9}, {{0, 0, 3}, 9}};
   F32 dots[3];
   const Point3F n(1, 1, 1);
   bulkDot(&n, pts, 3, sizeof(Packed), dots);
   EXPECT_EQ(dots[1], 2.0f);
   const S32 idx[2] = {2, 0};
   bulkDotIndexed(&n, pts, 2, sizeof(Packed), idx, dots);
   EXPECT_EQ(dots[0], 3.0f);
   EXPECT_EQ(dots[1], 1.0f);
}

TEST(MatrixF, Inverses)
{
   MatrixF m(Point3F(0.4f, 0.1f, -0.7f), Point3F(3, -2, 8));
   m.scaleBy(2, 3, 0.5f);

   MatrixF inv = m;
   inv.inverse();
   expectMatrix(m * inv, MatrixF(), 1e-5f);

   MatrixF full = m;
   ASSERT_TRUE(full.fullInverse());
   expectMatrix(full, inv, 1e-5f);

   MatrixF rigid(Point3F(0.4f, 0.1f, -0.7f), Point3F(3, -2, 8));
   MatrixF affine = rigid;
   affine.affineInverse();
   expectMatrix(rigid * affine, MatrixF());

   // A projection has a bottom row too: only the full inverse handles it.
   MatrixF proj;
   makePerspectiveMatrix(&proj, 60, 1.5f, 0.1f, 100, true);
   MatrixF projInv = proj;
   ASSERT_TRUE(projInv.fullInverse());
   expectMatrix(proj * projInv, MatrixF(), 1e-4f);

   // Singular matrices: the full inverse reports failure and changes
   // nothing; the transform inverse leaves the matrix alone.
   MatrixF singular;
   singular(1, 0) = singular(1, 1) = singular(1, 2) = singular(1, 3) = 0;
   const MatrixF before = singular;
   EXPECT_FALSE(singular.fullInverse());
   EXPECT_EQ(singular, before);
   singular.inverse();
   EXPECT_EQ(singular, before);
}

TEST(MatrixF, PostMultipliedOperations)
{
   MatrixF m(Point3F(0, 0, M_HALFPI_F));
   m.translateBy(1, 0, 0);
   expectPoint(m.getPosition(), Point3F(0, -1, 0));  // translation in local space

   MatrixF s;
   s.scaleBy(2, 3, 4);
   expectPoint(s.mulP(Point3F(1, 1, 1)), Point3F(2, 3, 4));

   MatrixF r;
   r.rotateByAngAxis(M_HALFPI_F, 0, 0, 1);
   expectMatrix(r, MatrixF(Point3F(0, 0, M_HALFPI_F)));

   F32 t[16];
   m.transposeTo(t);
   EXPECT_EQ(t[12], m[3]);
   EXPECT_EQ(t[1], m[4]);
}

TEST(MatrixF, IsAffine)
{
   EXPECT_TRUE(MatrixF(Point3F(0.3f, 0.2f, 0.1f), Point3F(5, 6, 7)).isAffine());
   MatrixF m;
   m[12] = 0.5f;
   EXPECT_FALSE(m.isAffine());
   MatrixF scaled(Point3F(0.3f, 0, 0));
   scaled.scaleBy(2, 2, 2);
   EXPECT_FALSE(scaled.isAffine());
}

TEST(MatrixF, Projections)
{
   MatrixF p;
   makePerspectiveMatrix(&p, 90, 2, 1, 100, true);
   EXPECT_NEAR(p[5], 1.0f, 1e-6f);
   EXPECT_NEAR(p[0], 0.5f, 1e-6f);
   EXPECT_EQ(p[2], 0.0f);
   EXPECT_EQ(p[6], 0.0f);
   EXPECT_EQ(p[14], -1.0f);
   EXPECT_EQ(p[15], 0.0f);

   makePerspectiveMatrix(&p, 90, 2, 1, 100, false);
   EXPECT_NEAR(p[0], 1.0f, 1e-6f);
   EXPECT_NEAR(p[5], 2.0f, 1e-6f);

   MatrixF o;
   makeOrthoMatrix(&o, 0, 1280, 800, 0, -1, 1);
   Point4F corner = o.mul(Point4F(1280, 800, 0, 1));
   EXPECT_NEAR(corner.x, 1, 1e-6f);
   EXPECT_NEAR(corner.y, -1, 1e-6f);
}

TEST(MatrixF, PlaneThroughScaledTransform)
{
   // The plane z = 1 (normal up, d = -1) under scale 2 and a lift of 3 is z = 5.
   MatrixF m;
   m.setPosition(Point3F(0, 0, 3));
   PlaneF out;
   transformPlaneWithScale(m, Point3F(2, 2, 2), PlaneF(0, 0, 1, -1), &out);
   expectPoint(out.getNormal(), Point3F(0, 0, 1));
   EXPECT_NEAR(out.d, -5, 1e-5f);

   // A quarter turn about Z carries the plane x = 1 to y = -1.
   MatrixF r(Point3F(0, 0, M_HALFPI_F));
   transformPlaneWithScale(r, Point3F(1, 1, 1), PlaneF(1, 0, 0, -1), &out);
   expectPoint(out.getNormal(), Point3F(0, -1, 0));
   EXPECT_NEAR(out.d, -1, 1e-5f);
}

} // namespace
