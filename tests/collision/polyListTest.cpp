/*
 * Feeds polygons to two kinds of polygon list and checks what they keep. Points and planes pass
 * through scale, transform and base transform as they are added; a polygon is then culled by its
 * facing or cut against mPlaneList, and survives as a run of indices into the shared vertex list.
 * Clip planes, transforms and culling normals are set before the polygons they apply to.
 * EarlyOutPolyList takes the same calls but stops taking points and polygons once something is
 * found inside.
 */
#include "collision/clippedPolyList.h"
#include "collision/earlyOutPolyList.h"
#include "math/mBox.h"
#include "math/mMathFn.h"

#include "collisionTestUtil.h"
#include "math/expectPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

const F32 kNaN = std::numeric_limits<F32>::quiet_NaN();

TEST(PlaneTransformer, CarriesPlanesThroughTransformAndScale)
{
   const F32 r2 = std::sqrt(2.0f), r5 = std::sqrt(5.0f);
   MatrixF turn(Point3F(0, 0, M_HALFPI_F));  // +x goes to -y
   MatrixF moved;
   moved.setPosition(Point3F(5, 0, 0));
   struct Case
   {
      const char* name;
      MatrixF transform;
      Point3F scale;
      // A point p lies on a plane when normal . p + d = 0, so {1, 0, 0, -2} is x = 2. Moved by 5
      // it is x = 7, hence d = -7; scaled by 2 it is x = 4, hence d = -4. A plane without a normal
      // cannot be brought to unit length and comes out as z = 0.
      PlaneF in, want;
   } cases[] = {
      {"identity", MatrixF(), {1, 1, 1}, {1, 0, 0, -2}, {1, 0, 0, -2}},
      {"translated", moved, {1, 1, 1}, {1, 0, 0, -2}, {1, 0, 0, -7}},
      {"scaled along the normal", MatrixF(), {2, 1, 1}, {1, 0, 0, -2}, {1, 0, 0, -4}},
      // x + y = 1 stretched along x becomes x / 2 + y = 1.
      {"scaled across the normal", MatrixF(), {2, 1, 1}, {1 / r2, 1 / r2, 0, -1 / r2},
       {1 / r5, 2 / r5, 0, -2 / r5}},
      {"turned", turn, {1, 1, 1}, {1, 0, 0, -1}, {0, -1, 0, -1}},
      {"zero normal", MatrixF(), {1, 1, 1}, {0, 0, 0, 3}, {0, 0, 1, 0}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      PlaneTransformer t;
      t.set(c.transform, c.scale);
      PlaneF out;
      t.transform(c.in, out);
      expectPlane(out, c.want);
   }

   PlaneTransformer t;
   t.set(moved, Point3F(3, 3, 3));
   // setIdentity must replace the scale from set as well as the matrix: with the factor 3 still in
   // force, y = 4 would come out as y = 12.
   t.setIdentity();
   PlaneF out;
   t.transform(PlaneF(0, 1, 0, -4), out);
   expectPlane(out, PlaneF(0, 1, 0, -4));
}

TEST(AbstractPolyList, PointsGoThroughScaleTransformAndBase)
{
   ClippedPolyList list;
   MatrixF base, transform;
   base.setPosition(Point3F(0, 0, 10));
   transform.setPosition(Point3F(1, 0, 0));
   list.setBaseTransform(base);
   list.setTransform(transform, Point3F(2, 2, 2));
   // Scale comes first, then the transform, then the base: (1, 1, 1) becomes (2, 2, 2), then (3,
   // 2, 2) and last (3, 2, 12). Moving before scaling would give x = 4.
   list.addPoint(Point3F(1, 1, 1));
   expectPoint(list.mVertexList[0].point, Point3F(3, 2, 12));
   // The transform and scale read back are the feeder's own, not the product.
   EXPECT_EQ(list.getTransform(), transform);
   EXPECT_EQ(list.getScale(), Point3F(2, 2, 2));

   // Planes follow the same way: z = 0 in object space is z = 10 in the list.
   const U32 index = list.addPlane(PlaneF(0, 0, 1, 0));
   expectPlane(list.getIndexedPlane(index), PlaneF(0, 0, 1, -10));
}

TEST(AbstractPolyList, InterestNormalCullsPlanesFacingAlongIt)
{
   ClippedPolyList list;
   const PlaneF up(0, 0, 1, 0), down(0, 0, -1, 0), side(1, 0, 0, 0), broken(kNaN, 0, 0, 0);
   EXPECT_TRUE(list.isInterestedInPlane(down));  // the flag is off

   // The dot product with this normal decides: up gives -1 and stays, down gives 1 and side gives
   // 0, so both go. The NaN plane stays, since its product does not compare as zero or more.
   list.setInterestNormal(Point3F(0, 0, -1));
   struct Case
   {
      PlaneF plane;
      bool interested;
   } cases[] = {{up, true}, {down, false}, {side, false}, {broken, true}};
   for (const Case& c : cases)
   {
      EXPECT_EQ(list.isInterestedInPlane(c.plane), c.interested) << c.plane.x << " " << c.plane.z;
      EXPECT_EQ(list.isInterestedInPlane(list.addPlane(c.plane)), c.interested);
   }
   list.clearInterestNormal();
   EXPECT_TRUE(list.isInterestedInPlane(down));
   MatrixF mapping;
   Box3F box;
   EXPECT_FALSE(list.getMapping(&mapping, &box));
}

TEST(ClippedPolyList, KeepsCutsOrDropsEachPolygon)
{
   struct Case
   {
      const char* name;
      std::vector<Point3F> points;
      PlaneF plane;
      // Unlike the interest normal, this one spares a polygon at a right angle to it, where the
      // dot product is 0.
      Point3F cullNormal;
      bool kept;
      // The sliver is cut to nothing: its part with x <= 1 has the corners (0.5, 2), (1, 1.5) and
      // (1, 2), all above y = 1. A polygon fed with no vertices is kept with a count of 0.
      U32 vertexCount;
   } cases[] = {
      {"inside", {{0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}}, {0, 0, 1, 0}, {}, true, 3},
      {"wholly outside one plane", {{2, 0, 0}, {3, 0, 0}, {2, 1, 0}}, {0, 0, 1, 0}, {}, false, 0},
      // Crosses x = 1: the part beyond is cut off, a quad stays a quad.
      {"crossing", {{0, -0.5f, 0}, {2, -0.5f, 0}, {2, 0.5f, 0}, {0, 0.5f, 0}}, {0, 0, 1, 0},
       {}, true, 4},
      // Crosses x = 1 and y = 1 near the corner but never enters the box.
      {"sliver", {{2, 0.5f, 0}, {0.5f, 2, 0}, {2, 2, 0}}, {0, 0, 1, 0}, {}, false, 0},
      {"facing along the culling normal", {{0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}},
       {0, 0, 1, 0}, {0, 0, 1}, false, 0},
      {"perpendicular to the culling normal", {{0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}},
       {0, 1, 0, 0}, {0, 0, 1}, true, 3},
      {"no vertices", {}, {0, 0, 1, 0}, {}, true, 0},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      ClippedPolyList list;
      setBoxPlanes(list.mPlaneList, Box3F(-1, -1, -1, 1, 1, 1));
      // A kept polygon before the one under test shows that a dropped one
      // leaves the earlier indices alone.
      feedPolygon(list, {{0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}}, PlaneF(0, 0, 1, 0));
      // Set after the first polygon, whose plane faces +z and would itself be dropped by the
      // culling normal (0, 0, 1).
      list.mNormal = c.cullNormal;
      feedPolygon(list, c.points, c.plane);

      ASSERT_EQ(list.mPolyList.size(), c.kept ? 2u : 1u);
      EXPECT_EQ(list.isEmpty(), false);
      const ClippedPolyList::Poly& last = list.mPolyList.last();
      // The last kept polygon must end where the index list ends; indices left behind by a dropped
      // one would make the list longer.
      EXPECT_EQ(list.mIndexList.size(), last.vertexStart + last.vertexCount);
      if (!c.kept)
         continue;
      EXPECT_EQ(last.vertexCount, c.vertexCount);
      EXPECT_EQ(last.vertexStart, 3u);
      EXPECT_EQ(last.polyFlags, 1u);
      for (U32 i = 0; i < last.vertexCount; ++i)
      {
         const Point3F& p = list.mVertexList[list.mIndexList[last.vertexStart + i]].point;
         for (const PlaneF& plane : list.mPlaneList)
            EXPECT_LE(plane.distToPlane(p), 1e-6f) << i;
      }
   }
}

TEST(ClippedPolyList, CollinearPointsGiveTheHorizontalPlaneThroughTheSecond)
{
   ClippedPolyList list;
   const U32 a = list.addPoint(Point3F(0, 0, 1));
   const U32 b = list.addPoint(Point3F(1, 1, 2));
   const U32 c = list.addPoint(Point3F(2, 2, 3));
   list.begin(7, 9);
   list.vertex(a);
   list.vertex(b);
   list.vertex(c);
   // The points share one line, so the cross product of their differences is zero and gives no
   // normal. The plane becomes +z through b, z = 2 with d = -2; through a it would be d = -1.
   list.plane(a, b, c);
   list.end();
   ASSERT_EQ(list.mPolyList.size(), 1u);
   EXPECT_EQ(list.mPolyList[0].plane, PlaneF(0, 0, 1, -2));
   EXPECT_EQ(list.mPolyList[0].material, 7u);
   EXPECT_EQ(list.mPolyList[0].surfaceKey, 9u);

   list.clear();
   EXPECT_TRUE(list.isEmpty());
   EXPECT_TRUE(list.mVertexList.empty());
   EXPECT_TRUE(list.mIndexList.empty());
   EXPECT_GE(list.mIndexList.capacity(), 100u);
}

TEST(ClippedPolyList, AddBoxGivesEightCornersAndSixOutwardFaces)
{
   ClippedPolyList list;
   int owner = 0;
   SceneObject* object = fakeObject(&owner);
   list.setObject(object);
   list.addBox(Box3F(0, 0, 0, 1, 2, 3));

   const Point3F corners[8] = {{0, 0, 0}, {0, 2, 0}, {1, 2, 0}, {1, 0, 0},
                               {1, 0, 3}, {0, 0, 3}, {0, 2, 3}, {1, 2, 3}};
   ASSERT_EQ(list.mVertexList.size(), 8u);
   for (U32 i = 0; i < 8; ++i)
      EXPECT_EQ(list.mVertexList[i].point, corners[i]) << i;

   // Corners 5, 6, 7 and 4 stand above 0, 1, 2 and 3. The winding gives a cross product pointing
   // into the box: for the bottom, (0, 2, 0) x (-1, 0, 0) = (0, 0, 2), while its normal is -z.
   const U32 faces[6][4] = {{3, 2, 1, 0}, {7, 4, 5, 6}, {0, 5, 4, 3},
                            {6, 5, 0, 1}, {7, 6, 1, 2}, {4, 7, 2, 3}};
   const Point3F normals[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0},
                               {-1, 0, 0}, {0, 1, 0}, {1, 0, 0}};
   ASSERT_EQ(list.mPolyList.size(), 6u);
   for (U32 f = 0; f < 6; ++f)
   {
      const ClippedPolyList::Poly& poly = list.mPolyList[f];
      EXPECT_EQ(poly.surfaceKey, f);
      EXPECT_EQ(poly.material, 0u);
      EXPECT_EQ(poly.object, object);
      ASSERT_EQ(poly.vertexCount, 4u);
      for (U32 v = 0; v < 4; ++v)
         EXPECT_EQ(list.mIndexList[poly.vertexStart + v], faces[f][v]) << f;
      expectPoint(poly.plane.getNormal(), normals[f]);
      EXPECT_LT(poly.plane.distToPlane(Point3F(0.5f, 1, 1.5f)), 0.0f) << f;
   }
}

