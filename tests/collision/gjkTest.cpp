// GJK distance and overlap: the worked pairs of boxes, point convexes,
// scripted support points that come back, missing inverses, random
// axis-aligned boxes against their analytic distance, and the nearest points
// a collision record gets.
#include "collision/collision.h"
#include "collision/gjk.h"
#include "math/mMatrix.h"
#include "math/mRandom.h"

#include "math/expectPoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// A box convex placed by a matrix of its own, without an object.
class PlacedBox : public BoxConvex
{
public:
   PlacedBox(const Point3F& half, const Point3F& position = Point3F())
   {
      setBox(Box3F(-half, half));
      mPlace.setPosition(position);
   }
   const MatrixF& getTransform() const override { return mPlace; }
   MatrixF mPlace;
};

/// Answers its support points in a fixed order, whatever the direction (a
/// solid that no convex could be, to force the degenerate endings).
class ScriptedConvex : public Convex
{
public:
   explicit ScriptedConvex(std::vector<Point3F> points) : mPoints(std::move(points)) {}
   Point3F supportPoint(const Point3F&) const override
   {
      return mPoints[std::min<size_t>(mNext++, mPoints.size() - 1)];
   }

private:
   std::vector<Point3F> mPoints;
   mutable size_t mNext = 0;
};

MatrixF at(const Point3F& position)
{
   MatrixF m;
   m.setPosition(position);
   return m;
}

U32 simplexSize(const GjkCollisionState& state)
{
   U32 n = 0;
   for (S32 i = 0; i < 4; ++i)
      n += (state.getSimplexBits() >> i) & 1;
   return n;
}

TEST(Gjk, WorkedPairs)
{
   struct Case
   {
      const char* name;
      F32 halfA, halfB;
      Point3F centreB;
      bool intersectsQuery;
      F32 dontCare;
      F32 answer; // the distance, or 1 for true
      U32 iterations;
      U32 simplexPoints;
   };
   const Case cases[] = {
       {"apart: lower bound and distance meet", 0.5f, 0.5f, {2, 0, 0}, false, 1e10f, 1, 1, 1},
       {"apart: a separating direction at once", 0.5f, 0.5f, {2, 0, 0}, true, 0, 0, 0, 0},
       {"apart beyond the don't-care distance", 0.5f, 0.5f, {2, 0, 0}, false, 0.5f, 1, 0, 0},
       {"overlapping: the separation becomes zero", 1, 1, {0.5f, 0, 0}, false, 1e10f, 0, 2, 2},
       {"overlapping", 1, 1, {0.5f, 0, 0}, true, 0, 1, 2, 2},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      PlacedBox a(Point3F(c.halfA, c.halfA, c.halfA));
      PlacedBox b(Point3F(c.halfB, c.halfB, c.halfB), c.centreB);
      GjkCollisionState state;
      state.bindPair(&a, &b, a.getTransform(), b.getTransform());
      const U32 irregular = gjkIrregularities;
      F32 answer;
      if (c.intersectsQuery)
         answer = state.intersects(a.getTransform(), b.getTransform()) ? 1.0f : 0.0f;
      else
         answer = state.distance(a.getTransform(), b.getTransform(), c.dontCare, nullptr, nullptr);
      EXPECT_EQ(answer, c.answer);
      EXPECT_EQ(gjkIterations, c.iterations);
      EXPECT_EQ(simplexSize(state), c.simplexPoints);
      EXPECT_EQ(gjkIrregularities, irregular);
   }
}

TEST(Gjk, FirstSeparationIsBetweenTheZeroDirectionCorners)
{
   PlacedBox a(Point3F(0.5f, 0.5f, 0.5f));
   PlacedBox b(Point3F(0.5f, 0.5f, 0.5f), Point3F(2, 0, 0));
   GjkCollisionState state;
   state.bindPair(&a, &b, a.getTransform(), b.getTransform());
   EXPECT_EQ(state.separation, Point3F(-2, 0, 0));
   EXPECT_EQ(state.dist, 2.0f);
   EXPECT_EQ(state.convexA, &a);
   ASSERT_NE(state.linkA, nullptr);
   ASSERT_NE(state.linkB, nullptr);
   EXPECT_EQ(state.linkA->state, &state);
   EXPECT_EQ(state.linkB->state, &state);

   state.swapSides();
   EXPECT_EQ(state.convexA, &b);
   EXPECT_EQ(state.linkB->state, &state);
   EXPECT_EQ(state.separation, Point3F(2, 0, 0));
}

