// Contacts from facing features: a small box resting just above a big one,
// the segment and edge tests, vertices near two faces, the 64-contact cap,
// and a walk whose states go while it asks for features.
#include "collision/collision.h"
#include "collision/convexContacts.h"
#include "collision/gjk.h"

#include "convexTestUtil.h"
#include "math/expectPoint.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

SceneObject* fakeObject(int* address) { return reinterpret_cast<SceneObject*>(address); }

/// A box of half extent 0.25 whose bottom lies 0.05 above the top of a box
/// of half extent 0.5, both on the z axis; the small box asks.
class StackedBoxes : public testing::Test
{
protected:
   StackedBoxes()
       : big(Point3F(0.5f, 0.5f, 0.5f), Point3F(), &container),
         small(Point3F(0.25f, 0.25f, 0.25f), Point3F(0, 0, 0.8f), &container)
   {
      asker.setKind(ConvexKind::Box);
      asker.setObject(&small);
      asker.setBox(small.getObjBox());
      small.disableCollision();
      asker.refreshWorkingList(Box3F(-1, -1, -1, 1, 1, 2), ~0u);
      small.enableCollision();
   }

   CollisionState* measure()
   {
      return asker.closestState(small.getTransform(), small.getScale(), 1.0f);
   }

   Container container;
   BoxObject big;
   BoxObject small;
   BoxConvex asker;
};

TEST_F(StackedBoxes, CornersOffTheDiagonalTouchTheTopFace)
{
   CollisionState* state = measure();
   ASSERT_NE(state, nullptr);
   EXPECT_NEAR(state->dist, 0.05f, 1e-5f);

   CollisionList list;
   EXPECT_TRUE(asker.gatherContacts(small.getTransform(), small.getScale(), &list, 0.1f));
   // The corners on the diagonal of the top face's two triangles lie on a
   // triangle edge and touch neither.
   ASSERT_EQ(list.count, 2u);
   std::vector<Point3F> points;
   for (U32 i = 0; i < list.count; ++i)
   {
      const Collision& c = list.collision[i];
      points.push_back(c.point);
      EXPECT_NEAR(c.distance, 0.05f, 1e-5f);
      expectPoint(c.normal, Point3F(0, 0, 1));
      EXPECT_EQ(c.object, &big);
      EXPECT_EQ(c.material, 0u);
   }
   const bool order = points[0].x < 0;
   expectPoint(points[order ? 0 : 1], Point3F(-0.25f, 0.25f, 0.55f));
   expectPoint(points[order ? 1 : 0], Point3F(0.25f, -0.25f, 0.55f));
}

TEST_F(StackedBoxes, OnlyStatesWithinTheToleranceCount)
{
   ASSERT_NE(measure(), nullptr);
   CollisionList list;
   EXPECT_FALSE(asker.gatherContacts(small.getTransform(), small.getScale(), &list, 0.04f));
   EXPECT_EQ(list.count, 0u);
}

TEST_F(StackedBoxes, TheListNeverHoldsMoreThan64)
{
   ASSERT_NE(measure(), nullptr);
   CollisionList list; // not cleared between gatherings
   for (int i = 0; i < 40; ++i)
      asker.gatherContacts(small.getTransform(), small.getScale(), &list, 0.1f);
   EXPECT_EQ(list.count, CollisionList::MaxCollisions);
}

/// Deletes the given convexes when asked for its features, as code behind
/// a hull might delete objects.
class DeletingConvex : public BoxConvex
{
public:
   void collectFeatures(const MatrixF& m, const Point3F& v, FeatureSet* out) const override
   {
      for (Convex* c : victims)
         delete c;
      victims.clear();
      BoxConvex::collectFeatures(m, v, out);
   }
   mutable std::vector<Convex*> victims;
};

TEST(ConvexContacts, StatesDeletedWhileGatheringEndTheWalk)
{
   BoxObject askerObject(Point3F(1, 1, 1));
   DeletingConvex asker;
   asker.setObject(&askerObject);
   asker.setBox(askerObject.getObjBox());
   std::vector<std::unique_ptr<BoxObject>> objects;
   std::vector<Convex*> partners;
   for (int i = 0; i < 4; ++i)
   {
      objects.push_back(std::make_unique<BoxObject>(Point3F(1, 1, 1), Point3F(2, 0, 0)));
      partners.push_back(makeBoxConvex(objects.back().get()));
      GjkCollisionState* state = new GjkCollisionState;
      state->bindPair(&asker, partners.back(), askerObject.getTransform(),
                      objects.back()->getTransform());
      Convex::linkState(state); // at the front: the last partner is walked first
   }
   // Asked for its features against the first partner walked, the asker
   // deletes that partner and another: the walk ends there and touches
   // neither the deleted partner nor the freed links.
   asker.victims = {partners[3], partners[1]};
   CollisionList list;
   asker.gatherContacts(MatrixF(), Point3F(1, 1, 1), &list, 10.0f);
   EXPECT_EQ(list.count, 0u);
   EXPECT_EQ(statesOf(asker).size(), 2u);
   delete partners[0];
   delete partners[2];
   EXPECT_TRUE(statesOf(asker).empty());
}

