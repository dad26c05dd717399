// Convexes: box support points and features, box polygons, the working and
// state lists of an asker among box objects in a container of the test's
// own, the nearest state, the entry pool, and lists that meet bad input.
#include "collision/clippedPolyList.h"
#include "collision/convex.h"
#include "collision/gjk.h"

#include "convexTestUtil.h"
#include "math/expectPoint.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace {

const F32 kNaN = std::numeric_limits<F32>::quiet_NaN();
const F32 kInf = std::numeric_limits<F32>::infinity();

void setCube(BoxConvex& box, F32 half)
{
   box.setBox(Box3F(-half, -half, -half, half, half, half));
}

// --- box geometry ------------------------------------------------------------------------

TEST(BoxConvex, SupportPointIsTheCornerOfTheOctant)
{
   BoxConvex box;
   box.setBox(Box3F(1, 2, 3, 3, 6, 11));
   expectPoint(box.supportPoint(Point3F(0, 0, 0)), Point3F(3, 6, 11));
   expectPoint(box.supportPoint(Point3F(-1, 0, -0.0f)), Point3F(1, 6, 11));
   expectPoint(box.supportPoint(Point3F(-1, -1e-30f, -2)), Point3F(1, 2, 3));
   expectPoint(box.supportPoint(Point3F(5, -1, 0)), Point3F(3, 2, 11));
}

TEST(BoxConvex, FeaturesFacingADirection)
{
   MatrixF turned(Point3F(0, 0, M_PI_F / 2), Point3F(10, 0, 0));
   turned.scale(Point3F(2, 2, 2));
   const F32 h = 0.5f;
   struct Case
   {
      const char* name;
      F32 half;
      Point3F direction;
      MatrixF m;
      /// Object-space corners expected, in order.
      std::vector<Point3F> vertices;
      U32 edges;
      /// Only when two faces are expected.
      Point3F faceNormal;
   };
   const Case cases[] = {
       {"zero direction: the +z face around corner 7", h, {0, 0, 0}, MatrixF(),
        {{-h, -h, h}, {-h, h, h}, {h, h, h}, {h, -h, h}}, 4, {0, 0, 1}},
       {"straight down: the -z face", h, {0, 0, -1}, MatrixF(),
        {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}}, 4, {0, 0, -1}},
       {"slightly tilted: still the -x face", h, {-1, 0.02f, 0.01f}, MatrixF(),
        {{-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-h, -h, h}}, 4, {-1, 0, 0}},
       {"along a diagonal: one corner", h, {1, 1, 1}, MatrixF(), {{h, h, h}}, 0, {}},
       {"between two faces: one edge", h, {1, 1, 0}, MatrixF(), {{h, h, h}, {h, h, -h}}, 1, {}},
       {"turned and scaled: the unnormalised axis", h, {0, 0, -1}, turned,
        {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}}, 4, {0, 0, -2}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      BoxConvex box;
      setCube(box, c.half);
      int owner = 0;
      box.setObject(reinterpret_cast<SceneObject*>(&owner));
      FeatureSet set;
      set.vertexList.push_back(Point3F(7, 7, 7)); // features append after what is there
      set.material = 5;
      box.collectFeatures(c.m, c.direction, &set);

      EXPECT_EQ(set.material, 0);
      EXPECT_EQ(set.object, box.getObject());
      ASSERT_EQ(set.vertexList.size(), c.vertices.size() + 1);
      for (U32 i = 0; i < c.vertices.size(); ++i)
         expectPoint(set.vertexList[i + 1], c.m.mulP(c.vertices[i]));
      ASSERT_EQ(set.edgeList.size(), c.edges);
      for (U32 k = 0; k < c.edges; ++k)
      {
         EXPECT_EQ(set.edgeList[k].vertex[0], 1 + k);
         EXPECT_EQ(set.edgeList[k].vertex[1], 1 + (k + 1) % c.vertices.size());
      }
      if (c.vertices.size() != 4)
      {
         EXPECT_TRUE(set.faceList.empty());
         continue;
      }
      ASSERT_EQ(set.faceList.size(), 2u);
      const U32 want[2][3] = {{1, 2, 3}, {1, 3, 4}};
      for (U32 f = 0; f < 2; ++f)
      {
         expectPoint(set.faceList[f].normal, c.faceNormal);
         for (U32 v = 0; v < 3; ++v)
            EXPECT_EQ(set.faceList[f].vertex[v], want[f][v]);
      }
   }
}