TEST(Gjk, PointConvexesAreAsFarApartAsTheirOrigins)
{
   Convex a, b;
   GjkCollisionState state;
   state.bindPair(&a, &b, MatrixF(), at(Point3F(3, 4, 0)));
   EXPECT_FLOAT_EQ(state.distance(MatrixF(), at(Point3F(3, 4, 0)), 100, nullptr, nullptr), 5.0f);
   EXPECT_FALSE(state.intersects(MatrixF(), at(Point3F(3, 4, 0))));

   // Coinciding first support points: touching, decided before any
   // lower bound (which would be 0 / 0).
   EXPECT_EQ(state.distance(MatrixF(), MatrixF(), 100, nullptr, nullptr), 0.0f);
   EXPECT_EQ(gjkIterations, 0u);
   EXPECT_TRUE(state.intersects(MatrixF(), MatrixF()));
   EXPECT_EQ(gjkIterations, 0u);
}

TEST(Gjk, ASupportPointThatComesBackEndsTheQuery)
{
   // Binding and the query each start from a first point; then the
   // second point of the search drops the first from the simplex and the
   // third repeats it while the lower bound still lags behind.  (For
   // overlap queries a repeated point always shows a separating direction
   // first, unless rounding intervenes.)
   ScriptedConvex a({{0, 0, 5}, {0, 0, 5}, {2, 0, 1}, {0, 0, 0.5f}, {2, 0, 1}});
   Convex b;
   GjkCollisionState state;
   state.bindPair(&a, &b, MatrixF(), MatrixF());
   const U32 irregular = gjkIrregularities;
   EXPECT_FLOAT_EQ(state.distance(MatrixF(), MatrixF(), 100, nullptr, nullptr), 0.5f);
   EXPECT_EQ(gjkIterations, 3u);
   EXPECT_EQ(gjkIrregularities, irregular + 1);
}

TEST(Gjk, OneMissingInverseRecomputesBoth)
{
   PlacedBox a(Point3F(0.5f, 0.5f, 0.5f));
   a.mPlace = MatrixF(Point3F(0, 0, 0.7f), Point3F(1, 2, 3));
   PlacedBox b(Point3F(0.5f, 0.5f, 0.5f), Point3F(4, 2, 3));
   GjkCollisionState state;
   state.bindPair(&a, &b, a.getTransform(), b.getTransform());
   MatrixF worldToA = a.getTransform(), worldToB = b.getTransform();
   worldToA.inverse();
   worldToB.inverse();
   const F32 right =
       state.distance(a.getTransform(), b.getTransform(), 100, &worldToA, &worldToB);
   const MatrixF wrong(Point3F(1, 1, 1), Point3F(9, 9, 9));
   EXPECT_EQ(state.distance(a.getTransform(), b.getTransform(), 100, &wrong, nullptr), right);
   EXPECT_EQ(state.distance(a.getTransform(), b.getTransform(), 100, nullptr, &wrong), right);
   EXPECT_NE(state.distance(a.getTransform(), b.getTransform(), 100, &wrong, &worldToB), right);
}

