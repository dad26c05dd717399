// Frustum planes and the box test.
#include "renderTest.h"

#include "render/frustum.h"

#include <limits>

namespace {

// An identity matrix leaves the clip cube itself as the frustum, so box coordinates compare
// directly with -1 and 1 on each axis.
Frustum identityFrustum()
{
   Frustum frustum;
   frustum.setFromMatrix(MatrixF());
   return frustum;
}

} // namespace

TEST(Frustum, BoxesAgainstTheClipCube)
{
   // Plane distances are positive outside. A box whose face lies exactly on a plane counts as
   // crossing it: max x = 1 gives distance 0 to the right plane, hence BoxIntersects from either
   // side. Inverted and NaN boxes must come out as BoxOutside.
   const Frustum frustum = identityFrustum();
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   struct Case
   {
      const char* what;
      Point3F min, max;
      S32 expected;
   } cases[] = {
      {"inside", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, BoxInside},
      {"across the corner", {0.5f, 0.5f, 0.5f}, {2, 2, 2}, BoxIntersects},
      {"beyond", {2, 2, 2}, {3, 3, 3}, BoxOutside},
      {"touching from inside", {0, 0, 0}, {1, 0.5f, 0.5f}, BoxIntersects},
      {"touching from outside", {1, 0, 0}, {2, 0.5f, 0.5f}, BoxIntersects},
      {"beyond the left plane only", {-3, -10, -10}, {-2, 10, 10}, BoxOutside},
      {"beyond the far plane only", {-0.1f, -0.1f, 1.5f}, {0.1f, 0.1f, 2}, BoxOutside},
      {"around everything", {-5, -5, -5}, {5, 5, 5}, BoxIntersects},
      {"a point inside", {0.25f, 0.25f, 0.25f}, {0.25f, 0.25f, 0.25f}, BoxInside},
      {"min above max", {0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, 0.5f}, BoxOutside},
      {"NaN corner", {nan, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, BoxOutside},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      EXPECT_EQ(classifyBoxFrustum(frustum.getPlanes(), c.min, c.max), c.expected);
   }
}

TEST(Frustum, PlanesAreNormalisedAndPointOutwards)
{
   // x scaled by 4: |x| <= 1/4 is inside.
   MatrixF m;
   m(0, 0) = 4.0f;
   // Row 2 now gives clip z = z + 0.5, so the far limit z + 0.5 <= 1 becomes z <= 0.5, which is
   // the d of -0.5 below.
   m(2, 3) = 0.5f;
   Frustum frustum;
   frustum.setFromMatrix(m);
   const PlaneF& right = frustum.getPlane(Frustum::Right);
   EXPECT_FLOAT_EQ(right.x, 1.0f);
   EXPECT_FLOAT_EQ(right.d, -0.25f);
   const PlaneF& far = frustum.getPlane(Frustum::Far);
   EXPECT_FLOAT_EQ(far.z, 1.0f);
   EXPECT_FLOAT_EQ(far.d, -0.5f);
   // The left plane is -x - 0.25 after normalising: x = -0.3 gives 0.05, outside, and x = -0.2
   // gives -0.05, inside.
   EXPECT_EQ(frustum.getPlane(Frustum::Left).distToPlane(Point3F(-0.3f, 0, 0)) > 0, true);
   EXPECT_EQ(frustum.getPlane(Frustum::Left).distToPlane(Point3F(-0.2f, 0, 0)) > 0, false);
   // Only update() takes over a matrix serial; planes set from a plain matrix leave it at 0.
   EXPECT_EQ(frustum.getSerial(), 0u);
}

TEST_F(RenderTest, FrustumFollowsTheDevicesCombinedMatrix)
{
   Frustum frustum;
   loadIdentityMatrix(MatrixProjection);
   loadIdentityMatrix(MatrixView);
   loadIdentityMatrix(MatrixWorld);
   frustum.update();
   EXPECT_EQ(frustum.getSerial(), getMatrixSerial(MatrixFull));
   EXPECT_EQ(classifyBoxFrustum(frustum.getPlanes(), Point3F(2, 0, 0), Point3F(3, 0, 0)),
             BoxOutside);

   // The planes are in the space of the world matrix: moving the world by
   // -2 in x brings the box into view.
   translateMatrix(MatrixWorld, -2.0f, 0.0f, 0.0f);
   frustum.update();
   EXPECT_EQ(frustum.getSerial(), getMatrixSerial(MatrixFull));
   // The box now spans 0 to 0.5 in clip x. It ends at 2.5 because an end at 3 would land on the
   // right plane and count as crossing.
   EXPECT_EQ(classifyBoxFrustum(frustum.getPlanes(), Point3F(2, 0, 0), Point3F(2.5f, 0, 0)),
             BoxInside);
}