TEST(BoxConvex, TooSmallToTellGivesNoFeatures)
{
   // Every neighbour of the support corner lies within 0.1 of the plane.
   BoxConvex box;
   setCube(box, 0.04f);
   const Point3F directions[] = {{0, 0, 0}, {0, 0, -1}, {1, 1, 1}, {1, 1, 0}, {-3, 0.5f, 2}};
   for (const Point3F& v : directions)
   {
      FeatureSet set;
      box.collectFeatures(MatrixF(), v, &set);
      EXPECT_TRUE(set.vertexList.empty() && set.edgeList.empty() && set.faceList.empty())
          << v.x << " " << v.y << " " << v.z;
   }
}

TEST(BoxConvex, AddsEightPointsAndSixFaces)
{
   Container container;
   BoxObject object(Point3F(1, 1, 1), Point3F(10, 0, 0), &container);
   object.setScale(Point3F(2, 1, 1));
   BoxConvex box;
   box.setObject(&object);
   box.setBox(Box3F(0, 0, 0, 1, 2, 3));

   ClippedPolyList list;
   list.addPoint(Point3F(0, 0, 0)); // the box's indices start after it
   box.addPolygons(&list);

   ASSERT_EQ(list.mVertexList.size(), 9u);
   for (U32 code = 0; code < 8; ++code)
   {
      const Point3F corner = box.getCorner(code);
      expectPoint(list.mVertexList[1 + code].point,
                  Point3F(10 + 2 * corner.x, corner.y, corner.z));
   }
   const U32 faces[6][4] = {{0, 4, 5, 1}, {0, 2, 6, 4}, {3, 7, 6, 2},
                            {3, 1, 5, 7}, {0, 1, 3, 2}, {4, 6, 7, 5}};
   ASSERT_EQ(list.mPolyList.size(), 6u);
   for (U32 f = 0; f < 6; ++f)
   {
      const ClippedPolyList::Poly& poly = list.mPolyList[f];
      EXPECT_EQ(poly.surfaceKey, f);
      EXPECT_EQ(poly.material, 0u);
      EXPECT_EQ(poly.object, &object);
      ASSERT_EQ(poly.vertexCount, 4u);
      for (U32 v = 0; v < 4; ++v)
         EXPECT_EQ(list.mIndexList[poly.vertexStart + v], 1 + faces[f][v]) << f;
      // Outward: the middle of the box lies behind every face.
      EXPECT_LT(poly.plane.distToPlane(Point3F(11, 1, 1.5f)), 0.0f) << f;
   }
}

TEST(OrthoBoxConvex, OwnRotationAtTheObjectsPosition)
{
   BoxObject object(Point3F(1, 1, 1));
   object.place(Point3F(4, 5, 6), Point3F(0, 0, 1));
   OrthoBoxConvex box;
   box.setObject(&object);
   MatrixF expected;
   expected.setPosition(Point3F(4, 5, 6));
   EXPECT_EQ(box.getTransform(), expected);

   const MatrixF turn(Point3F(0.5f, 0, 0), Point3F(100, 100, 100));
   box.setOrthoTransform(turn);
   object.place(Point3F(1, 2, 3));
   expected = turn;
   expected.setPosition(Point3F(1, 2, 3));
   EXPECT_EQ(box.getTransform(), expected);
}

// --- lists in a scene --------------------------------------------------------------------

/// An asker box at the origin among box objects of a container.
class ConvexScene : public testing::Test
{
protected:
   ConvexScene() : askerObject(Point3F(1, 1, 1), Point3F(), &container)
   {
      asker.setKind(ConvexKind::Box);
      asker.setObject(&askerObject);
      asker.setBox(askerObject.getObjBox());
   }

