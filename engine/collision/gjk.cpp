// The GJK distance and overlap queries with Johnson's sub-algorithm (the
// method is described at the top of gjk.h).  Debug drawing is in
// collisionRender.cpp.
#include "collision/gjk.h"

#include "collision/collision.h"

#include <cmath>

U32 gjkMaxIterations = 15;
F32 gjkTolerance = 0.001f;
F32 gjkRelativeError = 0.00001f;
F32 gjkIntersectTolerance = 1e-20f;
U32 gjkIterations = 0;
U32 gjkIrregularities = 0;

namespace {

inline S32 bit(S32 slot) { return 1 << slot; }

} // namespace

GjkCollisionState::GjkCollisionState()
{
   convexA = nullptr;
   convexB = nullptr;
}

// The separation runs from B to A, so exchanging the sides reverses its sign. The stored support
// points and differences are not exchanged, so closestPoints and fillCollision must wait for the
// next query.
void GjkCollisionState::swapSides()
{
   Convex* convex = convexA;
   convexA = convexB;
   convexB = convex;
   StateLink* link = linkA;
   linkA = linkB;
   linkB = link;
   separation = -separation;
}

// The convexes must be stored before initSeparation, which asks them for support points.
void GjkCollisionState::bindPair(Convex* a, Convex* b, const MatrixF& aToWorld,
                                 const MatrixF& bToWorld)
{
   convexA = a;
   convexB = b;
   mSimplexBits = mAllBits = 0;
   initSeparation(aToWorld, bToWorld);
   linkA = allocStateLink();
   linkA->state = this;
   linkB = allocStateLink();
   linkB->state = this;
}

// Any point of A minus any point of B is a valid starting separation, so the direction used does
// not matter. This sets separation and dist but not the masks, which callers clear themselves.
void GjkCollisionState::initSeparation(const MatrixF& aToWorld, const MatrixF& bToWorld)
{
   const Point3F zero(0.0f, 0.0f, 0.0f);
   separation =
       aToWorld.mulP(convexA->supportPoint(zero)) - bToWorld.mulP(convexB->supportPoint(zero));
   dist = separation.len();
}

Point3F GjkCollisionState::supportStep(const MatrixF& aToWorld, const MatrixF& bToWorld,
                                       const MatrixF& worldToA, const MatrixF& worldToB)
{
   // The queries end as soon as the simplex holds four points, so a slot
   // is always free here.
   S32 n = 0;
   // With simplex bits 0101, slot 1 is taken and mNewBit becomes 2.
   while (n < 3 && (mSimplexBits & bit(n)))
      ++n;
   mNewIndex = n;
   mNewBit = bit(n);
   // mulV carries only the direction into each convex's space. The points are stored
   // untransformed, which is why closestPoints returns local coordinates.
   mSupportA[n] = convexA->supportPoint(worldToA.mulV(-separation));
   mSupportB[n] = convexB->supportPoint(worldToB.mulV(separation));
   return aToWorld.mulP(mSupportA[n]) - bToWorld.mulP(mSupportB[n]);
}

// Must run before enterNewPoint: until then mAllBits and mDifferences still describe the previous
// iteration, including points that johnsonStep dropped. The comparison is exact, so a point that
// differs only by rounding counts as new.
bool GjkCollisionState::isRepeated(const Point3F& w) const
{
   for (S32 i = 0; i < 4; ++i)
      if ((mAllBits & bit(i)) && mDifferences[i] == w)
         return true;
   return false;
}

void GjkCollisionState::enterNewPoint(const Point3F& w)
{
   mDifferences[mNewIndex] = w;
   mAllBits = mSimplexBits | mNewBit;
}

