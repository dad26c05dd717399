/*
 * Builds boxes as Polyhedron and as BspVolume, which number corners and faces alike, then splits a
 * volume by a plane tree, searches it along a direction and sweeps a face into a prism. A volume
 * is a chain of edges linked by index from firstEdge through next, with -1 at its end. splitByTree
 * appends volumes behind the first one, and nearestAlong needs them: before a split it finds
 * nothing.
 */
#include "collision/bspVolume.h"
#include "collision/polyhedron.h"
#include "math/mBox.h"
#include "math/mMatrix.h"

#include "collisionTestUtil.h"
#include "math/expectPoint.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const Box3F kCube(-1, -1, -1, 1, 1, 1);

/// Every edge's end points lie on both of its faces, and every point is on
/// or inside every plane.
void expectClosedHull(const Polyhedron& p)
{
   for (const Polyhedron::Edge& e : p.edgeList)
      for (U32 face : e.face)
         for (U32 vertex : e.vertex)
            EXPECT_NEAR(p.planeList[face].distToPlane(p.pointList[vertex]), 0.0f, 1e-4f)
               << "face " << face << " vertex " << vertex;
   for (const Point3F& point : p.pointList)
      for (const PlaneF& plane : p.planeList)
         EXPECT_LE(plane.distToPlane(point), 1e-4f);
}

TEST(Polyhedron, BuildBox)
{
   MatrixF turnedScaledMoved(Point3F(0, 0, 0.7f), Point3F(10, -3, 2));
   turnedScaledMoved.scale(Point3F(2, 3, 4));
   struct Case
   {
      const char* name;
      MatrixF m;
      Box3F box;
   } cases[] = {
      {"identity", MatrixF(), kCube},
      {"turned, scaled and moved", turnedScaledMoved, Box3F(0, -1, 2, 1, 3, 2.5f)},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      Polyhedron p;
      p.buildBox(c.m, c.box);
      ASSERT_EQ(p.pointList.size(), 8u);
      ASSERT_EQ(p.planeList.size(), 6u);
      ASSERT_EQ(p.edgeList.size(), 12u);
      expectPoint(p.pointList[0], c.m.mulP(c.box.min), 1e-4f);
      expectPoint(p.pointList[6], c.m.mulP(c.box.max), 1e-4f);
      for (const PlaneF& plane : p.planeList)
         EXPECT_NEAR(plane.getNormal().len(), 1.0f, 1e-6f);
      expectClosedHull(p);
   }

   Polyhedron p;
   p.buildBox(MatrixF(), kCube);
   EXPECT_EQ(p.pointList[0], Point3F(-1, -1, -1));
   EXPECT_EQ(p.pointList[2], Point3F(1, 1, -1));
   EXPECT_EQ(p.pointList[4], Point3F(-1, -1, 1));
   // Faces 0 to 3 are the sides -x, +y, +x and -y, 4 is the bottom and 5 the top. The faces of
   // BspVolume follow this order, which is why extrudeFace is given 5 for the top.
   const Point3F normals[6] = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 1}};
   for (U32 i = 0; i < 6; ++i)
   {
      EXPECT_EQ(p.planeList[i].getNormal(), normals[i]) << i;
      EXPECT_EQ(p.planeList[i].d, -1.0f) << i;
   }
   // Bottom, top, upright for each side face.
   const Polyhedron::Edge first[3] = {{{0, 4}, {0, 1}}, {{5, 0}, {4, 5}}, {{3, 0}, {0, 4}}};
   for (U32 i = 0; i < 3; ++i)
   {
      EXPECT_EQ(p.edgeList[i].face[0], first[i].face[0]);
      EXPECT_EQ(p.edgeList[i].face[1], first[i].face[1]);
      EXPECT_EQ(p.edgeList[i].vertex[0], first[i].vertex[0]);
      EXPECT_EQ(p.edgeList[i].vertex[1], first[i].vertex[1]);
   }

   // A flat box keeps unit normals: its top and bottom fall back to +-z.
   p.buildBox(MatrixF(), Box3F(0, 0, 0, 1, 1, 0));
   EXPECT_EQ(p.planeList[4].getNormal(), Point3F(0, 0, -1));
   EXPECT_EQ(p.planeList[5].getNormal(), Point3F(0, 0, 1));
}

/// The edges of one volume's chain, in chain order.
std::vector<BspVolume::Edge> chainOf(const BspVolume& v, U32 volume)
{
   std::vector<BspVolume::Edge> edges;
   for (S32 e = v.mVolumeList[volume].firstEdge; e != -1; e = v.mEdgeList[e].next)
   {
      edges.push_back(v.mEdgeList[e]);
      // A chain longer than the edge list has met some edge twice, so the walk stops here instead
      // of running for ever. The failure is recorded without ASSERT, which cannot be used in a
      // function that returns a value.
      if (edges.size() > v.mEdgeList.size())
      {
         ADD_FAILURE() << "the chain of volume " << volume << " loops";
         break;
      }
   }
   return edges;
}