   BoxObject* add(const Point3F& position, const Point3F& half = Point3F(1, 1, 1))
   {
      objects.push_back(std::make_unique<BoxObject>(half, position, &container));
      return objects.back().get();
   }

   /// As a mover does: its own object stays out of its query.
   void refreshWorking(Convex& c, const Box3F& box, U32 mask = ~0u)
   {
      SceneObject* own = c.getObject();
      own->disableCollision();
      c.refreshWorkingList(box, mask);
      own->enableCollision();
   }

   void refreshStates(Convex& c, const Point3F* displacement = nullptr)
   {
      c.refreshStateList(c.getTransform(), c.getScale(), displacement);
   }

   /// The convexes of the working list, by the objects they stand for.
   std::vector<SceneObject*> workingObjects(const Convex& c)
   {
      std::vector<SceneObject*> out;
      for (Convex* listed : workingConvexes(c))
         out.push_back(listed->getObject());
      return out;
   }

   static U32 convexCount(const TestBoxObject& object)
   {
      U32 count = 0;
      const Convex& head = object.getConvexList();
      for (const Convex* c = head.getNext(); c != &head; c = c->getNext())
         ++count;
      return count;
   }

   // Destroyed in reverse: the asker first, then the objects (whose lists
   // delete their convexes), then the container.
   Container container;
   std::vector<std::unique_ptr<BoxObject>> objects;
   BoxObject askerObject;
   BoxConvex asker;
};

using testing::UnorderedElementsAre;

TEST_F(ConvexScene, WorkingListHoldsTouchingBoxesAndDropsDisabledOnes)
{
   const Box3F query(-4, -4, -4, 4, 4, 4);
   BoxObject* inside = add(Point3F(2, 0, 0));
   BoxObject* touching = add(Point3F(5, 0, 0)); // its min x is the query's max x
   BoxObject* far = add(Point3F(9, 0, 0));
   BoxObject* otherType = add(Point3F(0, 2, 0));
   otherType->setTypeMask(2);

   refreshWorking(asker, query, 1);
   EXPECT_THAT(workingObjects(asker), UnorderedElementsAre(inside, touching));
   // Asking again finds the listed convexes and makes no second one.
   refreshWorking(asker, query, 1);
   EXPECT_EQ(workingConvexes(asker).size(), 2u);
   EXPECT_EQ(convexCount(*inside), 1u);
   EXPECT_EQ(convexCount(*far), 0u);

   inside->disableCollision();
   refreshWorking(asker, query, 1);
   EXPECT_THAT(workingObjects(asker), UnorderedElementsAre(touching));
   inside->enableCollision();
   refreshWorking(asker, query, 1);
   EXPECT_THAT(workingObjects(asker), UnorderedElementsAre(inside, touching));
   // The dropped convex was collected before the new one was made.
   EXPECT_EQ(convexCount(*inside), 1u);

   touching->place(Point3F(5.01f, 0, 0));
   refreshWorking(asker, query, 1);
   EXPECT_THAT(workingObjects(asker), UnorderedElementsAre(inside));
}

TEST_F(ConvexScene, BoxConvexStandsForTheWholeObjectBox)
{
   BoxObject* object = add(Point3F(3, 0, 0), Point3F(1, 2, 3));
   object->setScale(Point3F(2, 2, 2));
   // Only the scaled box reaches the query: the box is carried into object
   // space with the scale divided out.
   refreshWorking(asker, Box3F(-1, -1, -1, 1.5f, 1, 1));
   ASSERT_EQ(workingConvexes(asker).size(), 1u);
   const BoxConvex* made = static_cast<const BoxConvex*>(workingConvexes(asker)[0]);
   EXPECT_EQ(made->getKind(), ConvexKind::Box);
   expectPoint(made->getCenter(), Point3F(0, 0, 0));
   expectPoint(made->getHalfExtents(), Point3F(1, 2, 3));
   EXPECT_EQ(made->getTransform(), object->getTransform());
   expectPoint(made->getScale(), Point3F(2, 2, 2));
}