// --- the feature comparisons ---------------------------------------------------------------

TEST(ConvexContacts, SegmentsClosest)
{
   struct Case
   {
      const char* name;
      Point3F p1, q1, p2, q2;
      F32 squared;
      Point3F out1, out2;
   };
   const F32 none = 1.0e10f;
   const Case cases[] = {
       {"crossing 0.05 apart", {-1, 0, 0.05f}, {1, 0, 0.05f}, {0, -1, 0}, {0, 1, 0}, 0.0025f,
        {0, 0, 0.05f}, {0, 0, 0}},
       {"nearest points at an end", {0, 0, 1}, {1, 0, 1}, {0, -1, 0}, {0, 1, 0}, 1, {0, 0, 1},
        {0, 0, 0}},
       {"parallel", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, none, {}, {}},
       {"nearest point beyond an end", {1, 0, 1}, {2, 0, 1}, {0, -1, 0}, {0, 1, 0}, none, {}, {}},
       {"a point, not a segment", {0, 0, 1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, none, {}, {}},
       {"short edges count as parallel", {0, 0, 0.01f}, {0.04f, 0, 0.01f}, {0.02f, -0.02f, 0},
        {0.02f, 0.02f, 0}, none, {}, {}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      Point3F out1(9, 9, 9), out2(9, 9, 9);
      const F32 sq = segmentsClosest(c.p1, c.q1, c.p2, c.q2, &out1, &out2);
      // The squared distance is summed from single-precision terms.
      EXPECT_NEAR(sq, c.squared, c.squared * 1e-4f);
      if (c.squared != none)
      {
         expectPoint(out1, c.out1);
         expectPoint(out2, c.out2);
      }
   }
}

/// One edge from (0, -1, 0) to (0, 1, 0); faces only when asked for.
FeatureSet edgeSet(bool withFace, int* object)
{
   FeatureSet set;
   set.vertexList.push_back(Point3F(0, -1, 0));
   set.vertexList.push_back(Point3F(0, 1, 0));
   set.edgeList.push_back(FeatureEdge{{0, 1}});
   if (withFace)
   {
      // A face far below, facing up: the edge region lies outside it.
      set.vertexList.push_back(Point3F(-5, -5, -5));
      set.vertexList.push_back(Point3F(-5, 5, -5));
      set.vertexList.push_back(Point3F(5, 5, -5));
      set.faceList.push_back(FeatureFace{{0, 0, 1}, {2, 3, 4}});
   }
   set.material = 3;
   set.object = fakeObject(object);
   return set;
}

TEST(ConvexContacts, EdgeContacts)
{
   int objectF = 0;
   struct Case
   {
      const char* name;
      bool faces;
      Point3F a, b;
      U32 count;
      F32 distance;
      Point3F normal;
   };
   const Case cases[] = {
       {"outside both sets", true, {-1, 0, 0.05f}, {1, 0, 0.05f}, 1, 0.05f, {0, 0, 1}},
       {"no faces: every point inside", false, {-1, 0, 0.05f}, {1, 0, 0.05f}, 1, -0.05f,
        {0, 0, -1}},
       {"crossing: no normal", true, {-1, 0, 0}, {1, 0, 0}, 1, 0, {0, 0, 0}},
       {"parallel", true, {0, -1, 0.05f}, {0, 1, 0.05f}, 0, 0, {}},
       {"nearest point beyond an end", true, {0.5f, 0, 0.05f}, {1, 0, 0.05f}, 0, 0, {}},
       {"beyond the tolerance", true, {-1, 0, 0.2f}, {1, 0, 0.2f}, 0, 0, {}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      const FeatureSet f = edgeSet(c.faces, &objectF);
      // The segment's own set: one face far above, facing away from F.
      FeatureSet g;
      g.vertexList.push_back(Point3F(0, 0, 10));
      g.faceList.push_back(FeatureFace{{0, 0, -1}, {0, 0, 0}});
      CollisionList list;
      edgeContacts(f, g, c.a, c.b, &list, 0.1f);
      ASSERT_EQ(list.count, c.count);
      if (!c.count)
         continue;
      const Collision& hit = list.collision[0];
      EXPECT_NEAR(hit.distance, c.distance, 1e-6f);
      expectPoint(hit.normal, c.normal, 1e-4f);
      expectPoint(hit.point, Point3F(0, 0, c.a.z));
      EXPECT_EQ(hit.material, 3u);
      EXPECT_EQ(hit.object, f.object);
   }
}

TEST(ConvexContacts, VertexNearTwoFacesGetsTheLastOneMarked)
{
   // Two triangles meeting along the y axis, one facing +z and one -x,
   // each wound clockwise seen from outside.
   int objectA = 0, objectB = 0;
   FeatureSet a;
   a.vertexList.push_back(Point3F(0, 0, 0));
   a.vertexList.push_back(Point3F(0, 2, 0));
   a.vertexList.push_back(Point3F(2, 0, 0));
   a.vertexList.push_back(Point3F(0, 0, 2));
   a.faceList.push_back(FeatureFace{{0, 0, 1}, {0, 1, 2}});
   a.faceList.push_back(FeatureFace{{-1, 0, 0}, {0, 1, 3}});
   a.material = 7;
   a.object = fakeObject(&objectA);
   FeatureSet b;
   b.vertexList.push_back(Point3F(0.05f, 0.5f, 0.05f));
   b.material = 9;
   b.object = fakeObject(&objectB);

   CollisionList list;
   EXPECT_TRUE(collideFeatures(a, b, &list, 0.1f));
   ASSERT_EQ(list.count, 2u);
   expectPoint(list.collision[0].normal, Point3F(0, 0, -1));
   EXPECT_NEAR(list.collision[0].distance, 0.05f, 1e-6f);
   EXPECT_EQ(list.collision[0].material, 7u);
   EXPECT_EQ(list.collision[0].object, a.object);
   expectPoint(list.collision[1].normal, Point3F(1, 0, 0));
   EXPECT_NEAR(list.collision[1].distance, -0.05f, 1e-6f);
   EXPECT_EQ(list.collision[1].material, 9u);
   EXPECT_EQ(list.collision[1].object, b.object);

   // A vertex over a triangle's edge is inside no triangle: strictly
   // inside only.
   CollisionList none;
   vertexContacts(a, Point3F(1, 1, 0.05f), &none, false, 0.1f);
   EXPECT_EQ(none.count, 0u);
}

TEST(ConvexContacts, ContainsPoint)
{
   FeatureSet empty;
   EXPECT_TRUE(containsPoint(empty, Point3F(1e6f, 0, 0)));
   int object = 0;
   const FeatureSet f = edgeSet(true, &object);
   EXPECT_TRUE(containsPoint(f, Point3F(0, 0, -5)));
   EXPECT_TRUE(containsPoint(f, Point3F(0, 0, -6)));
   EXPECT_FALSE(containsPoint(f, Point3F(0, 0, -4.99f)));
}

TEST(ConvexContacts, EveryAdderStopsAt64)
{
   // A face of A under many vertices of B, and many edges crossing an edge.
   FeatureSet a;
   a.vertexList.push_back(Point3F(-10, -10, 0));
   a.vertexList.push_back(Point3F(-10, 10, 0));
   a.vertexList.push_back(Point3F(10, 10, 0));
   a.faceList.push_back(FeatureFace{{0, 0, 1}, {0, 1, 2}});
   FeatureSet b;
   for (int i = 0; i < 100; ++i)
      b.vertexList.push_back(Point3F(-5 + 0.01f * i, 5, 0.05f));

   for (U32 start : {0u, 63u, 64u})
   {
      SCOPED_TRACE(start);
      CollisionList list;
      list.count = start;
      collideFeatures(b, a, &list, 0.1f);
      EXPECT_EQ(list.count, CollisionList::MaxCollisions);

      FeatureSet crossing;
      for (int i = 0; i < 100; ++i)
      {
         crossing.vertexList.push_back(Point3F(0.01f * i, -1, 0.05f));
         crossing.vertexList.push_back(Point3F(0.01f * i, 1, 0.05f));
         crossing.edgeList.push_back(FeatureEdge{{U32(2 * i), U32(2 * i + 1)}});
      }
      CollisionList edges;
      edges.count = start;
      edgeContacts(crossing, b, Point3F(-1, 0, 0), Point3F(2, 0, 0), &edges, 0.1f);
      EXPECT_EQ(edges.count, CollisionList::MaxCollisions);
   }
}

} // namespace