TEST(BspVolume, BuildBoxIsOneVolumeOfTwelveChainedEdges)
{
   BspVolume v;
   v.buildBox(MatrixF(), kCube);
   Polyhedron p;
   p.buildBox(MatrixF(), kCube);
   ASSERT_EQ(v.mVertexList.size(), 8u);
   for (U32 i = 0; i < 8; ++i)
   {
      EXPECT_EQ(v.mVertexList[i].position, p.pointList[i]);
      EXPECT_EQ(v.mVertexList[i].tag, 0);
   }
   ASSERT_EQ(v.mFaceList.size(), 6u);
   for (U32 i = 0; i < 6; ++i)
   {
      EXPECT_EQ(v.mFaceList[i].plane, p.planeList[i]);
      // The box's own faces are primary; those a cut adds later are not.
      EXPECT_EQ(v.mFaceList[i].primary, 1);
   }
   ASSERT_EQ(v.mVolumeList.size(), 1u);
   EXPECT_EQ(v.mVolumeList[0].value, -1);
   EXPECT_EQ(v.mVolumeList[0].object, nullptr);
   const std::vector<BspVolume::Edge> chain = chainOf(v, 0);
   ASSERT_EQ(chain.size(), 12u);
   for (const BspVolume::Edge& e : chain)
      for (S32 face : e.face)
         for (S32 vertex : e.vertex)
            EXPECT_NEAR(v.mFaceList[face].plane.distToPlane(v.mVertexList[vertex].position), 0,
                        1e-6f);
}

class SplitCube : public testing::Test
{
protected:
   void SetUp() override
   {
      volume.buildBox(MatrixF(), kCube);
      root.plane = PlaneF(1, 0, 0, 0);  // x = 0
      // front takes the side the normal points to, x > 0, and back takes x < 0.
      root.front = &front;
      root.back = &back;
      front.value = 1;
      back.value = 2;
   }

   int owner = 0;
   BspVolume volume;
   BspNode root, front, back;
};

TEST_F(SplitCube, ALeafAloneSharesTheWholeVolume)
{
   BspNode leaf;
   leaf.value = 7;
   volume.splitByTree(fakeObject(&owner), &leaf);
   ASSERT_EQ(volume.mVolumeList.size(), 2u);
   // With no plane to cut by, the new volume refers to the old chain and no edge is copied, so a
   // change to that chain would show in both volumes.
   EXPECT_EQ(volume.mVolumeList[1].firstEdge, volume.mVolumeList[0].firstEdge);
   EXPECT_EQ(volume.mVolumeList[1].value, 7);
   EXPECT_EQ(volume.mVolumeList[1].object, fakeObject(&owner));
   EXPECT_EQ(volume.mEdgeList.size(), 12u);
   EXPECT_EQ(volume.mFaceList.size(), 6u);
}

TEST_F(SplitCube, APlaneCutsTheBoxIntoTwoClosedHalves)
{
   volume.splitByTree(fakeObject(&owner), &root);
   ASSERT_EQ(volume.mVolumeList.size(), 3u);
   ASSERT_EQ(volume.mFaceList.size(), 8u);
   // Both cut faces lie at x = 0. The half with x >= 0 needs the outward normal -x, the other half
   // +x, so one face could not serve both.
   EXPECT_EQ(volume.mFaceList[6].plane, PlaneF(-1, 0, 0, 0));
   EXPECT_EQ(volume.mFaceList[7].plane, PlaneF(1, 0, 0, 0));
   EXPECT_EQ(volume.mFaceList[6].primary, 0);
   EXPECT_EQ(volume.mVertexList.size(), 12u);  // four cut points

   // The back piece is taken from the stack first.
   struct Piece
   {
      U32 volume;
      S32 value;
      F32 side;
   } pieces[] = {{1, 2, -1}, {2, 1, 1}};
   for (const Piece& piece : pieces)
   {
      SCOPED_TRACE(piece.value);
      EXPECT_EQ(volume.mVolumeList[piece.volume].value, piece.value);
      const std::vector<BspVolume::Edge> chain = chainOf(volume, piece.volume);
      EXPECT_EQ(chain.size(), 12u);
      std::set<S32> vertices;
      for (const BspVolume::Edge& e : chain)
         for (S32 vertex : e.vertex)
         {
            vertices.insert(vertex);
            EXPECT_GE(volume.mVertexList[vertex].position.x * piece.side, 0.0f);
            for (S32 face : e.face)
               EXPECT_NEAR(
                  volume.mFaceList[face].plane.distToPlane(volume.mVertexList[vertex].position), 0,
                  1e-6f);
         }
      // Four corners of the cube and the four cut points, which both halves share.
      EXPECT_EQ(vertices.size(), 8u);
   }
}

