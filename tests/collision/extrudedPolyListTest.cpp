#include "collision/collision.h"
#include "collision/extrudedPolyList.h"
#include "collision/polyhedron.h"
#include "math/mBox.h"
#include "math/mMatrix.h"

#include "collisionTestUtil.h"
#include "math/expectPoint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// A unit cube (-0.5 to 0.5) starting at (0, 0, 5) and dropped 10 units.
class DroppedCube : public testing::Test
{
protected:
   void SetUp() override { drop(Point3F(0, 0, -10)); }

   void drop(const Point3F& sweep)
   {
      cube.buildBox(MatrixF(), Box3F(-0.5f, -0.5f, 4.5f, 0.5f, 0.5f, 5.5f));
      list.extrude(cube, sweep);
      list.setVelocity(sweep);
      list.setCollisionList(&collisions);
      list.setTransform(MatrixF(), Point3F(1, 1, 1));
      list.setObject(fakeObject(&owner));
   }

   /// A square of side 2 at height z facing up (or down).
   void square(F32 z, bool up = true)
   {
      feedPolygon(list, {{-1, -1, z}, {1, -1, z}, {1, 1, z}, {-1, 1, z}},
                  up ? PlaneF(0, 0, 1, -z) : PlaneF(0, 0, -1, z));
   }

   int owner = 0;
   Polyhedron cube;
   ExtrudedPolyList list;
   CollisionList collisions;
};

TEST_F(DroppedCube, LandsOnABoxTopWithTheFaceGapBackedOff)
{
   list.addBox(Box3F(-1, -1, -1, 1, 1, 1));
   ASSERT_EQ(collisions.count, 1u);
   EXPECT_FALSE(list.isEmpty());
   const Collision& hit = collisions.collision[0];
   EXPECT_EQ(hit.object, fakeObject(&owner));
   EXPECT_EQ(hit.normal, Point3F(0, 0, 1));
   EXPECT_EQ(hit.face, 4u);  // the cube's bottom
   EXPECT_FLOAT_EQ(hit.faceDot, 1.0f);
   EXPECT_FLOAT_EQ(hit.point.z, 1.0f);
   EXPECT_LE(std::fabs(hit.point.x), 0.5f);
   EXPECT_NEAR(collisions.t, 0.35f, 1e-6f);
   EXPECT_FLOAT_EQ(collisions.maxHeight, 1.0f);

   list.adjustCollisionTime();
   EXPECT_NEAR(collisions.t, 0.349f, 1e-6f);
}

TEST_F(DroppedCube, KeepsOnlyTheEarliestContacts)
{
   struct Case
   {
      const char* name;
      std::vector<F32> heights;
      U32 count;
      F32 t;
      F32 maxHeight;
   } cases[] = {
      {"within the same time", {1, 1.0005f}, 2, 0.35f, 1.0005f},
      {"an earlier one replaces", {1, 2}, 1, 0.25f, 2},
      {"a later one is ignored", {2, 1}, 1, 0.25f, 2},
      // Touched at the start: a vertex behind the face counts as distance 0.
      {"already touching", {4.505f}, 1, 0.0f, 4.505f},
      {"beyond the sweep", {-6}, 0, 2.0f, 0},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      drop(Point3F(0, 0, -10));
      collisions.maxHeight = 0;
      for (F32 z : c.heights)
         square(z);
      EXPECT_EQ(collisions.count, c.count);
      EXPECT_NEAR(collisions.t, c.t, 1e-5f);
      EXPECT_NEAR(collisions.maxHeight, c.maxHeight, 1e-5f);
      list.adjustCollisionTime();
      EXPECT_GE(collisions.t, 0.0f);
      EXPECT_LE(collisions.t, c.count ? 1.0f : 2.0f);
   }
}

TEST_F(DroppedCube, IgnoresPolygonsFacingAlongTheVelocity)
{
   EXPECT_FALSE(list.isInterestedInPlane(PlaneF(0, 0, -1, 0)));
   EXPECT_TRUE(list.isInterestedInPlane(PlaneF(0, 0, 1, 0)));
   square(1, false);
   EXPECT_EQ(collisions.count, 0u);
   EXPECT_TRUE(list.isEmpty());
}

TEST_F(DroppedCube, StopsAt64Collisions)
{
   for (U32 i = 0; i < CollisionList::MaxCollisions + 3; ++i)
      square(1);
   EXPECT_EQ(collisions.count, CollisionList::MaxCollisions);
   square(2);  // earlier, but the list is full
   EXPECT_EQ(collisions.count, CollisionList::MaxCollisions);
   EXPECT_NEAR(collisions.t, 0.35f, 1e-6f);
}