TEST(Gjk, RandomAxisAlignedBoxes)
{
   MRandomLCG random(1234);
   auto uniform = [&](F32 lo, F32 hi) { return lo + (hi - lo) * random.randF(); };
   U32 overlapping = 0, apart = 0;
   for (int i = 0; i < 2000; ++i)
   {
      const Point3F halfA(uniform(0.1f, 2), uniform(0.1f, 2), uniform(0.1f, 2));
      const Point3F halfB(uniform(0.1f, 2), uniform(0.1f, 2), uniform(0.1f, 2));
      const Point3F centreA(uniform(-3, 3), uniform(-3, 3), uniform(-3, 3));
      const Point3F centreB(uniform(-3, 3), uniform(-3, 3), uniform(-3, 3));
      F32 gapSquared = 0.0f, leastGap = 1e10f;
      for (S32 axis = 0; axis < 3; ++axis)
      {
         const F32 gap = std::fabs(centreA[axis] - centreB[axis]) - halfA[axis] - halfB[axis];
         leastGap = std::min(leastGap, std::fabs(gap));
         if (gap > 0)
            gapSquared += gap * gap;
      }
      const F32 analytic = std::sqrt(gapSquared);

      PlacedBox a(halfA, centreA), b(halfB, centreB);
      GjkCollisionState state;
      state.bindPair(&a, &b, a.getTransform(), b.getTransform());
      const F32 d = state.distance(a.getTransform(), b.getTransform(), 1e10f, nullptr, nullptr);
      EXPECT_NEAR(d, analytic, 0.002f) << i;
      EXPECT_LE(gjkIterations, 16u) << i;
      const bool hit = state.intersects(a.getTransform(), b.getTransform());
      EXPECT_LE(gjkIterations, 16u) << i;
      if (leastGap > 1e-4f) // touching pairs may go either way
      {
         EXPECT_EQ(hit, analytic == 0.0f) << i;
      }
      ++(analytic == 0.0f ? overlapping : apart);
   }
   // The seed gives plenty of both.
   EXPECT_GT(overlapping, 300u);
   EXPECT_GT(apart, 300u);
}

TEST(Gjk, RoundingInAFlatSimplexKeepsTheBestDistance)
{
   // Two faces 0.0089 apart: every simplex point lies in one plane, and
   // the cofactors of the flat tetrahedron are rounding noise that once
   // chose a sub-simplex 0.92 from the origin.
   PlacedBox a(Point3F(0x1.c68b36p-1f, 0x1.49f1cep+0f, 0x1.596682p+0f),
               Point3F(0x1.a1a7ecp+0f, 0x1.400a1p+2f, 0x1.e2c3ccp+2f));
   PlacedBox b(Point3F(0x1.462ffcp-1f, 0x1.fc195ep+0f, 0x1.90bfp+0f),
               Point3F(0x1.685028p+1f, 0x1.c3fa74p+2f, 0x1.27a89p+2f));
   MatrixF worldToA = a.getTransform(), worldToB = b.getTransform();
   worldToA.affineInverse();
   worldToB.affineInverse();
   GjkCollisionState state;
   state.bindPair(&a, &b, a.getTransform(), b.getTransform());
   const U32 irregular = gjkIrregularities;
   EXPECT_NEAR(state.distance(a.getTransform(), b.getTransform(), 1e10f, &worldToA, &worldToB),
               0.0089024f, 1e-5f);
   EXPECT_EQ(gjkIrregularities, irregular + 1);
   EXPECT_NEAR(state.separation.len(), state.dist, 1e-6f);
}

TEST(Gjk, CollisionRecordFromTheNearestPoints)
{
   PlacedBox a(Point3F(0.5f, 0.5f, 0.5f));
   PlacedBox b(Point3F(0.5f, 0.5f, 0.5f), Point3F(2, 0.2f, 0.1f));
   int owner = 0;
   b.setObject(reinterpret_cast<SceneObject*>(&owner));
   GjkCollisionState state;
   state.bindPair(&a, &b, a.getTransform(), b.getTransform());
   EXPECT_NEAR(state.distance(a.getTransform(), b.getTransform(), 100, nullptr, nullptr), 1.0f,
               1e-4f);

   Collision c;
   c.material = 77;
   state.fillCollision(a.getTransform(), &c);
   EXPECT_NEAR(c.point.x, 0.5f, 1e-4f); // on A's +x face
   EXPECT_LE(std::fabs(c.point.y), 0.5f);
   EXPECT_LE(std::fabs(c.point.z), 0.5f);
   expectPoint(c.normal, Point3F(-1, 0, 0), 1e-4f); // from B towards A
   EXPECT_NEAR(c.normal.len(), 1.0f, 1e-6f);
   EXPECT_EQ(c.object, b.getObject());
   EXPECT_EQ(c.material, 77u);
}

} // namespace