// Writes only the subsets that hold the new point. Cofactors of subsets of the old simplex stay
// valid from earlier iterations because their slots have not changed.
void GjkCollisionState::computeDeterminants()
{
   const S32 n = mNewIndex;
   const S32 nb = mNewBit;
   const Point3F* d = mDifferences;
   F32(*dot)[4] = mDots;
   F32(*det)[4] = mDets;

   for (S32 i = 0; i < 4; ++i)
      if (mSimplexBits & bit(i))
         dot[i][n] = dot[n][i] = mDot(d[i], d[n]);
   dot[n][n] = mDot(d[n], d[n]);

   det[nb][n] = 1.0f;
   for (S32 j = 0; j < 4; ++j)
   {
      if (!(mSimplexBits & bit(j)))
         continue;
      const S32 s2 = bit(j) | nb;
      // For points j = (2,1,0) and n = (-1,1,0) the dot products are jj 5, nn 2 and jn -1, giving
      // cofactors 3 and 6. The weighted mean (3j + 6n) / 9 is (0,1,0), the point of the segment
      // nearest the origin.
      det[s2][j] = dot[n][n] - dot[n][j];
      det[s2][n] = dot[j][j] - dot[j][n];
      for (S32 k = 0; k < j; ++k)
      {
         if (!(mSimplexBits & bit(k)))
            continue;
         const S32 s3 = bit(k) | s2;
         const S32 kn = bit(k) | nb;
         const S32 kj = bit(k) | bit(j);
         // Each triple is expanded from its pairs: kn was filled when the outer loop stood at k,
         // which is why k stays below j, and kj dates from an earlier iteration.
         det[s3][k] = det[s2][j] * (dot[j][j] - dot[j][k]) + det[s2][n] * (dot[n][j] - dot[n][k]);
         det[s3][j] = det[kn][k] * (dot[k][k] - dot[k][j]) + det[kn][n] * (dot[n][k] - dot[n][j]);
         det[s3][n] = det[kj][k] * (dot[k][k] - dot[k][n]) + det[kj][j] * (dot[j][k] - dot[j][n]);
      }
   }

   // The full set needs all four triples, so it comes after the loop. The triple without the new
   // point is the old simplex itself.
   if (mAllBits == 15)
   {
      det[15][0] = det[14][1] * (dot[1][1] - dot[1][0]) + det[14][2] * (dot[2][1] - dot[2][0]) +
                   det[14][3] * (dot[3][1] - dot[3][0]);
      det[15][1] = det[13][0] * (dot[0][0] - dot[0][1]) + det[13][2] * (dot[2][0] - dot[2][1]) +
                   det[13][3] * (dot[3][0] - dot[3][1]);
      det[15][2] = det[11][0] * (dot[0][0] - dot[0][2]) + det[11][1] * (dot[1][0] - dot[1][2]) +
                   det[11][3] * (dot[3][0] - dot[3][2]);
      det[15][3] = det[7][0] * (dot[0][0] - dot[0][3]) + det[7][1] * (dot[1][0] - dot[1][3]) +
                   det[7][2] * (dot[2][0] - dot[2][3]);
   }
}

bool GjkCollisionState::isValidSubset(S32 t) const
{
   for (S32 i = 0; i < 4; ++i)
   {
      if (!(mAllBits & bit(i)))
         continue;
      if (t & bit(i))
      {
         // Written as a negated comparison so that a NaN cofactor also rejects the subset.
         if (!(mDets[t][i] > 0.0f))
            return false;
      }
      else if (mDets[t | bit(i)][i] > 0.0f)
         return false;
   }
   return true;
}

// With simplex 101 and new bit 010 the order tried is 111, 110, 011, then 010 alone. On failure
// neither the simplex nor the separation is changed.
bool GjkCollisionState::johnsonStep()
{
   // Every subset of the old simplex, largest mask first, joined by the
   // new point.
   for (S32 s = mSimplexBits; s > 0; --s)
   {
      if ((s & mSimplexBits) != s)
         continue;
      const S32 t = s | mNewBit;
      if (!isValidSubset(t))
         continue;
      mSimplexBits = t;
      // Four points enclose the origin: the separation is not needed.
      if (t != 15)
      {
         Point3F sum(0.0f, 0.0f, 0.0f);
         F32 weight = 0.0f;
         for (S32 i = 0; i < 4; ++i)
            if (t & bit(i))
            {
               sum += mDifferences[i] * mDets[t][i];
               weight += mDets[t][i];
            }
         separation = sum * (1.0f / weight);
      }
      return true;
   }
   // The first iteration comes straight here, since an empty simplex has no subsets to loop over.
   if (isValidSubset(mNewBit))
   {
      mSimplexBits = mNewBit;
      separation = mDifferences[mNewIndex];
      return true;
   }
   return false;
}