TEST_F(SplitCube, NearestAlongFindsTheLowestCutCorner)
{
   BspVolumeHit hit;
   EXPECT_FALSE(volume.nearestAlong(Point3F(0, 0, 1), hit));  // nothing split off yet

   volume.splitByTree(fakeObject(&owner), &root);
   // Box corners at x = -1 and x = 1 are just as low, so x = 0 shows that a cut point is what
   // counts. y is not checked because (0, -1, -1) and (0, 1, -1) tie.
   ASSERT_TRUE(volume.nearestAlong(Point3F(0, 0, 1), hit));
   EXPECT_EQ(hit.point.x, 0.0f);
   EXPECT_EQ(hit.point.z, -1.0f);
   EXPECT_EQ(hit.distance, -1.0f);
   EXPECT_EQ(hit.object, fakeObject(&owner));
   // Both halves touch the cut points at the same distance; the back half, first in the list, is
   // the one reported.
   EXPECT_EQ(hit.value, 2);
   EXPECT_EQ(hit.plane, PlaneF(0, 0, -1, -1));  // the face most against the direction

   // A record that names an object keeps a better distance already in it;
   // one that names none starts afresh.
   struct Case
   {
      bool named;
      bool found;
      F32 distance;
   } cases[] = {{true, false, -5.0f}, {false, true, -1.0f}};
   // With an object named, the held -5 is lower than the -1 found, so nothing changes and the
   // answer is false. Without one, -5 is ignored and -1 replaces it.
   for (const Case& c : cases)
   {
      BspVolumeHit held;
      held.object = c.named ? fakeObject(&owner) : nullptr;
      held.distance = -5.0f;
      EXPECT_EQ(volume.nearestAlong(Point3F(0, 0, 1), held), c.found);
      EXPECT_EQ(held.distance, c.distance);
   }
}

TEST_F(SplitCube, ExtrudeFaceSweepsAPrism)
{
   struct Case
   {
      const char* name;
      bool splitFirst;
   } cases[] = {
      {"fresh box", false},
      // A split leaves vertex tags above the stamp; the prism must not read
      // them as uprights already made.
      {"after a split", true},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      SetUp();
      if (c.splitFirst)
         volume.splitByTree(fakeObject(&owner), &root);
      BspVolume out;
      volume.extrudeFace(5, Point3F(0, 0, 2), out);  // the top
      ASSERT_EQ(out.mFaceList.size(), 6u);
      EXPECT_EQ(out.mFaceList[0].plane, PlaneF(0, 0, -1, 1));
      EXPECT_EQ(out.mFaceList[1].plane, PlaneF(0, 0, 1, -1));
      ASSERT_EQ(out.mVertexList.size(), 8u);
      // Vertices come in pairs, a corner of the top at z = 1 and its swept copy at z = 1 + 2 = 3.
      for (U32 i = 0; i < 8; i += 2)
      {
         EXPECT_EQ(out.mVertexList[i].position.z, 1.0f);
         EXPECT_EQ(out.mVertexList[i + 1].position.z, 3.0f);
      }
      ASSERT_EQ(out.mVolumeList.size(), 1u);
      const std::vector<BspVolume::Edge> chain = chainOf(out, 0);
      EXPECT_EQ(chain.size(), 12u);
      // Four edges at each end and four uprights make 12, and equal sizes show that no stored edge
      // is outside the chain.
      EXPECT_EQ(chain.size(), out.mEdgeList.size());
      for (const BspVolume::Edge& e : chain)
         for (S32 face : e.face)
         {
            // Face numbers must refer to the prism's own six; after a split the source has eight.
            EXPECT_GE(face, 0);
            EXPECT_LT(face, 6);
         }
   }
}

TEST(BspVolume, AddCutVertexRefusesAParallelSegment)
{
   BspVolume v;
   const PlaneF plane(0, 0, 1, -1);  // z = 1
   // The segment stays at z = 0, so its ends are equally far from the plane and a cut fraction
   // would divide by zero.
   EXPECT_FALSE(v.addCutVertex(plane, Point3F(0, 0, 0), Point3F(5, 0, 0)));
   EXPECT_TRUE(v.mVertexList.empty());
   // z runs from 0 to 4 and meets the plane at 1, a quarter of the way, so x = 2 / 4 = 0.5.
   EXPECT_TRUE(v.addCutVertex(plane, Point3F(0, 0, 0), Point3F(2, 0, 4)));
   ASSERT_EQ(v.mVertexList.size(), 1u);
   expectPoint(v.mVertexList[0].position, Point3F(0.5f, 0, 1));
   EXPECT_EQ(v.mVertexList[0].tag, 0);
}

}  // namespace