TEST_F(ConvexScene, ConvexLivesWhileAnyWorkingListNamesIt)
{
   // Each asker gets a convex of its own from the object.
   BoxObject* shared = add(Point3F(3, 0, 0));
   BoxConvex second;
   second.setObject(add(Point3F(3, 3, 0)));
   refreshWorking(asker, Box3F(-4, -4, -4, 4, 4, 4));
   ASSERT_EQ(convexCount(*shared), 1u);
   const Convex* first = workingConvexes(asker)[0];

   // The asker went far away without asking again: its list still names
   // the convex, which the object keeps while the second asker gets one.
   askerObject.place(Point3F(300, 0, 0));
   refreshWorking(second, Box3F(2, -1, -1, 4, 1, 1));
   EXPECT_EQ(convexCount(*shared), 2u);
   EXPECT_NE(workingConvexes(second)[0], first);

   // Once the asker's list lets it go, the next question collects it.
   refreshWorking(asker, Box3F(290, -10, -10, 310, 10, 10));
   EXPECT_TRUE(workingConvexes(asker).empty());
   EXPECT_EQ(convexCount(*shared), 2u);
   shared->buildConvex(Box3F(-20, -20, -20, -10, -10, -10), &second);
   EXPECT_EQ(convexCount(*shared), 1u);
   EXPECT_EQ(shared->getConvexList().getNext(), workingConvexes(second)[0]);
}

TEST_F(ConvexScene, DeletingAConvexLeavesEveryListAndState)
{
   BoxObject* shared = add(Point3F(2.5f, 0, 0));
   std::vector<std::unique_ptr<BoxConvex>> askers;
   for (int i = 0; i < 3; ++i)
   {
      askers.push_back(std::make_unique<BoxConvex>());
      askers.back()->setObject(add(Point3F(0, 0.5f * i, 10), Point3F(1, 1, 1)));
      askers.back()->setBox(Box3F(-1, -1, -1, 1, 1, 1));
   }
   refreshWorking(*askers[0], Box3F(1.5f, -1, -1, 4, 1, 1));
   ASSERT_EQ(convexCount(*shared), 1u);
   Convex* convex = shared->getConvexList().getNext();
   askers[1]->addToWorkingList(convex);
   askers[2]->addToWorkingList(convex);
   for (auto& a : askers)
      a->refreshStateList(MatrixF(), Point3F(1, 1, 1), nullptr);
   ASSERT_EQ(referenceCount(*convex), 3u);
   ASSERT_EQ(statesOf(*convex).size(), 3u);
   const U32 records = getConvexPoolRecordCount();

   delete convex; // as the object's list does when the object goes
   EXPECT_EQ(convexCount(*shared), 0u);
   for (auto& a : askers)
   {
      EXPECT_TRUE(workingConvexes(*a).empty());
      EXPECT_TRUE(statesOf(*a).empty());
   }
   // The freed entries and links serve the lists again.
   refreshWorking(*askers[0], Box3F(1.5f, -1, -1, 4, 1, 1));
   askers[0]->refreshStateList(MatrixF(), Point3F(1, 1, 1), nullptr);
   EXPECT_EQ(statesOf(*askers[0]).size(), 1u);
   EXPECT_EQ(getConvexPoolRecordCount(), records);
}

TEST_F(ConvexScene, StatesFollowTheBoxesAndTheDisplacement)
{
   // The asker's box under its transform grown by 1 spans -2..2 on x.
   BoxObject* other = add(Point3F(3, 0, 0)); // 2..4: touching
   refreshWorking(asker, Box3F(-20, -20, -20, 20, 20, 20));
   refreshStates(asker);
   ASSERT_EQ(statesOf(asker).size(), 1u);
   CollisionState* state = statesOf(asker)[0];
   EXPECT_EQ(state->convexA, &asker);
   EXPECT_EQ(statesOf(*state->convexB), statesOf(asker));
   // Refreshing again keeps the one state.
   refreshStates(asker);
   EXPECT_EQ(statesOf(asker), std::vector<CollisionState*>{state});

   other->place(Point3F(4, 0, 0)); // 3..5: apart
   Convex* otherConvex = state->convexB;
   refreshStates(asker);
   EXPECT_TRUE(statesOf(asker).empty());
   EXPECT_TRUE(statesOf(*otherConvex).empty());

   struct Case
   {
      Point3F displacement;
      bool state;
   };
   other->place(Point3F(6, 0, 0)); // 5..7
   const Case cases[] = {{{4, 0, 0}, true}, {{-4, 0, 0}, false}, {{0, 4, 0}, false},
                         {{2.9f, 0, 0}, false}, {{3, 0, 0}, true}};
   for (const Case& c : cases)
   {
      refreshStates(asker, &c.displacement);
      EXPECT_EQ(statesOf(asker).size(), c.state ? 1u : 0u) << c.displacement.x;
   }
}