TEST(ClippedPolyList, UsesTheFirst32ClipPlanesWithOneWarning)
{
   ClippedPolyList list;
   // Both triangles lie far inside x = 100, so these 32 planes cut nothing and only the 33rd could
   // drop them.
   for (U32 i = 0; i < 32; ++i)
      list.mPlaneList.push_back(PlaneF(1, 0, 0, -100));
   list.mPlaneList.push_back(PlaneF(0, 0, 1, 10));  // would cut everything away

   testing::internal::CaptureStdout();
   feedPolygon(list, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, PlaneF(0, 0, 1, 0));
   feedPolygon(list, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, PlaneF(0, 0, 1, -1));
   const std::string out = testing::internal::GetCapturedStdout();

   EXPECT_EQ(list.mPolyList.size(), 2u);
   EXPECT_EQ(countOf(out, "Warning:"), 1u) << out;
   EXPECT_NE(out.find("33 clip planes given, only the first 32 are used"), std::string::npos);
}

TEST(EarlyOutPolyList, StopsAtTheFirstThingInside)
{
   // No clip planes: the first point is inside, and nothing more is taken.
   EarlyOutPolyList open;
   EXPECT_TRUE(open.isEmpty());
   EXPECT_EQ(open.addPoint(Point3F(5, 5, 5)), 0u);
   EXPECT_FALSE(open.isEmpty());
   // The second point is not stored; the call still answers 0, the index of the one point held.
   EXPECT_EQ(open.addPoint(Point3F(6, 6, 6)), 0u);
   feedPolygon(open, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, PlaneF(0, 0, 1, 0));
   EXPECT_EQ(open.mVertexList.size(), 1u);
   EXPECT_TRUE(open.mPolyList.empty());
   EXPECT_TRUE(open.mIndexList.empty());
   EXPECT_EQ(open.addPlane(PlaneF(0, 0, 1, 0)), 0u);  // planes are still taken
   EXPECT_EQ(open.mPolyPlaneList.size(), 1u);

   // Inside a box: points outside and polygons that miss leave it empty; a
   // polygon that crosses it is cut and ends the search.
   EarlyOutPolyList box;
   setBoxPlanes(box.mPlaneList, Box3F(-1, -1, -1, 1, 1, 1));
   feedPolygon(box, {{2, 0, 0}, {3, 0, 0}, {2, 1, 0}}, PlaneF(0, 0, 1, 0));
   EXPECT_TRUE(box.isEmpty());
   // Cutting this triangle to the box leaves (-1, 0), (1, 0), (1, 1), (0, 1) and (-1, 0.5), since
   // its long side runs along y = (x + 2) / 2.
   feedPolygon(box, {{-2, 0, 0}, {2, 0, 0}, {2, 2, 0}}, PlaneF(0, 0, 1, 0));
   EXPECT_FALSE(box.isEmpty());
   ASSERT_EQ(box.mPolyList.size(), 1u);
   EXPECT_EQ(box.mPolyList[0].vertexStart, 0u);
   EXPECT_GE(box.mPolyList[0].vertexCount, 3u);

   box.clear();
   EXPECT_TRUE(box.isEmpty());
   // clear drops results, not clip planes, so the next search uses the same box.
   EXPECT_EQ(box.mPlaneList.size(), 6u);
   EXPECT_TRUE(box.mPolyList.empty());

   // A polygon begun and ended at once is kept, so it counts as found.
   box.begin(0, 0);
   box.end();
   EXPECT_FALSE(box.isEmpty());
   EXPECT_EQ(box.mPolyList[0].vertexCount, 0u);

   // So does a polygon facing across the culling normal; one along it not.
   EarlyOutPolyList culled;
   setBoxPlanes(culled.mPlaneList, Box3F(-1, -1, -1, 1, 1, 1));
   culled.mNormal = Point3F(0, 0, 1);
   feedPolygon(culled, {{-2, 0, 0}, {2, 0, 0}, {2, 2, 0}}, PlaneF(0, 0, 1, 0));
   EXPECT_TRUE(culled.isEmpty());
   feedPolygon(culled, {{-2, 0, 0}, {2, 0, 0}, {2, 0, 2}}, PlaneF(0, -1, 0, 0));
   EXPECT_FALSE(culled.isEmpty());
}

}  // namespace