F32 GjkCollisionState::distance(const MatrixF& aToWorld, const MatrixF& bToWorld,
                                F32 dontCareDist, const MatrixF* worldToA,
                                const MatrixF* worldToB)
{
   gjkIterations = 0;
   MatrixF inverseA, inverseB;
   if (!worldToA || !worldToB)
   {
      inverseA = aToWorld;
      inverseA.inverse();
      inverseB = bToWorld;
      inverseB.inverse();
      worldToA = &inverseA;
      worldToB = &inverseB;
   }

   initSeparation(aToWorld, bToWorld);
   mSimplexBits = mAllBits = 0;
   // Coinciding first support points touch; the lower bound below would
   // divide 0 by 0.
   if (dist == 0.0f)
      return 0.0f;

   F32 lowerBound = 0.0f;
   for (;;)
   {
      const Point3F w = supportStep(aToWorld, bToWorld, *worldToA, *worldToB);
      // w lies least far along the separation of all points of A - B, so its projection bounds the
      // distance from below. With dist 5 and a projection of 3 the true distance is between 3 and
      // 5.
      const F32 nu = mDot(separation, w) / dist;
      // The projection can shrink from one iteration to the next, so the best bound so far is
      // kept.
      if (nu > lowerBound)
         lowerBound = nu;
      if (lowerBound > dontCareDist)
         return lowerBound;
      if (std::fabs(dist - lowerBound) <= dist * gjkRelativeError)
         return dist;

      ++gjkIterations;
      // The counter is raised first, so with a limit of 15 the sixteenth pass ends here.
      if (isRepeated(w) || gjkIterations > gjkMaxIterations)
      {
         ++gjkIrregularities;
         return dist;
      }
      enterNewPoint(w);
      computeDeterminants();
      const S32 previousSimplex = mSimplexBits;
      const Point3F previousSeparation = separation;
      const F32 previousDist = dist;
      if (!johnsonStep())
      {
         ++gjkIrregularities;
         return dist;
      }

      dist = separation.len();
      // The first step is exempt: the starting separation does not come from the simplex, so the
      // first support point may lie further out.
      if (previousSimplex && dist > previousDist)
      {
         // Once the separation comes from a simplex, a step never takes it
         // further from the origin; rounding in a nearly flat simplex (two
         // faces almost touching) did.  The previous simplex is the answer.
         mSimplexBits = previousSimplex;
         // Cofactors of the restored simplex are still intact, because computeDeterminants wrote
         // only masks with the new bit, so closestPoints can use them.
         separation = previousSeparation;
         dist = previousDist;
         ++gjkIrregularities;
         return dist;
      }
      if (mSimplexBits == 15)
      {
         // The origin lies inside the four points.
         if (lowerBound > 0.0f)
            return dist;
         // Reached only with a lower bound of 0. A positive bound has already shown a gap, so the
         // enclosure is then put down to rounding and the last length is returned.
         dist = 0.0f;
         return 0.0f;
      }
      if (!(dist > gjkTolerance))
         return dist;
   }
}

// Only the sign of the projection matters here, so dist keeps its starting length while separation
// and the simplex advance. Every irregular end answers no overlap.
bool GjkCollisionState::intersects(const MatrixF& aToWorld, const MatrixF& bToWorld)
{
   gjkIterations = 0;
   MatrixF worldToA = aToWorld;
   worldToA.inverse();
   MatrixF worldToB = bToWorld;
   worldToB.inverse();

   initSeparation(aToWorld, bToWorld);
   mSimplexBits = mAllBits = 0;
   if (dist == 0.0f)
      return true;

   for (;;)
   {
      const Point3F w = supportStep(aToWorld, bToWorld, worldToA, worldToB);
      // All of A - B then lies on the positive side of a plane through the origin, so the convexes
      // cannot meet.
      if (mDot(separation, w) > 0.0f)
         return false;
      if (isRepeated(w))
      {
         ++gjkIrregularities;
         return false;
      }
      enterNewPoint(w);
      ++gjkIterations;
      computeDeterminants();
      if (!johnsonStep() || gjkIterations > gjkMaxIterations)
      {
         ++gjkIrregularities;
         return false;
      }
      // Tested before the length because johnsonStep leaves the separation stale when it keeps
      // four points.
      if (mSimplexBits == 15)
         return true;
      // The tolerance is on the squared length: 1e-20 means a separation of 1e-10.
      if (!(separation.lenSquared() > gjkIntersectTolerance))
         return true;
   }
}

// The weights that give the nearest point of the difference also give the point on each convex,
// and affine transforms preserve them, so local coordinates suffice. The simplex must not be
// empty, or the total weight is 0.
void GjkCollisionState::closestPoints(Point3F* onA, Point3F* onB) const
{
   Point3F a(0.0f, 0.0f, 0.0f), b(0.0f, 0.0f, 0.0f);
   F32 weight = 0.0f;
   for (S32 i = 0; i < 4; ++i)
      if (mSimplexBits & bit(i))
      {
         const F32 w = mDets[mSimplexBits][i];
         a += mSupportA[i] * w;
         b += mSupportB[i] * w;
         weight += w;
      }
   const F32 inv = 1.0f / weight;
   *onA = a * inv;
   *onB = b * inv;
}

void GjkCollisionState::fillCollision(const MatrixF& aToWorld, Collision* out) const
{
   Point3F point, normal;
   if (mSimplexBits)
   {
      Point3F onA, onB;
      closestPoints(&onA, &onB);
      point = aToWorld.mulP(onA);
      normal = point - convexB->getTransform().mulP(onB);
   }
   else
   {
      // A query can end before any point enters the simplex, for instance beyond dontCareDist; the
      // latest support point and the separation then stand in.
      point = aToWorld.mulP(mSupportA[mNewIndex]);
      normal = separation;
   }
   normal.normalize();
   out->point = point;
   out->normal = normal;
   out->object = convexB->getObject();
}