TEST_F(ConvexScene, ClosestStateIsStrictlyNearerThanTheDontCareDistance)
{
   asker.setBox(Box3F(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f));
   askerObject.setObjectBox(Box3F(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f));
   const Point3F half(0.5f, 0.5f, 0.5f);
   EXPECT_EQ(asker.closestState(asker.getTransform(), asker.getScale(), 100), nullptr);

   add(Point3F(2, 0, 0), half);  // 1 away
   add(Point3F(0, -2, 0), half); // 1 away
   add(Point3F(2, 2, 0), half);  // 1.414 away
   refreshWorking(asker, Box3F(-20, -20, -20, 20, 20, 20));
   CollisionState* best = asker.closestState(asker.getTransform(), asker.getScale(), 100);
   ASSERT_NE(best, nullptr);
   const std::vector<CollisionState*> states = statesOf(asker);
   ASSERT_EQ(states.size(), 3u);
   // Of the two at 1, the first in list order.
   CollisionState* firstAtOne = nullptr;
   for (CollisionState* s : states)
      if (!firstAtOne && std::fabs(s->dist - 1.0f) < 1e-5f)
         firstAtOne = s;
   EXPECT_EQ(best, firstAtOne);
   EXPECT_FLOAT_EQ(best->dist, 1.0f);

   EXPECT_EQ(asker.closestState(asker.getTransform(), asker.getScale(), 1.0f), nullptr);
   EXPECT_EQ(asker.closestState(asker.getTransform(), asker.getScale(), 1.001f), best);
}

TEST_F(ConvexScene, ClosestStateTurnsStatesBoundFromTheOtherSide)
{
   BoxObject* other = add(Point3F(3, 0, 0));
   BoxConvex* otherConvex = makeBoxConvex(other);
   std::unique_ptr<BoxConvex> keep(otherConvex);
   GjkCollisionState* state = new GjkCollisionState;
   state->bindPair(otherConvex, &asker, other->getTransform(), asker.getTransform());
   Convex::linkState(state);
   EXPECT_EQ(state->convexA, otherConvex);

   CollisionState* best = asker.closestState(asker.getTransform(), asker.getScale(), 100);
   EXPECT_EQ(best, state);
   EXPECT_EQ(state->convexA, &asker);
   EXPECT_EQ(asker.getStateList().next, state->linkA);
   EXPECT_FLOAT_EQ(state->dist, 1.0f);
   expectPoint(state->separation, Point3F(-1, 0, 0), 1e-4f);
}

TEST_F(ConvexScene, PoolRecordsAreReusedOnceGrown)
{
   BoxObject* mover = add(Point3F(3, 0, 0));
   add(Point3F(0, 3, 0));
   const Box3F query(-4, -4, -4, 4, 4, 4);
   auto cycle = [&] {
      mover->place(Point3F(3, 0, 0));
      refreshWorking(asker, query);
      refreshStates(asker);
      mover->place(Point3F(30, 0, 0));
      refreshWorking(asker, query);
      refreshStates(asker);
   };
   cycle();
   const U32 grown = getConvexPoolRecordCount();
   for (int i = 0; i < 50; ++i)
      cycle();
   EXPECT_EQ(getConvexPoolRecordCount(), grown);
}