TEST_F(DroppedCube, AWallMetEdgeOnIsFoundByTheSecondPass)
{
   // Inside the cube's footprint, facing across the sweep: no face meets it
   // from the front, so the bottom face catches its top edge.
   feedPolygon(list, {{0.3f, -1, -1}, {0.3f, 1, -1}, {0.3f, 1, 1}, {0.3f, -1, 1}},
               PlaneF(-1, 0, 0, 0.3f));
   ASSERT_EQ(collisions.count, 1u);
   EXPECT_EQ(collisions.collision[0].face, 4u);
   EXPECT_EQ(collisions.collision[0].faceDot, 0.0f);
   EXPECT_NEAR(collisions.t, 0.35f, 1e-6f);

   // Beside the footprint it is never reached.
   drop(Point3F(0, 0, -10));
   feedPolygon(list, {{0.7f, -1, -1}, {0.7f, 1, -1}, {0.7f, 1, 1}, {0.7f, -1, 1}},
               PlaneF(-1, 0, 0, 0.7f));
   EXPECT_EQ(collisions.count, 0u);
}

TEST_F(DroppedCube, AZeroSweepMovesNoFace)
{
   drop(Point3F(0, 0, 0));
   EXPECT_TRUE(list.getClipPlanes().empty());
   for (const ExtrudedPolyList::ExtrudedFace& face : list.getExtrudedFaces())
      EXPECT_FALSE(face.active);
   EXPECT_TRUE(list.isInterestedInPlane(PlaneF(0, 0, -1, 0)));  // no interest normal
   list.addBox(Box3F(-1, -1, -1, 1, 1, 1));
   list.adjustCollisionTime();
   EXPECT_EQ(collisions.count, 0u);
   EXPECT_EQ(collisions.t, 2.0f);
}

TEST(ExtrudedPolyList, ExtrudeBuildsOnePrismPerForwardFace)
{
   // Dropping a box: only the bottom moves forward; its prism is its own
   // plane turned inwards plus one plane per edge around it.
   Polyhedron cube;
   cube.buildBox(MatrixF(), Box3F(-1, -1, -1, 1, 1, 1));
   ExtrudedPolyList list;
   list.extrude(cube, Point3F(0, 0, -2));
   const Vector<ExtrudedPolyList::ExtrudedFace>& faces = list.getExtrudedFaces();
   ASSERT_EQ(faces.size(), 6u);
   for (U32 f = 0; f < 6; ++f)
      EXPECT_EQ(faces[f].active, f == 4) << f;
   EXPECT_FLOAT_EQ(faces[4].maxDistance, 2.0f);
   EXPECT_FLOAT_EQ(faces[4].faceShift, 0.005f);
   // 2 planes of the face, 2 for each of the 4 edges around it.
   ASSERT_EQ(list.getClipPlanes().size(), 10u);
   EXPECT_EQ(list.getClipPlanes()[0], PlaneF(0, 0, 1, 1));
   EXPECT_EQ(faces[4].planeMask & 1u, 1u);
   EXPECT_EQ(__builtin_popcount(faces[4].planeMask), 5);
}

TEST(ExtrudedPolyList, FacesBeyond32ClipPlanesStayOutWithOneWarning)
{
   struct Case
   {
      const char* name;
      U32 faceCount;
      bool withEdge;
      U32 activeFaces;
   } cases[] = {
      // Each face takes two planes: the 17th does not fit.
      {"faces", 20, false, 16},
      // Sixteen faces fill the planes; an edge of face 0 no longer fits, so
      // neither of its faces can be closed.
      {"edge", 16, true, 14},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      Polyhedron p;
      p.pointList.push_back(Point3F(0, 0, 0));
      p.pointList.push_back(Point3F(1, 0, 0));
      for (U32 i = 0; i < c.faceCount; ++i)
         p.planeList.push_back(PlaneF(0, 0, -1, F32(i)));
      if (c.withEdge)
         p.edgeList.push_back({{0, 1}, {0, 1}});

      ExtrudedPolyList list;
      testing::internal::CaptureStdout();
      list.extrude(p, Point3F(0, 0, -1));
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_EQ(countOf(out, "Warning:"), 1u) << out;
      U32 active = 0;
      for (const ExtrudedPolyList::ExtrudedFace& face : list.getExtrudedFaces())
         active += face.active;
      EXPECT_EQ(active, c.activeFaces);
      EXPECT_LE(list.getClipPlanes().size(), MaxClipPlanes);
   }
}

}  // namespace
