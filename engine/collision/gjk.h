#pragma once
// GjkCollisionState: the distance of two convexes by the Gilbert-Johnson-
// Keerthi algorithm.
//
// The search walks the Minkowski difference A - B in world space through
// support points only: each iteration asks A for its point furthest along
// -v and B for its point furthest along v (v the current separation, carried
// into each convex's own space by the world-to-convex matrices), adds their
// difference w to a simplex of at most four points, and replaces the simplex
// by its smallest sub-simplex whose nearest point to the origin is nearest
// overall (Johnson's sub-algorithm).  The separation v is that point.
//
// Johnson's sub-algorithm works on cached numbers: dot[i][j] holds the dot
// products of the simplex points, computed once when a point arrives, and
// det[mask][i] the cofactors (Johnson determinants) of every subset mask
// and member slot i, derived recursively from the smaller subsets when the
// new point joins.  The nearest point of subset t is the sum of det[t][i]
// times point i over the sum of det[t][i]; t is the answer when every
// member's cofactor is positive and adding any other point of the simplex
// would give that point a cofactor of 0 or less.
//
// Every query is bounded: gjkMaxIterations iterations at most, and a support
// point that comes back, a failed sub-algorithm or an exhausted budget end
// the query at once and count one irregularity.  Nothing is allocated.
//
// Slots are 0..3; a mask has bit i set when slot i is in the subset.

#include "collision/convex.h"

struct Collision;

/// Iterations allowed per query; the one after the last is refused.
extern U32 gjkMaxIterations;
/// distance stops once the distance is at most this.
extern F32 gjkTolerance;
/// distance stops once distance - lower bound is at most distance times this.
extern F32 gjkRelativeError;
/// intersects answers yes once the squared separation is at most this.
extern F32 gjkIntersectTolerance;
/// Iterations of the last query (reset by each).
extern U32 gjkIterations;
/// Queries that ended on a degenerate case; never reset.
extern U32 gjkIrregularities;

class GjkCollisionState : public CollisionState
{
public:
   GjkCollisionState();

   /// Exchanges the convexes and links and negates the separation; the
   /// simplex stays as it was (the next query starts afresh).
   void swapSides() override;
   /// Binds the pair, empties the simplex, measures the first separation
   /// and takes the two links from the pool (the caller links them).
   void bindPair(Convex* a, Convex* b, const MatrixF& aToWorld, const MatrixF& bToWorld) override;
   /// The distance, or a lower bound above dontCareDist as soon as one is
   /// known.  With either inverse missing both are computed.  Convexes
   /// whose first support points coincide are at distance 0.
   F32 distance(const MatrixF& aToWorld, const MatrixF& bToWorld, F32 dontCareDist,
                const MatrixF* worldToA, const MatrixF* worldToB) override;
   /// Whether the convexes overlap: stops at the first separating
   /// direction.
   bool intersects(const MatrixF& aToWorld, const MatrixF& bToWorld);

   /// The separation of the support points of the zero direction.
   void initSeparation(const MatrixF& aToWorld, const MatrixF& bToWorld);
   /// Dot products of the new point and the cofactors of every subset
   /// that holds it.
   void computeDeterminants();
   /// The nearest points of the simplex, each in its convex's own space.
   void closestPoints(Point3F* onA, Point3F* onB) const;
   /// The point on A (world) and the unit normal from B's nearest point
   /// towards it; the object is B's.  Other fields are left alone.
   void fillCollision(const MatrixF& aToWorld, Collision* out) const;
   /// Yellow crosses at the simplex's support points and the nearest
   /// points, joined by a segment, in the current render state.
   void renderDebug() const;

   S32 getSimplexBits() const { return mSimplexBits; }

private:
   /// Fills the lowest free slot with the support points along -v (A) and
   /// v (B); their difference in world space.
   Point3F supportStep(const MatrixF& aToWorld, const MatrixF& bToWorld, const MatrixF& worldToA,
                       const MatrixF& worldToB);
   /// Whether w is a point of the simplex or of the slot just left.
   bool isRepeated(const Point3F& w) const;
   /// Whether subset t's nearest point is the simplex's nearest.
   bool isValidSubset(S32 t) const;
   /// The smallest sub-simplex holding the new point that is nearest to
   /// the origin; false when none is.
   bool johnsonStep();
   /// Enters w in the new slot and updates the cached numbers.
   void enterNewPoint(const Point3F& w);

   Point3F mSupportA[4];
   Point3F mSupportB[4];
   /// A's support point minus B's, world space: the simplex points.
   Point3F mDifferences[4];
   S32 mSimplexBits = 0;
   /// The simplex plus the slot just filled.
   S32 mAllBits = 0;
   F32 mDets[16][4] = {};
   F32 mDots[4][4] = {};
   S32 mNewIndex = 0;
   S32 mNewBit = 1;
};