TEST_F(ConvexScene, TenThousandConvexesNearOneAsker)
{
   const Point3F half(0.2f, 0.2f, 0.2f);
   for (int i = 0; i < 10000; ++i)
      add(Point3F(F32(i % 100) * 0.5f - 25, F32(i / 100) * 0.5f - 25, 2), half);
   refreshWorking(asker, Box3F(-30, -30, -30, 30, 30, 30));
   EXPECT_EQ(workingConvexes(asker).size(), 10000u);
   asker.refreshStateList(MatrixF(), Point3F(30, 30, 1), nullptr);
   EXPECT_EQ(statesOf(asker).size(), 10000u);
   CollisionState* best = asker.closestState(MatrixF(), Point3F(30, 30, 1), 100);
   ASSERT_NE(best, nullptr);
   EXPECT_NEAR(best->dist, 0.8f, 1e-3f);
   objects.clear(); // every convex goes, and with them every entry and state
   EXPECT_TRUE(workingConvexes(asker).empty());
   EXPECT_TRUE(statesOf(asker).empty());
}

TEST_F(ConvexScene, BadPlacesGiveDefinedAnswers)
{
   add(Point3F(2.5f, 0, 0));
   add(Point3F(0, 0, 2.5f), Point3F(0, 0, 0)); // zero size
   add(Point3F(-2.5f, 0, 0))->setObjectBox(Box3F(1, 1, 1, -1, -1, -1));
   add(Point3F(0, 2.5f, 0))->setScale(Point3F(kNaN, 1, 1));
   add(Point3F(kNaN, kInf, 0)); // placed at the origin instead

   MatrixF nanMatrix;
   nanMatrix(0, 0) = kNaN;
   MatrixF infMatrix;
   infMatrix(1, 1) = kInf;
   infMatrix.setPosition(Point3F(kInf, 0, 0));
   struct Case
   {
      const char* name;
      MatrixF m;
      Point3F scale;
   };
   const Case cases[] = {
       {"NaN rotation", nanMatrix, {1, 1, 1}},
       {"infinite rotation and position", infMatrix, {1, 1, 1}},
       {"NaN scale", MatrixF(), {kNaN, 1, 1}},
       {"zero scale", MatrixF(), {0, 0, 0}},
       {"infinite scale", MatrixF(), {kInf, 1, 1}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      refreshWorking(asker, Box3F(-10, -10, -10, 10, 10, 10));
      refreshStates(asker);
      ASSERT_FALSE(statesOf(asker).empty());
      for (CollisionState* state : statesOf(asker))
      {
         MatrixF aToWorld = c.m;
         aToWorld.scale(c.scale);
         state->distance(aToWorld, state->convexB->getTransform(), 100, nullptr, nullptr);
         EXPECT_LE(gjkIterations, 16u);
         static_cast<GjkCollisionState*>(state)->intersects(aToWorld,
                                                            state->convexB->getTransform());
         EXPECT_LE(gjkIterations, 16u);
      }
      CollisionList list;
      asker.gatherContacts(c.m, c.scale, &list, 1.0f);
      EXPECT_LE(list.count, CollisionList::MaxCollisions);
      asker.closestState(c.m, c.scale, 100);
      EXPECT_LE(gjkIterations, 16u);
   }
}

// A fresh convex carries no query's tag: the first query of the program
// (tag 0) must not take it for one it has already visited.  The check runs
// in a process of its own, where no query has run yet.
void exitWithFirstQueryStates()
{
   BoxObject a(Point3F(1, 1, 1));
   BoxObject b(Point3F(1, 1, 1), Point3F(1, 0, 0));
   BoxConvex askerConvex;
   BoxConvex other;
   askerConvex.setObject(&a);
   other.setObject(&b);
   askerConvex.addToWorkingList(&other);
   askerConvex.refreshStateList(a.getTransform(), a.getScale(), nullptr);
   // Skips the exit handlers: the leak check would see the objects.
   std::_Exit(int(statesOf(askerConvex).size()));
}

TEST(ConvexTags, FirstQueryOfTheProgramSeesFreshConvexes)
{
   GTEST_FLAG_SET(death_test_style, "threadsafe");
   EXPECT_EXIT(exitWithFirstQueryStates(), testing::ExitedWithCode(1), "");
}

} // namespace
